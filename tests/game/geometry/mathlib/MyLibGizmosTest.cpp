/*
 * Checks the line segments that the MyLib gizmo helpers return, by geometry rather than by fixed
 * coordinates: lengths, angles, distances to a plane and shared end points. The helpers return
 * their segments whether or not the collector behind GizmoLines::main() is enabled, so most tests
 * look at the return value alone. The last test switches that shared collector on, and therefore
 * also has to switch it off and empty it again.
 */
#include "GeometryTestUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "game/geometry/mathlib/GizmoLines.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Plane;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using geometrytest::Near;
using Segments = GizmoLines::Segments;

namespace {

TEST(MyLibGizmos, ArrowBarbsLeaveTheTipAtTheHeadAngle) {
    struct Case {
        Vector3 start, direction;
        float length, angle;
        bool doubled;
    };
    // A vertical shaft is parallel to world up, so a head built with up as its reference would
    // have no unique sideways direction there. The checks below hold whichever side the barbs
    // take.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 2}, 0.2f, 20, false},   {{1, 2, 3}, {3, 0, 0}, 0.2f, 20, false},
        {{0, 0, 0}, {1, 1, 1}, 0.5f, 45, false},   {{0, 1, 0}, {0, -2, 0}, 0.3f, 30, false},  // vertical
        {{-1, 0, 4}, {2, 0, -1}, 0.25f, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction << (c.doubled ? " doubled" : ""));
        const Segments lines = MyLib::DrawGizmoArrow(c.start, c.direction, c.doubled, c.length, c.angle);
        // One shaft plus two barbs per head. A shorter list must end the test here, because the
        // indexing below would read past its end.
        ASSERT_EQ(lines.size(), c.doubled ? 5u : 3u);
        const Vector3 tip = c.start + c.direction;
        EXPECT_TRUE(Near(lines[0].first, c.start));
        EXPECT_TRUE(Near(lines[0].second, tip));
        // Each head: two barbs from its point, each `angle` off the way back along the shaft, mirror
        // images of each other across the shaft.
        struct Head {
            size_t first;
            Vector3 at, back;
        };
        // Segments 1 and 2 form the head at the tip, 3 and 4 the one at the start, where the way
        // back along the shaft is +direction.
        std::vector<Head> heads = {{1, tip, -c.direction}};
        if (c.doubled) heads.push_back({3, c.start, c.direction});
        for (const Head& h : heads) {
            const Vector3 b1 = lines[h.first].second - lines[h.first].first;
            const Vector3 b2 = lines[h.first + 1].second - lines[h.first + 1].first;
            EXPECT_TRUE(Near(lines[h.first].first, h.at));
            EXPECT_TRUE(Near(lines[h.first + 1].first, h.at));
            EXPECT_NEAR(b1.magnitude(), c.length, 1e-5f);
            EXPECT_NEAR(b2.magnitude(), c.length, 1e-5f);
            EXPECT_NEAR(Vector3::Angle(b1, h.back), c.angle, 0.02f);
            EXPECT_NEAR(Vector3::Angle(b2, h.back), c.angle, 0.02f);
            // Two barbs at 20 degrees from the shaft could still lie on the same side of it; 40
            // degrees between them is possible only if they are opposite each other.
            EXPECT_NEAR(Vector3::Angle(b1, b2), 2 * c.angle, 0.02f);
            // The sum of two equally long mirrored barbs lies on the shaft, so its cross product
            // with the shaft vanishes.
            EXPECT_TRUE(Near(Vector3::Cross(b1 + b2, h.back), Vector3::zero, 1e-4f));
        }
    }
}

TEST(MyLibGizmos, ArrowWithoutLengthHasNoHead) {
    // A zero direction gives a head nothing to point along, so what remains is the shaft, running
    // from the start to itself.
    const Segments lines = MyLib::DrawGizmoArrow({1, 1, 1}, Vector3::zero);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(lines[0].second, {1, 1, 1}));
}

TEST(MyLibGizmos, CircleLiesInThePlanePerpendicularToTheDirection) {
    const Vector3 center{2, -1, 5};
    for (const Vector3& direction :
         {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, -2, 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << "direction " << direction);
        const Segments lines = MyLib::DrawGizmoCircle(center, 1.5f, direction, 12);
        ASSERT_EQ(lines.size(), 11u);  // 12 points, the last one back on the first
        const Vector3 axis = direction.normalized();
        for (size_t i = 0; i < lines.size(); ++i) {
            const Vector3 p = lines[i].first - center;
            EXPECT_NEAR(p.magnitude(), 1.5f, 1e-4f) << "point " << i;
            // No component along the axis means that the point lies in the plane through the
            // centre; together with the radius check this puts it on the circle.
            EXPECT_NEAR(Vector3::Dot(p, axis), 0.0f, 1e-4f) << "point " << i;
            if (i > 0) {
                EXPECT_TRUE(Near(lines[i].first, lines[i - 1].second));
            }
            // 360 / 11 degrees between neighbours.
            EXPECT_NEAR(Vector3::Angle(p, lines[i].second - center), 360.0f / 11.0f, 0.02f);
        }
        // The loop compares each start with the end before it, so the closing point needs its own
        // check.
        EXPECT_TRUE(Near(lines.back().second, lines.front().first));
    }
    // With the default count the result is 99 segments, which is 100 points by the same rule.
    EXPECT_EQ(MyLib::DrawGizmoCircle(center, 1, Vector3::forward).size(), 99u);
}

TEST(MyLibGizmos, PlaneRectangleIsCentredOnTheNearestPointOfThePlane) {
    // Tilted by 45 degrees between y and z, so that a rectangle lying along the world axes would
    // not pass.
    const Plane plane(Vector3{0, 1, 1}.normalized(), Vector3{0, 2, 0});
    const Vector3 position{3, 5, -1};
    const Segments lines = MyLib::DrawGizmoPlane(plane, position, {4, 2});
    ASSERT_EQ(lines.size(), 5u);
    Vector3 sum = Vector3::zero;
    for (int i = 0; i < 4; ++i) {
        const auto& [from, to] = lines[static_cast<size_t>(i)];
        EXPECT_NEAR(plane.GetDistanceToPoint(from), 0.0f, 1e-4f) << "corner " << i;
        // The modulo wraps side 3 back to corner 0, so the outline has to close.
        EXPECT_TRUE(Near(to, lines[static_cast<size_t>((i + 1) % 4)].first));
        EXPECT_NEAR(Vector3::Distance(from, to), i % 2 == 0 ? 4.0f : 2.0f, 1e-4f) << "side " << i;
        sum += from;
    }
    // The position is (3, 3, -1) away from the plane's point, which is sqrt(2) along the normal;
    // stepping back by (0, 1, 1) gives (3, 4, -2).
    const Vector3 middle = plane.ClosestPointOnPlane(position);
    EXPECT_TRUE(Near(sum / 4.0f, middle));
    EXPECT_NEAR(Vector3::Dot(lines[1].second - lines[0].second, lines[0].second - lines[0].first), 0.0f,
                1e-4f)
        << "the corners make right angles";
    // The fifth segment is the normal, drawn one unit long from the middle; passing false below
    // leaves it out.
    EXPECT_TRUE(Near(lines[4].first, middle));
    EXPECT_TRUE(Near(lines[4].second, middle + plane.normal()));

    EXPECT_EQ(MyLib::DrawGizmoPlane(plane, position, {4, 2}, false).size(), 4u);
}

TEST(MyLibGizmos, LocalWireCubeFollowsTheTransform) {
    Engine engine;
    engine::Transform* t = GameObject::Create("box")->transform();
    t->position({1, 2, 3});
    t->rotation(Quaternion::Euler(0, 90, 0));
    t->localScale({2, 2, 2});
    const Vector3 center{0.5f, 0, 0};
    const Vector3 size{1, 2, 3};
    const Segments lines = MyLib::DrawGizmoLocalWireCube(center, size, t);
    ASSERT_EQ(lines.size(), 12u);
    std::vector<float> lengths;
    Vector3 sum = Vector3::zero;
    for (const auto& [from, to] : lines) {
        lengths.push_back(Vector3::Distance(from, to));
        sum += from + to;
    }
    // The helper's edge order does not matter once the lengths are sorted. Because the size
    // components rise from 1 to 3, i / 4 picks the matching axis: four edges of 2, four of 4, four
    // of 6.
    std::sort(lengths.begin(), lengths.end());
    for (int i = 0; i < 12; ++i)  // four edges along each local axis, scaled by 2
        EXPECT_NEAR(lengths[static_cast<size_t>(i)], 2.0f * size[i / 4], 1e-4f) << "edge " << i;
    // Each corner ends three edges, so the 24 end points count all eight corners equally and their
    // mean is the cube's centre.
    EXPECT_TRUE(Near(sum / 24.0f, t->TransformPoint(center)));
    // Local x turns onto world -z under the quarter turn about y.
    EXPECT_TRUE(Near(t->TransformPoint(center), {1, 2, 2}));

    // Without a transform the centre and size are taken as world values: a side of 2 about the
    // origin puts each corner coordinate at 1 or -1.
    const Segments world = MyLib::DrawGizmoLocalWireCube({0, 0, 0}, {2, 2, 2}, nullptr);
    ASSERT_EQ(world.size(), 12u);
    for (const auto& [from, to] : world) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(std::fabs(from[axis]), 1.0f, 1e-6f);
            EXPECT_NEAR(std::fabs(to[axis]), 1.0f, 1e-6f);
        }
    }
}

TEST(MyLibGizmos, TheCollectorKeepsLinesOnlyWhileEnabled) {
    GizmoLines& collector = GizmoLines::main();
    // The collector outlives a single test, so start from an empty one.
    collector.Clear();
    ASSERT_FALSE(collector.enabled);
    MyLib::DrawGizmoArrow(Vector3::zero, Vector3::forward);
    EXPECT_TRUE(collector.lines().empty());

    collector.enabled = true;
    const Segments arrow = MyLib::DrawGizmoArrow(Vector3::zero, Vector3::forward);
    const Segments circle = MyLib::DrawGizmoCircle(Vector3::zero, 1, Vector3::up, 5);
    // Switched off before the asserts, since a failing ASSERT leaves the test at once and would
    // otherwise keep collecting on for later tests.
    collector.enabled = false;
    // Lines are appended in call order: the arrow's first, then the 4 segments of the 5-point
    // circle.
    ASSERT_EQ(collector.lines().size(), arrow.size() + circle.size());
    EXPECT_TRUE(Near(collector.lines()[0].second, arrow[0].second));
    EXPECT_TRUE(Near(collector.lines().back().second, circle.back().second));
    collector.Clear();
    EXPECT_TRUE(collector.lines().empty());
}

}  // namespace
