#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;

namespace {

// A grey of byte value v (fractional values stand for running means of bytes).
Color Grey(float v, float alpha = 255) {
    return {v / 255.0f, v / 255.0f, v / 255.0f, alpha / 255.0f};
}

// A texture from a row-major, bottom-row-first list of texels.
Texture2D MakeTexture(int width, int height, const std::vector<Color32>& pixels,
                      TextureFormat format = TextureFormat::RGBA32) {
    Texture2D t(width, height, format);
    t.SetPixels32(pixels);
    t.Apply();
    return t;
}

::testing::AssertionResult SameColors(const std::vector<Color>& actual, const std::vector<Color>& expected) {
    auto fail = [&](const std::string& why) {
        ::testing::AssertionResult r = ::testing::AssertionFailure();
        r << why << "\n  got:";
        for (const Color& c : actual)
            r << " " << c;
        r << "\n  expected:";
        for (const Color& c : expected)
            r << " " << c;
        return r;
    };
    if (actual.size() != expected.size()) return fail("different number of colours");
    for (size_t i = 0; i < actual.size(); ++i) {
        for (int ch = 0; ch < 4; ++ch) {
            if (!(std::fabs(actual[i][ch] - expected[i][ch]) <= 1e-4f))
                return fail("colour " + std::to_string(i) + " differs");
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MyLibColors, GetMainColorsGroupsAndOrdersByFrequency) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    auto grey = [](uint8_t v) { return Color32{v, v, v, 255}; };
    struct Case {
        const char* name;
        int width, height;
        std::vector<Color32> pixels;
        float tolerance;
        int maxColorCount;
        std::vector<Color> expected;
    };
    const Case cases[] = {
        // Column 0 (walked first) is blue, the rest red: the more frequent red still comes first.
        {"two colours", 3, 2, {blue, red, red, blue, red, red}, 0.1f, 100, {Color::red, Color::blue}},
        // 104 joins 100 (mean 102); 107 is 7 from the first texel but 5 from that mean, within the
        // tolerance of 5.1 bytes, so it joins as well: (107 + 102 * 2) / 3.
        {"near duplicates merge into a running mean",
         3,
         1,
         {grey(100), grey(104), grey(107)},
         0.02f,
         100,
         {Grey(311.0f / 3.0f)}},
        {"just outside the tolerance stays apart",
         2,
         1,
         {grey(100), grey(110)},
         0.02f,
         100,
         {Grey(100), Grey(110)}},
        // Alpha is a channel like the others.
        {"alpha separates colours",
         3,
         1,
         {Color32{9, 9, 9, 255}, Color32{9, 9, 9, 0}, Color32{9, 9, 9, 255}},
         0.1f,
         100,
         {Grey(9), Grey(9, 0)}},
        // Equal counts keep the order in which the walk met them.
        {"ties keep walk order", 4, 1, {green, red, red, green}, 0.1f, 100, {Color::green, Color::red}},
        // The walk stops once more than two groups exist: A A B C are read, D and E never are.
        {"more colours than maxColorCount",
         6,
         1,
         {grey(10), grey(10), grey(60), grey(120), grey(180), white},
         0.05f,
         2,
         {Grey(10), Grey(60), Grey(120)}},
        {"a negative maxColorCount samples nothing", 2, 1, {red, blue}, 0.1f, -1, {}},
    };
    for (const Case& c : cases) {
        const Texture2D texture = MakeTexture(c.width, c.height, c.pixels);
        EXPECT_TRUE(
            SameColors(MyLib::GetMainColors(texture, c.tolerance, 0.01f, c.maxColorCount), c.expected))
            << c.name;
    }
}

TEST(MyLibColors, GetMainColorsSamplesOnAGridRoundedHalfToEven) {
    // 10 x 10 white with one red column at x = 3 and one blue row at y = 5.
    std::vector<Color32> pixels(100, Color32{255, 255, 255, 255});
    for (int y = 0; y < 10; ++y)
        pixels[static_cast<size_t>(y * 10 + 3)] = Color32{255, 0, 0, 255};
    for (int x = 0; x < 10; ++x)
        if (x != 3) pixels[static_cast<size_t>(5 * 10 + x)] = Color32{0, 0, 255, 255};
    const Texture2D texture = MakeTexture(10, 10, pixels);
    struct Case {
        float precision;
        std::vector<Color> expected;
    };
    const Case cases[] = {
        {0.01f, {Color::white, Color::red, Color::blue}},  // 0.1 rounds to 0, read as a step of 1
        {0.25f, {Color::white}},                           // 2.5 rounds to 2: only even columns and rows
        {0.3f, {Color::white, Color::red}},                // 3: columns 0, 3, 6, 9; rows miss 5
        {0.5f, {Color::white, Color::blue}},               // 5: rows 0 and 5, columns 0 and 5
        {4.0f, {Color::white}},                            // kept at the side: texel (0, 0) only
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameColors(MyLib::GetMainColors(texture, 0.1f, c.precision), c.expected))
            << "precision " << c.precision;
}

TEST(MyLibColors, GetMainColorsReadsTexturesThatAreNoLongerReadable) {
    Texture2D texture(2, 2, TextureFormat::RGB24);
    texture.Fill(Color::cyan);
    texture.SetPixel(1, 1, Color::magenta);
    texture.Apply(true, true);
    ASSERT_FALSE(texture.isReadable());
    EXPECT_TRUE(SameColors(MyLib::GetMainColors(texture, 0.1f), {Color::cyan, Color::magenta}));
}

TEST(MyLibColors, GetMainColorsOfAnEmptyTextureIsEmpty) {
    EXPECT_TRUE(MyLib::GetMainColors(Texture2D(5, 0), 0.1f).empty());
    EXPECT_TRUE(MyLib::GetMainColors(Texture2D(), 0.1f).empty());
}

}  // namespace
