#pragma once

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

/// Expects two vectors to lie within `tol` of each other (distance), printing both on failure.
#define EXPECT_VEC_NEAR(a, b, tol)                                                          \
    do {                                                                                    \
        const ::engine::Vector3 pcA = (a), pcB = (b);                                       \
        EXPECT_LT((pcA - pcB).magnitude(), (tol)) << "  got " << pcA << "\n  want " << pcB; \
    } while (0)
