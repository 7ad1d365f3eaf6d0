/*
 * Tests the vector, line, plane and scale helpers, mostly as tables of inputs with results worked
 * out by hand and compared within a tolerance. Where no simple closed result exists, as with
 * tilted planes or a circle across an odd direction, the tests check properties the answer must
 * have instead. The plane-plane and scale tests need real transforms, so they run on a scene
 * fixture, while the rest call the helpers on plain values.
 */
#include "GeometryTestUtil.h"
#include "support/engine/TestScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Plane;
using engine::Quaternion;
using engine::Random;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
using geometrytest::Near;

namespace {

// The sine of 60 degrees, which is also the y of a unit vector at 120 degrees.
const float kHalfRoot3 = std::sqrt(3.0f) / 2.0f;

TEST(MyLibVectors, AngleToPositionTakesDegrees) {
    struct Case {
        float angle, radius;
        Vector2 expected;
    };
    // Angles run counterclockwise from +x. For 120 degrees at radius 2, x is 2 * -0.5 = -1 and y
    // is 2 * 0.866 = 1.732.
    const Case cases[] = {
        {0, 2, {2, 0}},
        {90, 1, {0, 1}},
        {180, 3, {-3, 0}},
        {-90, 1, {0, -1}},
        {45, std::sqrt(2.0f), {1, 1}},
        {120, 2, {-1, 2 * kHalfRoot3}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(MyLib::AngleToPosition(c.angle, c.radius), c.expected)) << c.angle << " deg";
}

TEST(MyLibVectors, GetCirclePointsSpacesPointsEvenly) {
    struct Case {
        float radius;
        int count;
        float offset;
        bool revert, loop;
        std::vector<Vector2> expected;
    };
    // Without Loop the step is 360 / count, and revert walks it clockwise. With both flags and 3
    // points the step is 360 / 2 = 180, so the angles are 0, -180 and -360 and the last point
    // repeats the first. A count of 0 gives an empty list.
    const Case cases[] = {
        // With Loop the step is 360 / (count - 1): angles 0, 120, 240, 360.
        {1, 4, 0, false, true, {{1, 0}, {-0.5f, kHalfRoot3}, {-0.5f, -kHalfRoot3}, {1, 0}}},
        {1, 4, 0, false, false, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
        {1, 4, 0, true, false, {{1, 0}, {0, -1}, {-1, 0}, {0, 1}}},
        {2, 2, 90, false, false, {{0, 2}, {0, -2}}},
        {3, 3, 0, true, true, {{3, 0}, {-3, 0}, {3, 0}}},
        {1, 0, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector2> points =
            MyLib::GetCirclePoints(c.radius, c.count, c.offset, c.revert, c.loop);
        // Fatal on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(Near(points[i], c.expected[i])) << "point " << i << " of " << c.count;
    }
}

TEST(MyLibVectors, GetCirclePoints3DLiesAcrossTheDirection) {
    // Facing +z the circle is the 2D one in the xy plane.
    const std::vector<Vector3> facingForward = MyLib::GetCirclePoints(2, 4, Vector3::forward);
    ASSERT_EQ(facingForward.size(), 4u);
    EXPECT_TRUE(Near(facingForward[0], Vector3{2, 0, 0}));
    EXPECT_TRUE(Near(facingForward[1], Vector3{0, 2, 0}));

    // Facing +x, local x becomes -z and local y stays up.
    const std::vector<Vector3> facingRight = MyLib::GetCirclePoints(2, 4, Vector3::right);
    EXPECT_TRUE(Near(facingRight[0], Vector3{0, 0, -2}));
    EXPECT_TRUE(Near(facingRight[1], Vector3{0, 2, 0}));
    EXPECT_TRUE(Near(facingRight[2], Vector3{0, 0, 2}));

    const Vector3 direction = Vector3{1, -2, 3}.normalized();
    // Seven looped points step by 360 / 6 = 60 degrees, so the last lands on the first whatever
    // the 30 degree offset. The direction is no axis, so the loop checks what holds for any
    // circle: points perpendicular to the direction and at the radius from the origin.
    const std::vector<Vector3> looped = MyLib::GetCirclePoints(1.5f, 7, direction, 30, true, true);
    ASSERT_EQ(looped.size(), 7u);
    for (const Vector3& p : looped) {
        EXPECT_NEAR(Vector3::Dot(p, direction), 0, 1e-4f);
        EXPECT_NEAR(p.magnitude(), 1.5f, 1e-4f);
    }
    EXPECT_TRUE(Near(looped.front(), looped.back()));
}

TEST(MyLibVectors, RandomVector3DrawsXThenYThenZInRange) {
    Random::InitState(99);
    const Vector3 v = MyLib::RandomVector3(-2, 5);
    Random::InitState(99);
    // Three separate statements fix the order of the draws. Written as the arguments of one
    // function call, C++ would leave their order open and the replay could differ between
    // compilers.
    const float x = Random::Range(-2.0f, 5.0f);
    const float y = Random::Range(-2.0f, 5.0f);
    const float z = Random::Range(-2.0f, 5.0f);
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
    for (int i = 0; i < 1000; ++i) {
        const Vector3 r = MyLib::RandomVector3(-2, 5);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(r[axis], -2.0f);
            // The upper bound is allowed here, since the float range may return its maximum.
            EXPECT_LE(r[axis], 5.0f);
        }
    }
}

TEST(MyLibVectors, ClampAndInverseWorkPerComponent) {
    // One component above its range, one below and one inside: 5 becomes 1, -5 becomes 0 and 0.5
    // stays.
    EXPECT_TRUE(Near(MyLib::ClampVector({5, -5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Vector3{1, 0, 0.5f}));
    EXPECT_TRUE(Near(MyLib::ClampVector({-3, 3, 9}, {-1, 2, 4}, {1, 4, 8}), Vector3{-1, 3, 8}));
    EXPECT_TRUE(Near(MyLib::Inverse({2, -4, 0.5f}), Vector3{0.5f, -0.25f, 2}));
    const Vector3 withZero = MyLib::Inverse({0, 1, -0.0f});  // no guard: infinities
    // The sign of the zero decides the sign of the infinity: 1 / 0 is positive and 1 / -0 is
    // negative.
    EXPECT_TRUE(std::isinf(withZero.x) && withZero.x > 0);
    EXPECT_TRUE(std::isinf(withZero.z) && withZero.z < 0);
}

TEST(MyLibVectors, NearestPointOnLine) {
    struct Case {
        Vector3 a, b, point;
        bool clamped;
        Vector3 expected;
    };
    // Unclamped results may lie beyond either end, as -4 and 15 do on a segment from 0 to 10,
    // while clamped ones stop at the end points. In the diagonal case the offset (2, 0, 7)
    // projects onto the direction (1, 1, 0) / 1.414 with length 1.414, which gives (2, 2, 0), and
    // the z of 7 drops out.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {3, 5, 0}, false, {3, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {-4, 1, 0}, false, {-4, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {-4, 1, 0}, true, {0, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {15, 2, 2}, true, {10, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {15, 2, 2}, false, {15, 0, 0}},
        {{1, 1, 0}, {3, 3, 0}, {3, 1, 7}, true, {2, 2, 0}},
        // A segment of 1e-5 or less has no direction: the answer is its first point.
        {{1, 1, 1}, {1, 1, 1}, {5, 6, 7}, false, {1, 1, 1}},
        {{1, 1, 1}, {1, 1, 1.000005f}, {5, 6, 7}, true, {1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(MyLib::NearestPointOnLine(c.a, c.b, c.point, c.clamped), c.expected))
            << c.a << "-" << c.b << " " << c.point << (c.clamped ? " clamped" : "");
}

TEST(MyLibVectors, DistanceToRayMeasuresToTheWholeLine) {
    // The direction is given with length 5, so a result that scaled with it would show. The point
    // (3, 4, 10) lies sqrt(9 + 16) = 5 from the z axis.
    const Ray ray(Vector3{0, 0, 0}, Vector3{0, 0, 5});
    EXPECT_NEAR(MyLib::DistanceToRay({3, 4, 10}, ray), 5, 1e-5f);
    EXPECT_NEAR(MyLib::DistanceToRay({3, 4, -10}, ray), 5, 1e-5f);  // behind the origin too
    EXPECT_NEAR(MyLib::DistanceToRay({0, 0, 3}, ray), 0, 1e-6f);
    const Ray shifted(Vector3{1, 1, 1}, Vector3{1, 0, 0});
    EXPECT_NEAR(MyLib::DistanceToRay({-7, 1, 3}, shifted), 2, 1e-5f);
}

TEST(MyLibVectors, PlaneRayIntersection) {
    const Plane floor(Vector3::up, Vector3{0, 2, 0});
    struct Case {
        Vector3 origin, direction, expected;
    };
    // The floor is the plane y = 2. From the origin along (1, 1, 0) the height 2 is reached at x =
    // 2.
    const Case cases[] = {
        {{1, 5, 1}, {0, -1, 0}, {1, 2, 1}},
        {{1, 5, 1}, {0, 1, 0}, {1, 2, 1}},  // plane behind: the point behind the origin
        {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
        {{1, 5, 1}, {1, 0, 0}, {1, 5, 1}},  // parallel: the origin
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(MyLib::PlaneRayIntersection(floor, Ray(c.origin, c.direction)), c.expected))
            << c.origin << " along " << c.direction;
}

class SceneVectorsTest : public testsupport::SceneTest {
protected:
    // The tests use such an object as a plane: its position is a point on the plane and its up
    // axis is the normal.
    GameObject* MakeObject(const Vector3& position, const Quaternion& rotation) {
        GameObject* go = GameObject::Create("object");
        go->transform()->SetPositionAndRotation(position, rotation);
        return go;
    }
};

TEST_F(SceneVectorsTest, PlanePlaneIntersectionFindsTheCommonLine) {
    GameObject* horizontal = MakeObject({0, 3, 0}, Quaternion::identity);  // y = 3
    GameObject* vertical =
        MakeObject({5, 0, 0}, Quaternion::FromToRotation(Vector3::up, Vector3::right));  // x = 5
    // Starts both outputs at 9 so that a value the call failed to write cannot pass for a result.
    Vector3 point{9, 9, 9}, line{9, 9, 9};
    MyLib::planePlaneIntersection(point, line, horizontal, vertical);
    EXPECT_TRUE(Near(line, Vector3{0, 0, -1}));  // cross(up, right)
    EXPECT_TRUE(Near(point, Vector3{5, 3, 0}));
}

TEST_F(SceneVectorsTest, PlanePlaneIntersectionOfTiltedPlanesLiesOnBoth) {
    GameObject* a = MakeObject({1, 2, 3}, Quaternion::Euler(30, 0, 10));
    GameObject* b = MakeObject({-2, 0, 4}, Quaternion::Euler(-20, 45, 70));
    Vector3 point, line;
    MyLib::planePlaneIntersection(point, line, a, b);
    // The line has no simple closed form here, so it is checked by what defines it: the point
    // satisfies both plane equations, and the direction is perpendicular to both normals.
    for (GameObject* plane : {a, b}) {
        const Vector3 n = plane->transform()->up();
        EXPECT_NEAR(Vector3::Dot(n, point - plane->transform()->position()), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(n, line), 0, 1e-5f);
    }
    // A zero vector would pass the dot product checks above, so the direction must also have a
    // real length.
    EXPECT_GT(line.magnitude(), 0.1f);
}

TEST_F(SceneVectorsTest, PlanePlaneIntersectionOfParallelPlanesLeavesThePointAtZero) {
    Vector3 point{9, 9, 9}, line{9, 9, 9};
    MyLib::planePlaneIntersection(point, line, MakeObject({0, 0, 0}, Quaternion::identity),
                                  MakeObject({0, 4, 0}, Quaternion::identity));
    // A tolerance of 0 asks for exact zeros: the 9s must have been overwritten although there is
    // no common line.
    EXPECT_TRUE(Near(point, Vector3::zero, 0));
    EXPECT_TRUE(Near(line, Vector3::zero, 0));

    // Nearly parallel (0.05 degrees apart): the line direction is written, the point is not.
    MyLib::planePlaneIntersection(point, line, MakeObject({0, 0, 0}, Quaternion::identity),
                                  MakeObject({0, 4, 0}, Quaternion::Euler(0.05f, 0, 0)));
    EXPECT_TRUE(Near(point, Vector3::zero, 0));
    // The cross product of unit normals 0.05 degrees apart has length sin(0.05°), about 0.0009,
    // which is small but above this bound.
    EXPECT_GT(line.magnitude(), 1e-4f);
}

TEST_F(SceneVectorsTest, SetLossyScaleUndoesTheParentsScale) {
    GameObject* parent = MakeObject({0, 0, 0}, Quaternion::identity);
    GameObject* child = MakeObject({0, 0, 0}, Quaternion::identity);
    parent->transform()->localScale({2, 4, 1});
    child->transform()->SetParent(parent->transform(), false);
    MyLib::SetLossyScale(child->transform(), {1, 1, 1});
    // Each local component is the wanted world scale divided by the parent's: 1 / 2, 1 / 4 and 1 /
    // 1.
    EXPECT_TRUE(Near(child->transform()->localScale(), Vector3{0.5f, 0.25f, 1}));
    EXPECT_TRUE(Near(child->transform()->lossyScale(), Vector3{1, 1, 1}));

    parent->transform()->localScale({2, 2, 2});
    // Starts from an uneven local scale to show that the old value does not leak into the result,
    // which is 3 / 2 = 1.5 on each axis.
    child->transform()->localScale({3, 1, 2});
    MyLib::SetLossyScale(child->transform(), {3, 3, 3});
    EXPECT_TRUE(Near(child->transform()->localScale(), Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_TRUE(Near(child->transform()->lossyScale(), Vector3{3, 3, 3}));
}

}  // namespace
