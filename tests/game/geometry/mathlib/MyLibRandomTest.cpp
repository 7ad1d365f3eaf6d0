/*
 * Tests the random helpers by statistics and by replay. Every test seeds the shared engine
 * generator first, so its draws repeat from run to run and do not depend on tests that ran before.
 * Large samples are held against an expected share or the exact set of values seen, and one test
 * replays a seed through the engine's own Range to compare value and generator state.
 */
#include "engine/core/Random.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using engine::Random;

namespace {

// At 20000 draws a share near 0.5 has a standard deviation of about 0.0035, so the tolerance of
// 0.02 is more than five deviations wide.
constexpr int kDraws = 20000;

TEST(MyLibRandom, RandomBooleanFollowsTheProbability) {
    Random::InitState(4242);
    struct Case {
        float probability;
        double low, high;
    };
    // Both bounds are 0 for probability 0, so a single true among the draws fails that case.
    const Case cases[] = {{0, 0, 0}, {0.25f, 0.23, 0.27}, {0.5f, 0.48, 0.52}, {0.9f, 0.88, 0.92}};
    for (const Case& c : cases) {
        int trues = 0;
        for (int i = 0; i < kDraws; ++i)
            trues += MyLib::RandomBoolean(c.probability) ? 1 : 0;
        const double share = static_cast<double>(trues) / kDraws;
        EXPECT_GE(share, c.low) << c.probability;
        EXPECT_LE(share, c.high) << c.probability;
    }
    int trues = 0;
    for (int i = 0; i < kDraws; ++i)
        trues += MyLib::RandomBoolean() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(trues) / kDraws, 0.5, 0.02);
}

TEST(MyLibRandom, RandomIntWithoutSkipsTheExcludedValueUniformly) {
    Random::InitState(7);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i)
        ++counts[MyLib::RandomIntWithout(0, 3, 1)];
    ASSERT_EQ(counts.size(), 2u);
    // Uses count() because operator[] would insert the missing key it is asked about.
    EXPECT_EQ(counts.count(1), 0u);
    EXPECT_NEAR(static_cast<double>(counts[0]) / kDraws, 0.5, 0.02);
    EXPECT_NEAR(static_cast<double>(counts[2]) / kDraws, 0.5, 0.02);
}

TEST(MyLibRandom, RandomIntWithoutAtTheEndsOfTheRange) {
    Random::InitState(8);
    struct Case {
        int min, max, exclude;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 4, 0, {1, 2, 3}},  {0, 4, 3, {0, 1, 2}},
        {-3, 0, -2, {-3, -1}}, {0, 3, 7, {0, 1, 2}},  // outside the range: a plain draw
        {0, 3, -1, {0, 1, 2}}, {0, 3, 3, {0, 1, 2}},  // max itself is outside the range
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(MyLib::RandomIntWithout(c.min, c.max, c.exclude));
        EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max << " without " << c.exclude;
    }
}

TEST(MyLibRandom, RandomIntWithoutAnExcludedValueOutsideIsOnePlainDraw) {
    Random::InitState(31);
    const int value = MyLib::RandomIntWithout(10, 20, 99);
    // Taken right after the call: equal states below show that one Range call was consumed, with
    // no second draw or retry.
    const Random::State after = Random::state();
    Random::InitState(31);
    EXPECT_EQ(value, Random::Range(10, 20));
    EXPECT_EQ(Random::state(), after);
}

TEST(MyLibRandom, RandomStringUsesTheGlyphsAndAnExclusiveMaximumLength) {
    Random::InitState(5);
    std::set<size_t> lengths;
    for (int i = 0; i < 2000; ++i) {
        const std::string text = MyLib::RandomString(2, 6, "xyz");
        lengths.insert(text.size());
        EXPECT_EQ(text.find_first_not_of("xyz"), std::string::npos) << text;
    }
    EXPECT_EQ(lengths, (std::set<size_t>{2, 3, 4, 5}));

    std::set<char> glyphs;
    // The maximum is exclusive, so (8, 9) fixes the length at 8. That makes 4000 glyphs, about 111
    // for each of the 36, and a missing one is practically ruled out.
    for (int i = 0; i < 500; ++i)
        for (char ch : MyLib::RandomString(8, 9))
            glyphs.insert(ch);
    EXPECT_EQ(glyphs.size(), 36u);  // every default glyph, and nothing else
    for (char ch : glyphs)
        EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) << ch;
}

}  // namespace
