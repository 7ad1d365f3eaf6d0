// The icon drawer: its shapes' edges and signs, and the committed interface sheet being exactly
// what the drawer makes now, readable by the game's own atlas loader.
#include "support/engine/TestScene.h"
#include "tools/icons/IconSheet.h"

#include "engine/assets/Assets.h"
#include "engine/core/Debug.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace icons {
namespace {

// Folder of the committed assets, fixed at build time; it serves both as a plain path prefix and
// as the asset loader's root.
const std::string kAssets = PAPERCUT_DEFAULT_ASSETS;

// Binary mode keeps each byte as stored, since the JSON is compared exactly. A file that cannot be
// opened yields an empty string, which then fails that comparison.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IconShapeTest, DistancesAreSignedForEitherWindingAndEveryPrimitive) {
    struct Case {
        const char* what;
        Shape shape;
        Vector2 inside;
        Vector2 outside;
    };
    const std::vector<Case> cases{
        {"circle", Circle({10, 10}, 5), {12, 10}, {16, 10}},
        {"rounded box", RoundedBox({0, 0}, {20, 10}, 4), {19, 5}, {19.5f, 0.5f}},
        {"clockwise polygon", Polygon({{0, 0}, {10, 0}, {0, 10}}), {2, 2}, {8, 8}},
        {"anticlockwise polygon", Polygon({{0, 0}, {0, 10}, {10, 0}}), {2, 2}, {8, 8}},
        {"segment", Segment({0, 0}, {10, 0}, 4), {10, 1.5f}, {10, 2.5f}},
        {"arc, inside the sweep", Arc({0, 0}, 10, 0, 90, 2), {0, 10}, {-10, 0}},
        {"ring", Ring({0, 0}, 10, 2), {10.5f, 0}, {0, 0}},
        {"subtract", Subtract(Circle({0, 0}, 10), Circle({0, 0}, 5)), {7, 0}, {2, 0}},
        {"rotate a quarter turn", Rotate(RoundedBox({0, -1}, {10, 1}, 0), {0, 0}, 90), {0, 8}, {8, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.shape(c.inside), 0.0f) << c.what;
        EXPECT_GT(c.shape(c.outside), 0.0f) << c.what;
    }
    // The sign alone is not enough, because coverage is worked out from the distance itself: 8
    // from the centre of a circle of radius 5 is 3 outside, and (5, 3) is 3 inside the square's
    // nearest edge, y = 0.
    EXPECT_NEAR(Circle({0, 0}, 5)({8, 0}), 3.0f, 1e-5f);
    EXPECT_NEAR(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})({5, 3}), -3.0f, 1e-5f);
}

TEST(IconShapeTest, EdgesAreAntiAliasedByCoverage) {
    IconImage image(4, 1);
    // The box's right edge runs through the middle of pixel 2: half covered.
    image.Fill(RoundedBox({-10, -10}, {2.5f, 10}, 0), Color{1, 1, 1, 1});
    // Coverage is 0.5 minus the distance at the pixel's centre, clamped to 0..1. The centres 1.5,
    // 2.5 and 3.5 against an edge at 2.5 give 1, 0.5 and 0.
    EXPECT_FLOAT_EQ(image.At(1, 0).a, 1.0f);
    EXPECT_NEAR(image.At(2, 0).a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(image.At(3, 0).a, 0.0f);
    // A cut takes away through every layer; straight colour survives in the half-cut pixel.
    image.Cut(RoundedBox({-10, -10}, {1.0f, 10}, 0));
    EXPECT_FLOAT_EQ(image.At(0, 0).a, 0.0f);
    const std::vector<uint8_t> rgba = image.ToRgba8();
    // Pixel 2 holds premultiplied 0.5 at alpha 0.5. Dividing gives back full white, while the
    // alpha, 127.5 as a byte, rounds up to 128.
    EXPECT_EQ(rgba[2 * 4 + 0], 255);
    EXPECT_EQ(rgba[2 * 4 + 3], 128);
    // Transparent pixels take their painted neighbours' colour, not black.
    EXPECT_EQ(rgba[0 * 4 + 0], 255);
    EXPECT_EQ(rgba[0 * 4 + 3], 0);
}

TEST(IconSheetTest, CommittedSheetAndAtlasAreWhatTheDrawerMakes) {
    const IconSheet drawn = BuildSheet(GameIcons());
    int width = 0, height = 0;
    std::vector<uint8_t> committed;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(kAssets + "/ui/icons.png", width, height, committed, error)) << error;
    // The sizes must agree before the loop below, which uses one index for both buffers.
    ASSERT_EQ(width, drawn.width);
    ASSERT_EQ(height, drawn.height);
    ASSERT_EQ(committed.size(), drawn.rgba.size());
    // Rounding of the last bit may differ between compilers; a changed icon differs by far more.
    size_t differing = 0;
    // Counts channel bytes, not pixels: a difference of 2 passes, a difference of 3 is counted.
    for (size_t i = 0; i < committed.size(); ++i)
        if (std::abs(static_cast<int>(committed[i]) - static_cast<int>(drawn.rgba[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0u) << "assets/ui/icons.png is out of date: ./run icons redraws it";
    EXPECT_EQ(ReadText(kAssets + "/ui/icons.json"), AtlasJson(drawn, "ui/icons.png"))
        << "assets/ui/icons.json is out of date: ./run icons redraws it";
}

class CommittedAtlasTest : public testsupport::SceneTest {};

TEST_F(CommittedAtlasTest, EverySpriteLoadsInsideTheSheetAndIsPainted) {
    engine::Assets::SetRoot(kAssets);
    // Capturing starts before the load, so a single entry logged by it fails the test even when
    // the atlas comes back usable.
    engine::LogCapture cap;
    engine::Asset<engine::SpriteAtlas> atlas = engine::Assets::Load<engine::SpriteAtlas>("ui/icons.json");
    ASSERT_TRUE(atlas) << cap.Text();
    EXPECT_EQ(cap.entries().size(), 0u) << cap.Text();

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(kAssets + "/ui/icons.png", width, height, rgba, error)) << error;

    const std::vector<IconSprite> design = GameIcons();
    // Atlas and design are walked with one index, so their order must match as well as their
    // count.
    ASSERT_EQ(atlas->sprites.size(), design.size());
    std::set<std::string> names;
    for (size_t i = 0; i < design.size(); ++i) {
        const engine::Sprite& sprite = *atlas->At(static_cast<int>(i));
        EXPECT_EQ(sprite.name, design[i].name);
        EXPECT_TRUE(names.insert(sprite.name).second) << sprite.name << " twice";
        const engine::Rect& r = sprite.rect;  // texture space, y up
        // The rect has to be proven inside the sheet first, because the loop below indexes the
        // pixel buffer with it.
        ASSERT_GT(r.width, 0.0f) << sprite.name;
        ASSERT_GT(r.height, 0.0f) << sprite.name;
        ASSERT_GE(r.xMin(), 0.0f) << sprite.name;
        ASSERT_GE(r.yMin(), 0.0f) << sprite.name;
        ASSERT_LE(r.xMax(), static_cast<float>(width)) << sprite.name;
        ASSERT_LE(r.yMax(), static_cast<float>(height)) << sprite.name;
        // Painted: its coverage adds up to a fair share of its area.
        const int x0 = static_cast<int>(r.xMin());
        // Rows of the PNG start at the top while the rect's y points up, so the top row is the
        // sheet height minus yMax. On a sheet 512 high, a rect from y 376 to 504 starts at row 8.
        const int top = height - static_cast<int>(r.yMax());
        double coverage = 0;
        for (int y = top; y < top + static_cast<int>(r.height); ++y)
            for (int x = x0; x < x0 + static_cast<int>(r.width); ++x)
                coverage += rgba[static_cast<size_t>((y * width + x) * 4 + 3)] / 255.0;
        // Alpha is summed as whole pixels: a 128 x 128 sprite has 16384, so it needs more than
        // 819.2.
        EXPECT_GT(coverage, r.width * r.height / 20.0) << sprite.name << " is nearly empty";
    }
    // A name changed in the design and redrawn passes the checks above, which compare with the
    // design; this list is what catches it.
    for (const char* needed :
         {"coin", "score",    "key",   "sound_on", "sound_off", "vibration_on", "vibration_off",
          "shop", "settings", "close", "video",    "retry",     "lock",         "timer_ring",
          "bar",  "theme",    "skin",  "panel",    "button",    "soft_circle"})
        EXPECT_TRUE(atlas->Find(needed)) << needed;
    // The design gives panel a border of 32 on each side, so this shows that the border survives
    // the trip through the JSON and the loader.
    const engine::Sprite& panel = *atlas->Find("panel");
    EXPECT_TRUE(panel.hasBorder());
    EXPECT_FLOAT_EQ(panel.border.x, 32.0f);
}

}  // namespace
}  // namespace icons
