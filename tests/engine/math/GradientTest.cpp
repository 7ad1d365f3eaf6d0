/*
 * Checks that a Gradient sorts, clamps and limits its keys and then evaluates colour and alpha
 * from two separate key lists. MakeGradient builds one sample gradient in either mode, and the
 * table test compares it with expected colours at chosen times. The remaining tests give SetKeys
 * too many keys, out-of-range times and empty lists.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;
using mathtest::Near;

// Keys given out of order on purpose: red at 0.2, green at 0.5, blue at 0.8; alpha 1 -> 0.
Gradient MakeGradient(GradientMode mode) {
    // A key holds its value first and its time second, so the alpha keys read as 0 at time 1 and 1
    // at time 0, also out of order.
    return Gradient({{Color::blue, 0.8f}, {Color::red, 0.2f}, {Color::green, 0.5f}},
                    {{0.0f, 1.0f}, {1.0f, 0.0f}}, mode);
}

TEST(Gradient, EvaluateTable) {
    struct Case {
        GradientMode mode;
        float t;
        Color expected;
    };
    // Blend at 0.35 is halfway from red at 0.2 to green at 0.5, while alpha is 1 - 0.35 = 0.65. In
    // Fixed mode a time between two keys takes the later one, so alpha drops to 0 right after time
    // 0.
    const Case cases[] = {
        {GradientMode::Blend, -1.0f, {1, 0, 0, 1}},  // clamped, before the first key
        {GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {GradientMode::Blend, 0.2f, {1, 0, 0, 0.8f}},
        {GradientMode::Blend, 0.35f, {0.5f, 0.5f, 0, 0.65f}},
        {GradientMode::Blend, 0.5f, {0, 1, 0, 0.5f}},
        {GradientMode::Blend, 0.65f, {0, 0.5f, 0.5f, 0.35f}},
        {GradientMode::Blend, 0.9f, {0, 0, 1, 0.1f}},  // after the last colour key
        {GradientMode::Blend, 2.0f, {0, 0, 1, 0}},
        {GradientMode::Fixed, 0.1f, {1, 0, 0, 0}},  // each key holds up to its own time
        {GradientMode::Fixed, 0.2f, {1, 0, 0, 0}},
        {GradientMode::Fixed, 0.3f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.5f, {0, 1, 0, 0}},
        {GradientMode::Fixed, 0.51f, {0, 0, 1, 0}},
        {GradientMode::Fixed, 1.0f, {0, 0, 1, 0}},
        {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.mode == GradientMode::Blend ? "Blend" : "Fixed") << " at " << c.t);
        EXPECT_TRUE(Near(MakeGradient(c.mode).Evaluate(c.t), c.expected));
    }
}

TEST(Gradient, KeysAreSortedClampedAndLimited) {
    const Gradient g = MakeGradient(GradientMode::Blend);
    // Must stop the test on failure, because the lines below index into the list.
    ASSERT_EQ(g.colorKeys().size(), 3u);
    EXPECT_FLOAT_EQ(g.colorKeys()[0].time, 0.2f);
    EXPECT_FLOAT_EQ(g.colorKeys()[2].time, 0.8f);

    // Ten keys with times falling from 1.0 to 0.1, to be cut down to kMaxKeys.
    std::vector<GradientColorKey> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({Color::white * (i / 10.0f), 1.0f - i / 10.0f});
    Gradient limited;
    limited.SetKeys(many, {{0.5f, 3.0f}});
    EXPECT_EQ(limited.colorKeys().size(), static_cast<size_t>(Gradient::kMaxKeys));
    // The alpha key's time of 3 is clamped to 1, and as the sole alpha key it gives 0.5 at time 0
    // too.
    EXPECT_FLOAT_EQ(limited.alphaKeys()[0].time, 1.0f);
    EXPECT_FLOAT_EQ(limited.Evaluate(0.0f).a, 0.5f);
}

TEST(Gradient, DefaultAndEmptyKeys) {
    EXPECT_TRUE(Near(Gradient().Evaluate(0.37f), Color::white));
    Gradient g;
    g.SetKeys({}, {});
    EXPECT_TRUE(Near(g.Evaluate(0.5f), Color::white));
    // A single key gives a constant colour, and the empty alpha list leaves the alpha of
    // Color::red unchanged.
    g.SetKeys({{Color::red, 0.5f}}, {});
    EXPECT_TRUE(Near(g.Evaluate(0.0f), Color::red));
    EXPECT_TRUE(Near(g.Evaluate(1.0f), Color::red));
}

}  // namespace
