/*
 * Checks colour conversion to and from HSV, HTML text and bytes, plus the arithmetic on colours.
 * Hue is a fraction of a full turn, so red is 0, green 1/3 and blue 2/3, and going past 1 or below
 * 0 wraps round. Values above 1 survive HSV and arithmetic unless clamping is asked for, while
 * HTML text limits each channel to the byte range. Results are mostly compared within a tolerance,
 * because the conversions round.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;
using engine::Color32;
using mathtest::Near;

TEST(Color, RGBToHSVKnownValues) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For (2, 1, 0) the value is the largest channel, 2; the saturation is (2 - 0) / 2 = 1; the
    // hue is (1 - 0) / 2 of a sixth of the wheel, 1/12. Greys and black have no hue, and 0 is
    // expected for it.
    const Case cases[] = {
        {Color::red, 0, 1, 1},
        {Color::green, 1 / 3.0f, 1, 1},
        {Color::blue, 2 / 3.0f, 1, 1},
        {Color::magenta, 5 / 6.0f, 1, 1},
        {{0.5f, 0.25f, 0.25f, 1}, 0, 0.5f, 0.5f},
        {{1, 1, 0, 1}, 1 / 6.0f, 1, 1},  // tie between red and green
        {Color::gray, 0, 0, 0.5f},
        {Color::black, 0, 0, 0},
        {{2, 1, 0, 1}, 1 / 12.0f, 1, 2},  // HDR keeps v above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rgb);
        // No expected value is negative, so an output that was never written fails the checks.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(Color, HSVRoundTrips) {
    // HSV carries no alpha and the way back gives 1, so the colours here all have alpha 1. The one
    // with 1.5 and 3 shows that the default call does not clamp.
    const Color colors[] = {Color::red,
                            Color::cyan,
                            {0.2f, 0.4f, 0.6f, 1},
                            {0.9f, 0.1f, 0.5f, 1},
                            {0.3f, 0.3f, 0.3f, 1},
                            {0.05f, 0.8f, 0.2f, 1},
                            {1.5f, 0.75f, 3, 1},
                            Color::white};
    for (const Color& c : colors) {
        SCOPED_TRACE(::testing::Message() << c);
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c));
    }
}

TEST(Color, HSVToRGBWrapsHueAndLeavesRangeWhenHDR) {
    struct Case {
        float h, s, v;
        bool hdr;
        Color expected;
    };
    // Hue 0.25 lies halfway between yellow at 1/6 and green at 1/3, so red is 0.5. A saturation of
    // 1.5 drives the low channels to 1 * (1 - 1.5) = -0.5 unless clamping is on. With saturation 0
    // the hue has no effect.
    const Case cases[] = {
        {1.25f, 1, 1, true, Color::HSVToRGB(0.25f, 1, 1)},  // hue shifted past the wheel keeps cycling
        {-0.25f, 1, 1, true, Color::HSVToRGB(0.75f, 1, 1)},
        {3.0f, 1, 1, true, Color::red},
        {1 / 3.0f + 2.0f, 1, 1, true, Color::green},
        {-1 / 3.0f, 1, 1, true, Color::blue},
        {0.25f, 1, 1, true, {0.5f, 1, 0, 1}},
        {0, 1, 2, true, {2, 0, 0, 1}},  // v above 1 gives an HDR colour
        {0, 1, 2, false, Color::red},   // unless clamped
        {0, 1.5f, 1, true, {1, -0.5f, -0.5f, 1}},
        {0, 1.5f, 1, false, Color::red},
        {0.6f, 0, 0.4f, true, {0.4f, 0.4f, 0.4f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "HSV(" << c.h << ", " << c.s << ", " << c.v << ") hdr " << c.hdr);
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v, c.hdr), c.expected));
    }
}

TEST(Color, ParsesHtmlStrings) {
    struct Case {
        const char* text;
        bool ok;
        Color32 expected;
    };
    // In the short forms each digit is doubled: "#F80" means FF, 88, 00, and 88 in hex is 136.
    // Without alpha digits the alpha is 255. Names match in any case, as "Orange" shows.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},
        {"Orange", true, {255, 165, 0, 255}},
        {"FF8000", false, {}},  // hex needs the '#'
        {"#12345", false, {}},
        {"#GG0000", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"chartreuse", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A failed parse must leave the output as it was, so it starts from a colour that no row
        // expects. The colour given in failing rows is not looked at.
        const Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
        Color parsed = untouched;
        EXPECT_EQ(Color::TryParseHtmlString(c.text, parsed), c.ok);
        EXPECT_TRUE(Near(parsed, c.ok ? c.expected.ToColor() : untouched, 1e-6f));
    }
}

TEST(Color, FormatsHtmlStringsAndBytes) {
    // 0.5 * 255 is 127.5 and rounds up to 128, hex 80. The alpha of 0.3 is dropped in this form.
    EXPECT_EQ(Color::ToHtmlStringRGB({1, 0.5f, 0, 0.3f}), "FF8000");
    // An alpha of 0.25 gives 63.75, which rounds to 64, hex 40.
    EXPECT_EQ(Color::ToHtmlStringRGBA({1, 0.5f, 0, 0.25f}), "FF800040");
    EXPECT_EQ(Color::ToHtmlStringRGBA(Color::clear), "00000000");
    EXPECT_EQ(Color::ToHtmlStringRGB({2, -1, 0.2f, 1}), "FF0033");  // clamped
    EXPECT_EQ(Color32::FromColor({1, 0.5f, 0, 0.25f}), (Color32{255, 128, 0, 64}));
    const Color c{0.3f, 0.6f, 0.9f, 0.5f};
    Color back;
    // The formatter writes no '#', but the parser needs it before hex digits.
    std::string html = "#";
    html += Color::ToHtmlStringRGBA(c);
    ASSERT_TRUE(Color::TryParseHtmlString(html, back));
    // Rounding to a byte is off by at most 0.5 / 255; the extra 0.01 leaves room for float error.
    EXPECT_TRUE(Near(back, c, 0.51f / 255.0f));  // within half a byte step
    EXPECT_TRUE(Near((Color32{51, 102, 153, 255}).ToColor(), Color{0.2f, 0.4f, 0.6f, 1}, 1e-6f));
}

TEST(Color, ArithmeticAndHelpers) {
    const Color a{0.5f, 0.2f, 1.0f, 1.0f};
    EXPECT_TRUE(Near(a * Color{0.5f, 0.5f, 0.5f, 0.5f}, Color{0.25f, 0.1f, 0.5f, 0.5f}));
    EXPECT_TRUE(Near(a * 2.0f, Color{1, 0.4f, 2, 2}));
    // Alpha takes part as well: 1 + 1 - 1 stays 1.
    EXPECT_TRUE(Near(a + Color::red - Color::black, Color{1.5f, 0.2f, 1, 1}));
    EXPECT_TRUE(Near(Color::Lerp(Color::black, Color::white, 0.25f), Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_TRUE(Near(Color::Lerp(Color::black, Color::white, 3.0f), Color::white));
    // Without the clamp the blend runs past its end: 3 * 0.5 = 1.5. Alpha is 1 at both ends and
    // does not move.
    EXPECT_TRUE(Near(Color::LerpUnclamped(Color::black, Color::gray, 3.0f), Color{1.5f, 1.5f, 1.5f, 1}));
    // Grayscale weighs the channels unequally, so pure red yields just its own weight.
    EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(a.maxColorComponent(), 1.0f);
    // The conversion follows the sRGB curve, so a middle grey of 0.5 becomes much darker in linear
    // terms.
    EXPECT_NEAR(Color::gray.linear().r, 0.214041f, 1e-5f);
    EXPECT_TRUE(Near(a.linear().gamma(), a));
}

}  // namespace
