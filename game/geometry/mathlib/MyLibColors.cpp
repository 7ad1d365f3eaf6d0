// Colour helpers.
//
// GetMainColors groups sampled texels greedily: each texel joins the first group whose running
// mean is within tolerance on every channel, else it starts a group. The grid spacing is
// precisionTolerance of the smaller side, rounded half to even and kept within 1..that side.
// The walk goes column by column and stops as soon as the group list has grown past
// maxColorCount, so up to maxColorCount + 1 groups come back. The texture is read through a copy,
// which works on textures that are no longer readable.
#include "engine/render/Texture.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Texture2D;

namespace {

struct ColorGroup {
    Color color;
    int count = 0;
};

}  // namespace

bool MyLib::IsSameColor(const Color& C1, const Color& C2, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        if (C2[i] < C1[i] - tolerance || C2[i] > C1[i] + tolerance) return false;
    }
    return true;
}

std::vector<Color> MyLib::GetMainColors(const Texture2D& texture, float tolerance, float precisionTolerance,
                                        int maxColorCount) {
    Texture2D copy(texture.width(), texture.height(), texture.format());
    copy.name = texture.name;
    Texture2D::CopyTexture(texture, copy);

    const int width = copy.width();
    const int height = copy.height();
    const int side = std::min(width, height);
    std::vector<Color> colors;
    if (side <= 0) return colors;
    // nearbyint rounds half to even in the default rounding mode.
    int step = static_cast<int>(std::nearbyint(static_cast<float>(side) * precisionTolerance));
    if (step <= 0) step = 1;
    step = std::min(step, side);

    std::vector<ColorGroup> groups;
    auto open = [&] { return static_cast<int>(groups.size()) <= maxColorCount; };
    for (int x = 0; x < width && open(); x += step) {
        for (int y = 0; y < height && open(); y += step) {
            const Color pixel = copy.GetPixel(x, y);
            auto match = std::find_if(groups.begin(), groups.end(), [&](const ColorGroup& g) {
                return IsSameColor(pixel, g.color, tolerance);
            });
            if (match != groups.end()) {
                match->color = (pixel + match->color * static_cast<float>(match->count)) /
                               static_cast<float>(match->count + 1);
                ++match->count;
            } else {
                groups.push_back({pixel, 1});
            }
        }
    }

    std::stable_sort(groups.begin(), groups.end(),
                     [](const ColorGroup& a, const ColorGroup& b) { return a.count > b.count; });
    colors.reserve(groups.size());
    for (const ColorGroup& g : groups)
        colors.push_back(g.color);
    return colors;
}
