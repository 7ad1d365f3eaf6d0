#include "engine/math/AnimationCurve.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

struct LerpCase {
    float X1, X2, Y1, Y2, x, expected;
};

TEST(MyLibCurves, MyLerpMapsAndClamps) {
    const LerpCase cases[] = {
        {2, 2, 5, 9, -100, 5},       // empty source range: always Y1
        {2, 2, 5, 9, 2, 5},          //
        {2, 2, 5, 9, 7, 5},          //
        {0, 10, 0, 1, -3, 0},        // below the range
        {0, 10, 0, 1, 30, 1},        // above the range
        {10, 0, 0, 1, 2.5f, 0.75f},  // falling source range
        {0, 10, 0, 1, 5, 0.5f},      //
        {0, 4, 10, 20, 1, 12.5f},    //
        {0, 10, 5, -5, 2, 3},        // falling target range
        {0, 10, 5, -5, 12, -5},      //
    };
    for (const LerpCase& c : cases) {
        EXPECT_FLOAT_EQ(MyLib::MyLerp(c.X1, c.X2, c.Y1, c.Y2, c.x), c.expected)
            << "MyLerp(" << c.X1 << ", " << c.X2 << ", " << c.Y1 << ", " << c.Y2 << ", " << c.x << ")";
    }
}

TEST(MyLibCurves, EvaluateMapsOntoTheKeyTimeSpan) {
    // Keys from t = 2 to t = 4, straight from 10 to 30.
    const AnimationCurve curve = AnimationCurve::Linear(2, 10, 4, 30);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 0, 0, 100), 10);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 25, 0, 100), 15);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 100, 0, 100), 30);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 75, 100, 0), 15);  // falling source range
}

TEST(MyLibCurves, EvaluateLeavesOutOfRangeInputsToTheWrapMode) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 15, 0, 10), 1);  // clamped by the curve itself
    curve.postWrapMode(WrapMode::Loop);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 15, 0, 10), 0.5f);  // t = 1.5 loops to 0.5
    curve.preWrapMode(WrapMode::PingPong);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, -2.5f, 0, 10), 0.25f);  // t = -0.25 bounces to 0.25
}

TEST(MyLibCurves, EvaluateWithAnEmptySourceRangeUsesX1AsTheCurveTime) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 10, 20);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 99, 3, 3), 6);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 99, 3, 3, 0, 1), 0.3f);
}

TEST(MyLibCurves, EvaluateNeedsTwoKeys) {
    const AnimationCurve empty;
    const AnimationCurve single({Keyframe{0.5f, 7}});
    EXPECT_EQ(MyLib::Evaluate(empty, 1, 0, 2), 0);
    EXPECT_EQ(MyLib::Evaluate(single, 1, 0, 2), 0);
    EXPECT_EQ(MyLib::Evaluate(single, 1, 0, 2, 3, 9), 0);
    EXPECT_EQ(single.Evaluate(0.5f), 7);  // the curve itself would answer 7
}

TEST(MyLibCurves, EvaluateMapsTheKeyValueSpanOntoTheTargetRange) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 2, 1, 4);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 2.5f, 0, 10, 100, 200), 125);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 2.5f, 0, 10, 1, 0), 0.75f);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 2.5f, 0, 10, 7, 7), 7);
}

TEST(MyLibCurves, EvaluateTakesTheValueSpanFromAllKeys) {
    // The highest key is in the middle: the span is 0..10, not first..last (0..5).
    AnimationCurve curve;
    curve.AddKey(0, 0);
    curve.AddKey(1, 10);
    curve.AddKey(2, 5);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 1, 0, 1, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(MyLib::Evaluate(curve, 0.5f, 0, 1, 0, 1), 1);
}

TEST(MyLibCurves, EvaluateOfAFlatCurveOntoARangeIsNotANumber) {
    // No guard for a curve whose keys share one value: the mapping divides by zero.
    const AnimationCurve flat = AnimationCurve::Constant(0, 1, 5);
    EXPECT_TRUE(std::isnan(MyLib::Evaluate(flat, 0.5f, 0, 1, 0, 1)));
    EXPECT_FLOAT_EQ(MyLib::Evaluate(flat, 0.5f, 0, 1), 5);
}

}  // namespace
