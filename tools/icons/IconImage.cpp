/*
 * Turns distance functions into pixels. Fill and Cut both go through ForEachCovered, which samples
 * the shape at pixel centres and hands on the touched pixels with their coverage; Fill asks the
 * paint for a colour there and blends it in, Cut scales down what is stored. They act at once on
 * the shared premultiplied buffer, so a Cut does not affect layers painted after it. ToRgba8
 * converts a copy to straight alpha and leaves the buffer as it was.
 */
#include "tools/icons/IconImage.h"

#include <algorithm>
#include <cmath>

namespace icons {

namespace {

// Eases in and out with no slope at either end: 0.25 gives 0.156, 0.5 gives 0.5. It clamps its
// input, so callers need not.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clamping comes before the cast, which would otherwise wrap; halves round up, so 0.5 becomes 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Paint Solid(Color color) {
    return [color](Vector2) { return color; };
}

// The heights must differ, as their difference is the divisor. From 10 to 118, y = 64 gives an
// even mix.
Paint VerticalGradient(float y0, Color top, float y1, Color bottom) {
    return [=](Vector2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint RadialGradient(Vector2 centre, float radius, Color inner, Color outer) {
    return [=](Vector2 p) { return Mix(inner, outer, Smooth((p - centre).magnitude() / radius)); };
}

Color Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The product is taken in int, so it must fit one. Zero in all channels is "nothing painted" in
// premultiplied form.
IconImage::IconImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color{0, 0, 0, 0}) {}

template <typename F>
void IconImage::ForEachCovered(const Shape& shape, F&& apply) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A centre 0.2 outside the edge gives 0.3; half a pixel or more outside gives 0 and is
            // skipped. This holds because a design unit is one pixel.
            const float coverage = std::clamp(0.5f - shape(centre), 0.0f, 1.0f);
            if (coverage > 0.0f) apply(pixels_[static_cast<size_t>(y * width_ + x)], centre, coverage);
        }
    }
}

void IconImage::Fill(const Shape& shape, const Paint& paint, float opacity) {
    ForEachCovered(shape, [&](Color& dst, Vector2 at, float coverage) {
        const Color src = paint(at);
        // The paint's straight colour is premultiplied by this combined alpha. Half coverage with
        // opaque paint over a stored alpha of 0.5 gives 0.5 + 0.25 = 0.75.
        const float a = src.a * coverage * opacity;
        dst.r = src.r * a + dst.r * (1.0f - a);
        dst.g = src.g * a + dst.g * (1.0f - a);
        dst.b = src.b * a + dst.b * (1.0f - a);
        dst.a = a + dst.a * (1.0f - a);
    });
}

void IconImage::Cut(const Shape& shape) {
    ForEachCovered(shape, [](Color& dst, Vector2, float coverage) {
        const float keep = 1.0f - coverage;
        dst = {dst.r * keep, dst.g * keep, dst.b * keep, dst.a * keep};
    });
}

std::vector<uint8_t> IconImage::ToRgba8() const {
    const size_t count = pixels_.size();
    // Straight colour of every painted pixel; the others are filled in from their painted
    // neighbours, ring by ring, a few pixels out (further out nothing samples them).
    std::vector<Color> straight(count, Color{1, 1, 1, 0});
    std::vector<bool> known(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Color& c = pixels_[i];
        // Also keeps the division below from dividing by zero.
        if (c.a <= 0.0f) continue;
        straight[i] = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
        known[i] = true;
    }
    constexpr int kBleedRings = 4;
    for (int ring = 0; ring < kBleedRings; ++ring) {
        // New pixels are marked in a copy, so they do not feed others in the same pass; otherwise
        // colour would smear along the scan direction.
        std::vector<bool> next = known;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y * width_ + x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const size_t j = static_cast<size_t>(ny * width_ + nx);
                        if (!known[j]) continue;
                        r += straight[j].r;
                        g += straight[j].g;
                        b += straight[j].b;
                        ++n;
                    }
                }
                // Out of reach for now: a later ring may fill it, or it stays transparent white.
                if (n == 0) continue;
                straight[i] = {r / static_cast<float>(n), g / static_cast<float>(n),
                               b / static_cast<float>(n), 0.0f};
                next[i] = true;
            }
        }
        known = std::move(next);
    }
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const Color& c = straight[i];
        rgba[i * 4 + 0] = ToByte(c.r);
        rgba[i * 4 + 1] = ToByte(c.g);
        rgba[i * 4 + 2] = ToByte(c.b);
        // Alpha comes from the picture itself, so the bleeding changes colour only.
        rgba[i * 4 + 3] = ToByte(pixels_[i].a);
    }
    return rgba;
}

}  // namespace icons
