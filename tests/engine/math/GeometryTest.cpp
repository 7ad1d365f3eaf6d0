/*
 * Checks planes, rays and axis-aligned boxes against values worked out by hand. Ray scales its
 * direction to unit length, so the distances that Plane::Raycast and Bounds::IntersectRay give
 * back are world units along the ray, and GetPoint turns such a distance back into a position. The
 * larger tests loop over a local table of cases, with SCOPED_TRACE naming the failing row. The
 * tests share no state and can run in any order.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Vector3;
using mathtest::Near;

TEST(Plane, RaycastFrontBehindAndParallel) {
    // The plane lies at y = 1. Its normal is given with length 3, which must not change the hit
    // distances below.
    const Plane ground(Vector3::up * 3.0f, Vector3{0, 1, 0});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // In the slanted row the ray falls 2 units at 1/sqrt(2) per unit of travel, hence 2 * sqrt(2).
    const Case cases[] = {
        {{0, 5, 0}, Vector3::down, true, 4},
        {{0, 5, 0}, Vector3::up, false, -4},  // plane behind the ray: negative distance
        {{0, -2, 0}, Vector3::up, true, 3},   // from the back side still hits
        {{2, 3, 0}, {0, -1, -1}, true, 2.0f * std::sqrt(2.0f)},
        {{0, 5, 0}, Vector3::right, false, 0},  // parallel
        {{0, 1, 0}, Vector3::forward, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin << " along " << c.direction);
        const Ray ray(c.origin, c.direction);
        // Starts at a value no row expects, so the parallel rows prove that Raycast writes 0 even
        // when it reports a miss.
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
        // Parallel rays have no meeting point to check. The row with -4 is still checked: going
        // back 4 units from y = 5 along up lands on y = 1.
        if (c.enter != 0) {
            EXPECT_NEAR(ground.GetDistanceToPoint(ray.GetPoint(enter)), 0.0f, 1e-5f);
        }
    }
}

TEST(Plane, SidesDistancesAndMoves) {
    Plane p(Vector3::up, Vector3{0, 1, 0});
    // Points on the plane satisfy dot(normal, point) + distance = 0, so a plane at height 1 with
    // an upward normal stores -1.
    EXPECT_FLOAT_EQ(p.distance(), -1.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 4, 2}), 3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, -1, 2}), -2.0f);
    EXPECT_TRUE(p.GetSide({0, 2, 0}));
    // A point exactly on the plane is not on the positive side, because GetSide is strict.
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(p.SameSide({0, 0, 0}, {0, 1, 0}));  // on the plane counts as the negative side
    EXPECT_FALSE(p.SameSide({0, 0, 0}, {0, 2, 0}));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({3, 7, -2}), Vector3{3, 1, -2}));

    // flipped() must leave p alone. Had it changed p, the Flip() below would turn p back and the
    // last distance would be +3.
    const Plane f = p.flipped();
    EXPECT_TRUE(Near(f.normal(), Vector3::down));
    EXPECT_FLOAT_EQ(f.GetDistanceToPoint({0, 4, 0}), -3.0f);
    p.Flip();
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 4, 0}), -3.0f);

    Plane moved(Vector3::up, Vector3::zero);
    // Just the part of the move along the normal counts: the 7 slides the plane within itself and
    // the 2 lifts it to y = 2.
    moved.Translate({7, 2, 0});
    EXPECT_NEAR(moved.GetDistanceToPoint({0, 2, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(
        Plane::Translate(Plane(Vector3::up, Vector3::zero), {0, -3, 0}).GetDistanceToPoint({0, -3, 0}), 0.0f,
        1e-6f);
}

TEST(Plane, ThreePointsWindClockwiseFromThePositiveSide) {
    // Seen from above: origin, then ahead, then right is clockwise, so the normal points up.
    const Plane p(Vector3{0, 2, 0}, Vector3{0, 2, 1}, Vector3{1, 2, 0});
    // The normal follows cross(second - first, third - first) = cross((0,0,1), (1,0,0)) = (0,1,0).
    // Swapping two of the points would turn it over.
    EXPECT_TRUE(Near(p.normal(), Vector3::up));
    EXPECT_FLOAT_EQ(p.distance(), -2.0f);
}

TEST(Ray, NormalisesDirection) {
    const Ray ray({1, 0, 0}, {0, 0, 10});
    EXPECT_TRUE(Near(ray.direction(), Vector3::forward));
    // Travels 3 units, not 30, since the direction of length 10 was normalised.
    EXPECT_TRUE(Near(ray.GetPoint(3), Vector3{1, 0, 3}));
}

TEST(Bounds, EncapsulateAndCorners) {
    // The arguments are centre and full size, so this box runs from 0 to 2 on each axis.
    Bounds b({1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(Near(b.min(), Vector3::zero));
    EXPECT_TRUE(Near(b.max(), Vector3{2, 2, 2}));
    b.Encapsulate(Vector3{-1, 5, 1});
    EXPECT_TRUE(Near(b.min(), Vector3{-1, 0, 0}));
    EXPECT_TRUE(Near(b.max(), Vector3{2, 5, 2}));
    EXPECT_TRUE(Near(b.size(), Vector3{3, 5, 2}));
    // This box spans -0.5 to 0.5 on x and y and 9.5 to 10.5 on z, so just min y and max z move.
    b.Encapsulate(Bounds({0, 0, 10}, {1, 1, 1}));
    EXPECT_TRUE(Near(b.min(), Vector3{-1, -0.5f, 0}));
    EXPECT_TRUE(Near(b.max(), Vector3{2, 5, 10.5f}));
    b.Encapsulate(Vector3{0, 1, 1});  // already inside: unchanged
    EXPECT_TRUE(Near(b.max(), Vector3{2, 5, 10.5f}));
    // The amount is added to the total size, so each face moves out by half of it.
    b.Expand(1.0f);
    EXPECT_TRUE(Near(b.min(), Vector3{-1.5f, -1, -0.5f}));
    b.SetMinMax({0, 0, 0}, {4, 2, 6});
    EXPECT_TRUE(Near(b.center(), Vector3{2, 1, 3}));
    EXPECT_TRUE(Near(b.extents(), Vector3{2, 1, 3}));
}

TEST(Bounds, IntersectsContainsAndDistance) {
    const Bounds unit({0, 0, 0}, {2, 2, 2});
    struct Case {
        Bounds other;
        bool intersects;
    };
    // Touching counts as overlap: the second box starts at x = 1, where unit ends. A gap on a
    // single axis is enough to separate two boxes.
    const Case cases[] = {
        {Bounds({1.5f, 0, 0}, {2, 2, 2}), true},   // overlap
        {Bounds({2, 0, 0}, {2, 2, 2}), true},      // touching faces
        {Bounds({2.1f, 0, 0}, {2, 2, 2}), false},  // apart on x only
        {Bounds({0, 0, -3}, {1, 1, 1}), false},
        {Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},  // inside
        {Bounds({1.5f, 1.5f, 1.5f}, {1, 1, 1}), true},  // corner overlap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.other);
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(unit), c.intersects);
    }
    EXPECT_TRUE(unit.Contains({1, 0, -1}));
    EXPECT_FALSE(unit.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(Near(unit.ClosestPoint({3, 0.5f, -4}), Vector3{1, 0.5f, -1}));
    EXPECT_TRUE(Near(unit.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3{0.2f, 0.3f, 0.4f}));
    // The nearest point is (1, 0, -1), so the offsets 2, 0 and -2 give 4 + 0 + 4 = 8.
    EXPECT_FLOAT_EQ(unit.SqrDistance({3, 0, -3}), 8.0f);
    EXPECT_FLOAT_EQ(unit.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRay) {
    const Bounds box({0, 0, 5}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The box spans -1 to 1 on x and y and 4 to 6 on z. From its centre going up, the line entered
    // at y = -1, so a hit can carry a negative distance.
    const Case cases[] = {
        {{0, 0, 0}, Vector3::forward, true, 4},
        {{0, 0, 0}, Vector3::back, false, 0},     // box behind
        {{0, 3, 0}, Vector3::forward, false, 0},  // passes above
        {{3, 0, 5}, Vector3::left, true, 2},
        {{0, 0, 5}, Vector3::up, true, -1},                     // starts inside: entry lies behind
        {{-3, 0, 2}, {1, 0, 1}, true, 2.0f * std::sqrt(2.0f)},  // enters through the edge at (-1, 0, 4)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin << " along " << c.direction);
        float distance = 0;
        const Ray ray(c.origin, c.direction);
        EXPECT_EQ(box.IntersectRay(ray, distance), c.hit);
        EXPECT_EQ(box.IntersectRay(ray), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

}  // namespace
