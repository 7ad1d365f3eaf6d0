/*
 * Forwards a triangulation call to MyLib and compares 2D and 3D vectors component by component,
 * with gtest results that print both vectors and the tolerance on failure.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/// Reaches MyLib's private helpers from the tests.
struct MyLibTestAccess {
    static std::vector<int> TriangulatePolylon(const std::vector<engine::Vector2>& shape, bool flip = false) {
        return MyLib::TriangulatePolylon(shape, flip);
    }
};

namespace geometrytest {

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tol = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        // The negated <= makes a NaN component fail, where a plain > would let it pass; a
        // difference of exactly tol still passes.
        if (!(std::fabs(actual[i] - expected[i]) <= tol))
            return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tol = 1e-4f) {
    // NaN fails here too, since both comparisons must be true; equal infinities also fail, as
    // their difference is NaN.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

}  // namespace geometrytest
