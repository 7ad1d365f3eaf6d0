/*
 * Checks the arithmetic of the 2D, 3D and 4D vector types against results worked out by hand. Axis
 * products and signed angles pin down the handedness, small inputs pin down the cut-offs below
 * which a vector counts as zero, and the interpolation cases separate clamped from unclamped
 * forms. Signed angles are also fed back through a quaternion so that both types keep one turning
 * direction. Apart from the damping loop, which carries a position and velocity from frame to
 * frame, the checks are independent of each other.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

// With forward on +z, the usual component formula gives (1,0,0) × (0,1,0) = (0,0,1), and the other
// two lines are its cyclic shifts. Swapping the operands of any of them would flip the sign.
TEST(Vector3, CrossIsLeftHanded) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up));
}

TEST(Vector3, NormalizeBelowThresholdGivesZero) {
    // Each input goes through the const accessor, the static function and the in-place method,
    // which must agree on both sides of the length threshold.
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},    {{0, 0, -2}, Vector3::back},
        {{2e-5f, 0, 0}, Vector3::right},  // just above 1e-5 still normalises
        {{9e-6f, 0, 0}, Vector3::zero},  {{4e-6f, 4e-6f, 4e-6f}, Vector3::zero},  // length 6.9e-6
        {Vector3::zero, Vector3::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input);
        EXPECT_TRUE(Near(c.input.normalized(), c.expected, 1e-6f));
        EXPECT_TRUE(Near(Vector3::Normalize(c.input), c.expected, 1e-6f));
        // The in-place form overwrites its vector, so it works on a copy of the const case.
        Vector3 v = c.input;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.expected, 1e-6f));
    }
    // Compared exactly: below the threshold the result has to be a true zero, not a small
    // leftover.
    EXPECT_EQ((Vector2{9e-6f, 0}.normalized().x), 0.0f);
    EXPECT_EQ((Vector4{0, 0, 0, 9e-6f}.normalized().w), 0.0f);
}

// The tolerance is on squared distance. 5e-6 apart (2.5e-11) still counts as equal while 2e-5
// apart (4e-10) does not, so the limit lies between those two.
TEST(Vector3, EqualityIsApproximate) {
    const Vector3 a{1, 2, 3};
    EXPECT_TRUE(a == (Vector3{1, 2, 3.000005f}));  // 5e-6 apart: squared distance 2.5e-11
    EXPECT_FALSE(a == (Vector3{1, 2, 3.00002f}));
    EXPECT_TRUE(a != (Vector3{1.0001f, 2, 3}));
    EXPECT_TRUE((Vector2{1, 1}) == (Vector2{1.000005f, 1}));
    EXPECT_FALSE((Vector2{1, 1}) == (Vector2{1.00002f, 1}));
}

TEST(Vector3, SignedAngleIsClockwiseAboutTheAxis) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float expected;
    };
    // The sign is that of the cross product of from and to, measured along the axis. Right to
    // {1,0,1} has the cross product {0,-1,0}, opposite to up, hence -45. The last case has lengths
    // 2 and 3, which must not affect the angle.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90},  // turning right about up is positive
        {Vector3::forward, Vector3::left, Vector3::up, -90},
        {Vector3::forward, Vector3::right, Vector3::down, -90},
        {Vector3::up, Vector3::forward, Vector3::right, 90},
        {Vector3::right, {1, 0, 1}, Vector3::up, -45},
        {{2, 0, 0}, {0, 3, 0}, Vector3::forward, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " about " << c.axis);
        const float angle = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_NEAR(angle, c.expected, 1e-3f);
        // The same sign convention as AngleAxis: turning from by the angle lands on to.
        EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, c.axis) * c.from.normalized(), c.to.normalized()));
    }
}

TEST(Vector3, AngleIsZeroForZeroVectors) {
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // The cut-off is on the product of the lengths: two tiny vectors give 0, but one tiny
    // vector against a unit one still has a direction.
    EXPECT_EQ(Vector3::Angle(Vector3{1e-9f, 0, 0}, Vector3{0, 1e-9f, 0}), 0.0f);
    // Here the product of the lengths is 1e-9, against 1e-18 above. Angle cannot be built on
    // normalized(), which would turn the tiny vector into zero and lose its direction.
    EXPECT_NEAR(Vector3::Angle(Vector3::up, Vector3{1e-9f, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::up, Vector3::down), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 1, 0}, Vector3::right * 5.0f), 45.0f, 1e-4f);
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
    // Direction and length blend separately: halfway between right and forward, and 3 between 2
    // and 4. A plain lerp would give {1,0,2}, which has another direction and a length of about
    // 2.24.
    const Vector3 mid = Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f);
    EXPECT_TRUE(Near(mid, Vector3{1, 0, 1}.normalized() * 3.0f));
    // Opposite vectors still turn through a perpendicular, keeping the length.
    const Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    // Many perpendiculars would do for opposite vectors, so only the right angle is required, not
    // a particular direction.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::up, Vector3::right, 3.0f), Vector3::right));  // clamped
    // Unclamped, t = 2 doubles the 90 degree turn from up to right, which ends at down.
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::up, Vector3::right, 2.0f), Vector3::down));
}

TEST(Vector3, ProjectionsReflectAndClamp) {
    const Vector3 v{3, 4, 5};
    // The length of the second vector divides out: 28 / 49 × 7 = 4. A zero vector has no direction
    // to divide by, so Project returns zero and ProjectOnPlane returns its input.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::up * 7.0f), Vector3{0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up * 2.0f), Vector3{3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::zero), v));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3{1, 1, 0}));
    // v is about 7.07 long, so a limit of 2 shortens it and a limit of 100 leaves it alone.
    EXPECT_NEAR(Vector3::ClampMagnitude(v, 2.0f).magnitude(), 2.0f, 1e-5f);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(v, 100.0f), v));
    EXPECT_TRUE(Near(Vector3::Scale(v, {2, 0, -1}), Vector3{6, 0, -5}));
    EXPECT_TRUE(Near(Vector3::Min(v, {4, 0, 9}), Vector3{3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Max(v, {4, 0, 9}), Vector3{4, 4, 9}));
}

TEST(Vector3, LerpClampsAndMoveTowardsStopsOnTarget) {
    const Vector3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3{2.5f, -2.5f, 1}));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 1.5f), b));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 1.5f), Vector3{15, -15, 6}));
    // The target is 5 away, so a step of 1 covers a fifth of the way. A step of 6 would pass it
    // and ends exactly on it instead.
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, Vector3{3, 4, 0}, 1.0f), Vector3{0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, Vector3{3, 4, 0}, 6.0f), Vector3{3, 4, 0}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2{1.5f, 2}));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    // Starting from zero makes target the direction of travel as well, so the dot product in the
    // loop turns negative once current passes it.
    const Vector3 target{10, -5, 2};
    Vector3 current = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    const float startDistance = Vector3::Distance(current, target);
    float previousDistance = startDistance;
    // 240 frames of 1/60 s are 4 s, more than 13 times the smoothing time of 0.3 s.
    for (int frame = 0; frame < 240; ++frame) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.3f, 1.0f / 60.0f);
        const float distance = Vector3::Distance(current, target);
        // The small margin allows for rounding once the distance is close to zero.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        // Stays on the segment from the start: no sideways drift, never beyond the target.
        ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
    EXPECT_LT(velocity.magnitude(), 0.05f);
}

TEST(Vector2, AnglesPerpendicularAndConversions) {
    // In 2D, counterclockwise is positive, and Perpendicular turns the same way: {2,3} becomes
    // {-3,2}.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 1}, {-1, 1}), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_TRUE(Near(Vector2::Perpendicular(Vector2::right), Vector2::up));
    EXPECT_TRUE(Near(Vector2::Perpendicular({2, 3}), Vector2{-3, 2}));
    EXPECT_TRUE(Near(Vector2::Scale({2, 3}, {4, -1}), Vector2{8, -3}));
    EXPECT_NEAR(Vector2::Distance({1, 1}, {4, 5}), 5.0f, 1e-6f);
    EXPECT_TRUE(Near(Vector2{1, 2}.ToVector3(), Vector3{1, 2, 0}));
    EXPECT_TRUE(Near(Vector2::FromVector3({1, 2, 3}), Vector2{1, 2}));
    EXPECT_TRUE(Near(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2{1, 2}));
}

TEST(Vector4, DotLerpAndConversions) {
    const Vector4 a{1, 2, 3, 4}, b{-1, 0, 2, 0.5f};
    // -1 + 0 + 6 + 2 = 7.
    EXPECT_FLOAT_EQ(Vector4::Dot(a, b), 7.0f);
    EXPECT_TRUE(Vector4::Lerp(a, b, 0.5f) == (Vector4{0, 1, 2.5f, 2.25f}));
    EXPECT_TRUE(Vector4::Lerp(a, b, 7.0f) == b);
    EXPECT_FLOAT_EQ(a.magnitude(), std::sqrt(30.0f));
    EXPECT_NEAR(a.normalized().magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(Vector4::FromVector3({1, 2, 3}, 1.0f) == (Vector4{1, 2, 3, 1}));
    // Dropping w involves no division by it: with w = 4 the components stay 1, 2 and 3.
    EXPECT_TRUE(Near(a.ToVector3(), Vector3{1, 2, 3}));
}

}  // namespace
