/*
 * Remaps numbers between ranges, in a straight line or through an AnimationCurve. The span between
 * the curve's earliest and latest key times is stretched over X1..X2. The longer Evaluate passes
 * that result through a second mapping, from the lowest and highest key values to Y1..Y2.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf;

float MyLib::MyLerp(float X1, float X2, float Y1, float Y2, float x) {
    if (X1 == X2) return Y1;
    // Holds x at the nearer end of the range: with X 0..10 and Y 100..200, x = 15 gives t = 1 and
    // so 200.
    const float t = Mathf::Clamp01((x - X1) / (X2 - X1));
    return Y1 + (Y2 - Y1) * t;
}

float MyLib::Evaluate(const AnimationCurve& curve, float X, float X1, float X2) {
    if (curve.length() < 2) return 0.0f;
    if (X1 == X2) return curve.Evaluate(X1);
    const auto& keys = curve.keys();
    const auto [first, last] = std::minmax_element(
        keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    const float tmin = first->time;
    const float tmax = last->time;
    // X is not clamped here, so outside X1..X2 the curve is asked for a time beyond its keys.
    return curve.Evaluate(tmin + (X - X1) / (X2 - X1) * (tmax - tmin));
}

float MyLib::Evaluate(const AnimationCurve& curve, float X, float X1, float X2, float Y1, float Y2) {
    if (curve.length() < 2) return 0.0f;
    const float value = Evaluate(curve, X, X1, X2);
    if (Y1 == Y2) return Y1;
    const auto& keys = curve.keys();
    const auto [lowest, highest] = std::minmax_element(
        keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.value < b.value; });
    const float vmin = lowest->value;
    const float vmax = highest->value;
    // A flat curve (vmin == vmax) divides by zero: the value range is part of the mapping.
    return Y1 + (Y2 - Y1) * (value - vmin) / (vmax - vmin);
}
