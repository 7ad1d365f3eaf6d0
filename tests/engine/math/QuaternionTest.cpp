/*
 * Fixes the rotation conventions of Quaternion: which way positive angles turn, the order of the
 * Euler axes, and what the builders return for degenerate input. Results are judged either by
 * rotating known vectors or by SameRotation, which ignores the overall sign. The == operator is
 * stricter, since it tells q from -q. Later tests lean on Euler as their reference, so a fault in
 * its conventions would show up in many of them at once.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Quaternion, EulerAxesFollowLeftHandedConvention) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The rows with two angles tell the orders apart. With pitch first, (90, 90, 0) sends forward
    // down and the yaw leaves it there; with yaw first it would end up pointing right.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw right
        {{0, 90, 0}, Vector3::right, Vector3::back},     {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // pitch down
        {{-90, 0, 0}, Vector3::forward, Vector3::up},    {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{0, 0, 90}, Vector3::right, Vector3::up},  // roll
        {{0, 0, 90}, Vector3::up, Vector3::left},        {{0, 180, 0}, Vector3::forward, Vector3::back},
        {{90, 90, 0}, Vector3::forward, Vector3::down},   // pitch applied before yaw
        {{0, 90, 90}, Vector3::right, Vector3::up},       // roll applied before yaw
        {{90, 0, 90}, Vector3::right, Vector3::forward},  // roll, then pitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quaternion, EulerComposesYawPitchRollInZXYOrder) {
    // Includes a pitch close to gimbal lock and angles beyond a half or full turn.
    const Vector3 angles[] = {{30, 40, 50}, {-70, 120, 10}, {10, -160, 275}, {89, 5, -33}, {200, 300, 400}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(::testing::Message() << "Euler" << e);
        // The rightmost factor acts first, so this rolls about z, then pitches about x, then yaws
        // about y.
        const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        // This also demands the same sign as the product, not merely the same orientation.
        EXPECT_TRUE(q == expected) << q << " vs " << expected;
        const Vector3 v{0.3f, -1.2f, 2.0f};
        EXPECT_TRUE(Near(q * v, expected * v));
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // A pitch of 100 reads back as 180 - 100 = 80 with yaw and roll turned by 180. At a pitch of
    // 90 yaw and roll turn about the same line, so just their difference survives: 30 - 40 = -10,
    // reported as 350.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{350, 200, 100}, {350, 200, 100}},
        {{80, 359, 1}, {80, 359, 1}},
        {{-30, 400, -10}, {330, 40, 350}},
        {{100, 0, 0}, {80, 180, 180}},  // x past 90 reads back as the equivalent triple
        {{90, 30, 40}, {90, 350, 0}},   // gimbal lock: z folds into y (y - z)
        {{-90, 30, 40}, {270, 70, 0}},  // and at -90 into y + z
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.input);
        const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own checks, because SameAngle works modulo 360 and would accept
            // -30 for 330.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_TRUE(mathtest::SameAngle(e[i], c.expected[i], 0.02f)) << "component " << i;
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTripAcrossTheSphere) {
    // Includes exact and near gimbal pitches; the readback must name the same rotation.
    const float pitches[] = {-90.0f, -89.999f, -60.0f, 0.0f, 45.0f, 89.99f, 90.0f, 90.001f, 135.0f, 269.0f};
    for (float x : pitches) {
        // Nine yaws and seven rolls for each of the ten pitches make 630 combinations. Both steps
        // are exact in float, so the loops do reach 360.
        for (float y = -180.0f; y <= 360.0f; y += 67.5f) {
            for (float z = -90.0f; z <= 360.0f; z += 75.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                SCOPED_TRACE(::testing::Message() << "Euler(" << x << ", " << y << ", " << z << ") -> " << e);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.0f);
                    ASSERT_LT(e[i], 360.0f);
                }
                // Rotations are compared rather than angles, since different triples can describe
                // the same one.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.005f));
                Quaternion set;
                // The overload with an argument sets the rotation in place and must agree with
                // Euler.
                set.eulerAngles(e);
                ASSERT_TRUE(SameRotation(set, q, 0.005f));
            }
        }
    }
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // With forward kept and up set to right, the result is a pure roll of -90. A forward parallel
    // to up leaves the roll undecided, and a zero forward gives no direction at all, so these rows
    // fix the fallbacks.
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Quaternion::identity},
        {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
        {Vector3::back * 3.0f, Vector3::up, Quaternion::Euler(0, 180, 0)},
        {{0, 1, 1}, Vector3::up, Quaternion::Euler(-45, 0, 0)},  // looking up pitches negative
        {{0, -1, 1}, Vector3::up, Quaternion::Euler(45, 0, 0)},  // looking down pitches positive
        {{1, 0, 1}, {0, 5, 0}, Quaternion::Euler(0, 45, 0)},     // up need not be unit
        {Vector3::forward, Vector3::right, Quaternion::Euler(0, 0, -90)},
        {Vector3::down, Vector3::up, Quaternion::Euler(90, 0, 0)},  // parallel to up: shortest turn
        {Vector3::up, Vector3::up, Quaternion::Euler(-90, 0, 0)},
        {Vector3::zero, Vector3::up, Quaternion::identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LookRotation(" << c.forward << ", " << c.up << ")");
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, c.expected));
        // The dot of a quaternion with itself is its squared length, so this checks for unit
        // length, fallbacks included.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // A zero forward has no direction to compare with.
        if (c.forward != Vector3::zero) {
            EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized()));
        }
    }
}

TEST(Quaternion, LookRotationKeepsRightHorizontalAndUpUpward) {
    const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0.2f, -3, 0.1f}, {-1, -1, 1}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(::testing::Message() << d);
        // Without an up argument the rotation must carry no roll: its right axis stays level and
        // its up axis keeps a positive y. The third direction points almost straight down, where
        // this is hardest to hold.
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward, d.normalized()));
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);
        EXPECT_GT((q * Vector3::up).y, 0.0f);
    }
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
    };
    // Inputs need not be unit length. For opposite vectors the cross product is zero and gives no
    // axis, so the 180 rows need a perpendicular one chosen separately, including for a pair that
    // is not along a main axis.
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90},
        {{1, 1, 0}, {0, 0, 5}, 90},
        {{1, 2, 3}, {1, 2, 3.5f}, Vector3::Angle({1, 2, 3}, {1, 2, 3.5f})},
        {Vector3::forward, Vector3::back, 180},
        {Vector3::up, Vector3::down, 180},
        {{1, -2, 0.5f}, {-1, 2, -0.5f}, 180},
        {Vector3::forward, Vector3::forward, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "FromToRotation(" << c.from << ", " << c.to << ")");
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // Mapping from onto to is not enough, because an extra twist about to would still pass.
        // The angle shows that the turn is the smallest one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), c.angle, 0.01f);
    }
    // A half turn from a horizontal direction turns about the vertical, keeping up up.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up, Vector3::up));
    // A zero vector has no direction to turn from.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up) == Quaternion::identity);
}

TEST(Quaternion, SlerpAndLerpFollowTheShorterArc) {
    struct Case {
        Quaternion a;
        Quaternion b;
        float t;
        Quaternion expected;
    };
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // A yaw of 270 is reached the short way as -90, so halfway is -45 and not 135. Likewise the
    // roll from 170 to -170 passes through 180 instead of going back through 0.
    const Case cases[] = {
        {Quaternion::identity, yaw90, 0.5f, Quaternion::Euler(0, 45, 0)},
        {Quaternion::identity, yaw90, 0.25f, Quaternion::Euler(0, 22.5f, 0)},
        {Quaternion::identity, Quaternion::Euler(0, 270, 0), 0.5f, Quaternion::Euler(0, -45, 0)},
        {Quaternion::Euler(0, 0, 170), Quaternion::Euler(0, 0, -170), 0.5f, Quaternion::Euler(0, 0, 180)},
        {Quaternion::identity, yaw90, 2.0f, yaw90},  // t clamped
        {Quaternion::identity, yaw90, -1.0f, Quaternion::identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(c.a, c.b, c.t), c.expected));
    }
    // Unclamped slerp extrapolates; nlerp agrees with slerp at the midpoint and stays unit length.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::identity, yaw90, 2.0f),
                             Quaternion::Euler(0, 180, 0)));
    // Lerp mixes the components in a straight line and then rescales. By symmetry this meets slerp
    // at the midpoint, but in general not at other times.
    const Quaternion mid = Quaternion::Lerp(Quaternion::identity, yaw90, 0.5f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0)));
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    // Lerp has to choose the shorter arc as well.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, Quaternion::Euler(0, 270, 0), 0.5f),
                             Quaternion::Euler(0, -45, 0)));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheDelta) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 0.01f);
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // A step larger than the remaining 90 degrees stops at the target.
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f) == target);
    // A negative step turns away from the target.
    const Quaternion away = Quaternion::RotateTowards(Quaternion::identity, target, -10.0f);
    EXPECT_TRUE(SameRotation(away, Quaternion::Euler(0, -10, 0)));
}

TEST(Quaternion, AngleAxisRoundTripAndInverse) {
    const Vector3 axis = Vector3{1, 2, 3}.normalized();
    // The axis is passed with length 4, which must not affect the angle or the axis read back.
    const Quaternion q = Quaternion::AngleAxis(70.0f, axis * 4.0f);
    float angle = 0;
    Vector3 readAxis;
    q.ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(readAxis, axis));
    // A rotation by zero has no axis of its own, so right is reported as a usable unit vector.
    Quaternion::identity.ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
    EXPECT_TRUE(Near(readAxis, Vector3::right));
    // A zero axis cannot be normalised and yields no rotation.
    EXPECT_TRUE(Quaternion::AngleAxis(45.0f, Vector3::zero) == Quaternion::identity);

    const Vector3 v{0.5f, -2, 7};
    // Undoing the rotation must restore v. The product in the next check must also come out as
    // +identity, since == rejects the negated form.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity), 70.0f, 1e-2f);
}

TEST(Quaternion, EqualityUsesTheDotRule) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));  // 0.01 degrees apart: dot above 1 - 1e-6
    // One degree apart gives a dot of cos(0.5 degrees), about 1 - 3.8e-5, which falls below the
    // limit of 1 - 1e-6.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(q == negated);  // same orientation, opposite sign
    // Angle ignores the sign of the dot, so the pair that == tells apart is zero degrees apart.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
}

TEST(Quaternion, NormalizedScalesToUnitOrFallsBackToIdentity) {
    const Quaternion scaled{0, 2, 0, 2};
    const Quaternion n = scaled.normalized();
    // The length is sqrt(8), so both parts become 2 / 2.828 = 0.7071, a yaw of 90 degrees.
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n.w, std::sqrt(0.5f), 1e-6f);
    Quaternion zero{0, 0, 0, 0};
    // Normalize changes the object itself, unlike normalized(), which left scaled as it was. A
    // zero length cannot be divided by, so the identity takes its place.
    zero.Normalize();
    EXPECT_TRUE(zero == Quaternion::identity);
}

}  // namespace
