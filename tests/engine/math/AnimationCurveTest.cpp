/*
 * Checks what a curve returns between its keys and outside them, and how its keys are edited.
 * Between two keys the value follows a cubic Hermite segment, shaped by both values, the out
 * tangent of the left key and the in tangent of the right one. Before the first key and after the
 * last, the wrap mode either holds the end value or maps the time back into the range. Adding and
 * moving keys keeps them sorted by time, and the returned index tells where a key ended up.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf;
using engine::WrapMode;

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    // The steep tangents are there to be ignored: with one key there is no segment, so its value
    // holds at each time.
    const AnimationCurve single({Keyframe{2.0f, 7.0f, 5.0f, -5.0f}});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, HermiteSegmentsHitKeysAndFollowTangents) {
    struct Case {
        Keyframe a, b;
        float t, expected;
    };
    // A key lists time, value, in tangent and out tangent. Halfway through a segment of length 1,
    // the leaving slope has weight 0.125 and the arriving slope -0.125, so slope 2 gives 0.25 and
    // slope -3 gives 0.375. With flat tangents, t = 0.25 gives 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625. An infinite tangent on either side of the segment holds the left value.
    const Case cases[] = {
        {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.5f, 0.5f},
        {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.25f, 0.15625f},  // flat tangents: smoothstep
        {{0, 0, 0, 2}, {1, 0, 0, 0}, 0.5f, 0.25f},      // leaving slope 2 bulges up
        {{0, 0, 0, 0}, {1, 0, -3, 0}, 0.5f, 0.375f},    // arriving slope -3 bulges up
        {{0, 0, 0, 1}, {2, 2, 1, 0}, 1.5f, 1.5f},       // tangents on the line: the line
        {{1, 5, 0, 0}, {3, 1, 0, 0}, 1.0f, 5.0f},       // keys are hit exactly
        {{1, 5, 0, 0}, {3, 1, 0, 0}, 3.0f, 1.0f},
        {{0, 1, 0, Mathf::Infinity}, {1, 5, 0, 0}, 0.99f, 1.0f},  // infinite tangent: a step
        {{0, 1, 0, 0}, {1, 5, Mathf::Infinity, 0}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t " << c.t << " between " << c.a.time << " and " << c.b.time);
        EXPECT_NEAR(AnimationCurve({c.a, c.b}).Evaluate(c.t), c.expected, 1e-5f);
    }
    // The slope leaving the first key is its out tangent.
    const AnimationCurve curve({{0, 0, 0, 2}, {1, 0, 0, 0}});
    // The step is small but finite, so the measured slope is about 1.996 and needs the wider
    // tolerance.
    EXPECT_NEAR((curve.Evaluate(1e-3f) - curve.Evaluate(0.0f)) / 1e-3f, 2.0f, 1e-2f);
}

TEST(AnimationCurve, WrapModesTable) {
    // Keys (1, 0) -> (3, 2) on a straight line, so value == t - 1 inside.
    struct Case {
        WrapMode mode;
        float t, expected;
    };
    // The range is 2 long and starts at 1. Loop at 3.5 is 2.5 past the start, which leaves 0.5; at
    // 0.5 it counts back from the end and reads time 2.5, value 1.5. PingPong at 3.5 turns round
    // at the end instead and reads time 2.5, value 1.5; its full cycle is 4, so 5.5 gives 0.5.
    const Case cases[] = {
        {WrapMode::Clamp, 0.5f, 0.0f},         {WrapMode::Clamp, 3.5f, 2.0f},
        {WrapMode::ClampForever, -9.0f, 0.0f}, {WrapMode::ClampForever, 9.0f, 2.0f},
        {WrapMode::Loop, 3.5f, 0.5f},          {WrapMode::Loop, 5.5f, 0.5f},
        {WrapMode::Loop, 0.5f, 1.5f},          {WrapMode::Loop, -2.0f, 1.0f},
        {WrapMode::PingPong, 3.5f, 1.5f},      {WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::PingPong, 0.5f, 0.5f},      {WrapMode::PingPong, 6.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.t);
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        // Both sides get the same mode, so a row may use a time before the first key or after the
        // last.
        curve.preWrapMode(c.mode);
        curve.postWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f);
    }
    // Keys stacked at one time have no span to loop over: the ends hold.
    AnimationCurve stacked({{1, 4}, {1, 6}});
    stacked.postWrapMode(WrapMode::Loop);
    EXPECT_FLOAT_EQ(stacked.Evaluate(5.0f), 6.0f);
    // Pre and post modes are independent.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode(WrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.5f, 1e-5f);
    // Only the pre mode was changed, so times past the end still hold the last value.
    EXPECT_NEAR(curve.Evaluate(3.5f), 2.0f, 1e-5f);
}

TEST(AnimationCurve, Presets) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-5f);
    // The slope of the line, (4 - 0) / (2 - 0), is stored in the tangents that face the segment.
    EXPECT_FLOAT_EQ(linear[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(linear[1].inTangent, 2.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    // The ease is symmetric: 0.84375 is 1 - 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-5f);
    const AnimationCurve constant = AnimationCurve::Constant(0, 2, 3);
    EXPECT_FLOAT_EQ(constant.Evaluate(1.3f), 3.0f);
    EXPECT_FLOAT_EQ(constant.Evaluate(-5.0f), 3.0f);
    // Start and end at the same time would give a line without length, so a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
}

TEST(AnimationCurve, AddMoveAndRemoveKeys) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey({2, 4}), 0);
    // Time 0 sorts before the key at 2, so the new key takes index 0 and the older one moves to 1.
    EXPECT_EQ(curve.AddKey({0, 0}), 0);
    EXPECT_EQ(curve.AddKey({2, 9}), -1);  // a key already sits at 2
    EXPECT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve[1].value, 4.0f);

    // A smooth key takes the slope between its neighbours.
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 1);
    // The neighbours are (0, 0) and (2, 4), so the slope is 4 / 2 = 2, whatever the value of the
    // new key.
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);

    // Moving re-sorts; moving onto another key's time keeps the old time.
    EXPECT_EQ(curve.MoveKey(0, {1.5f, 9}), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    EXPECT_FLOAT_EQ(curve[1].time, 1.5f);
    EXPECT_FLOAT_EQ(curve[1].value, 9.0f);
    // Time 2 is taken, so only the value 7 is applied and the key stays at time 1.
    EXPECT_EQ(curve.MoveKey(0, {2, 7}), 0);
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    EXPECT_FLOAT_EQ(curve[0].value, 7.0f);
    EXPECT_EQ(curve.MoveKey(5, {0, 0}), -1);

    curve.RemoveKey(1);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve[1].time, 2.0f);
    // The keys are given out of order on purpose: setting them all at once sorts them too.
    curve.keys({{3, 1}, {-1, 2}});
    EXPECT_FLOAT_EQ(curve.keys()[0].time, -1.0f);
}

}  // namespace
