/*
 * Tolerance checks shared by the math tests. They return an AssertionResult instead of a bool, so
 * EXPECT_TRUE prints the values and the tolerance or the measured angle on failure. The functions
 * are inline so that several test sources can include them.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mathtest {

/// Each component within tol.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tol = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that NaN fails: a comparison with NaN is false, and a plain >
        // tol would let it through.
        if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
            return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tol = 1e-4f) {
    // The positive form also rejects NaN, which drops through to the failure below.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline ::testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                       float tol = 1e-4f) {
    // Covers alpha as well as the three colour channels.
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
            return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

/// Same orientation (q and -q count as the same), within tolDegrees; worked in double so the
/// check itself adds no rounding.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected, float tolDegrees = 0.01f) {
    double dot = 0, na = 0, nb = 0;
    for (int i = 0; i < 4; ++i) {
        // Casting one factor makes the whole product double.
        dot += double(actual[i]) * expected[i];
        na += double(actual[i]) * actual[i];
        nb += double(expected[i]) * expected[i];
    }
    // The absolute value makes q and -q equal, and dividing by the lengths allows inputs that are
    // not quite unit. The cap at 1 matters because rounding can push the ratio just above it,
    // where acos gives NaN.
    const double cosHalf = std::fmin(std::fabs(dot) / std::sqrt(na * nb), 1.0);
    // The dot product of unit quaternions is the cosine of half the angle between them, so it is
    // doubled: 0.7071 gives 45, hence 90 degrees.
    const double angle = 2.0 * std::acos(cosHalf) * 180.0 / 3.14159265358979323846;
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

/// a and b as angles in degrees, equal modulo 360 within tol.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tol = 1e-3f) {
    // The wrapped difference makes 359.9995 and 0 count as 0.0005 apart.
    const float diff = std::fabs(engine::Mathf::DeltaAngle(actual, expected));
    if (diff <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << diff << " degrees from " << expected;
}

}  // namespace mathtest
