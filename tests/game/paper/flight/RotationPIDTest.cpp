/*
 * Checks the rotation PID in MyLib against simulated rigidbodies by comparing measured spin with a
 * hand-computed value. Apart from the null-body test, a test builds free bodies, steps once so
 * they enter the simulation, calls the PID with a target, and steps again before reading the spin.
 * The integral is passed by reference and is already updated when the call returns, while the spin
 * changes only in the following step. Expected values rely on the fixture's zero gravity and 0.02
 * s step.
 */
#include "FlightTestSupport.h"

#include "game/geometry/mathlib/MyLib.h"

#include <cmath>

namespace flighttest {
namespace {

// Degrees to radians, so 30 degrees becomes about 0.5236.
constexpr float kDeg = 0.017453292f;

// Uses bare bodies instead of MakeHead, so no flight controller or planer adds its own torque to
// the measured spin.
class RotationPIDTest : public FlightTest {
protected:
    /// A free body of the given box size and mass at `rotation`, spinning at `spin` (it joins the
    /// simulation at the next step).
    engine::Rigidbody* MakeBody(const Quaternion& rotation, const Vector3& spin,
                                const Vector3& size = {0.4f, 0.4f, 0.4f}, float mass = 1.0f) {
        engine::GameObject* go = engine::GameObject::Create("Body");
        go->transform()->rotation(rotation);
        go->AddComponent<engine::BoxCollider>()->size(size);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass(mass);
        // Drag would slow the spin by an amount the expected formula does not contain.
        rb->angularDrag(0.0f);
        // A cap far above any spin these gains produce, so clamping cannot distort the measured
        // change.
        rb->maxAngularVelocity(1000.0f);
        rb->angularVelocity(spin);
        return rb;
    }
};

// One physics step after the call the spin has changed by (kp·e + ki·integral − kd·ω)·dt, where e is
// the rotation still to go as axis × angle in radians, the short way round.
TEST_F(RotationPIDTest, TurnsTheBodyByTheGainsTimesTheRotationStillToGo) {
    struct Case {
        const char* name;
        Quaternion current;
        Vector3 toGoAxis;  // the target is AngleAxis(toGoDegrees, toGoAxis) * current
        float toGoDegrees;
        Vector3 spin;
        Vector3 integral;
        float kp, ki, kd;
        Vector3 size;
        float mass;
        Vector3 expectedError;  // radians
    };
    // Equal inertia about every axis keeps a free spin constant, so a case that starts out
    // spinning shows only the PID's change.
    const Vector3 cube{0.4f, 0.4f, 0.4f};
    const Case cases[] = {
        {"proportional about up", Quaternion::identity, Vector3::up, 30, Vector3::zero, Vector3::zero, 2, 0,
         0, cube, 1, Vector3::up * (30 * kDeg)},
        {"pitched body, pitch back", Quaternion::AngleAxis(20, Vector3::right), Vector3::right, -30,
         Vector3::zero, Vector3::zero, 5, 0, 0, cube, 1, Vector3::right * (-30 * kDeg)},
        {"350 degrees goes the short way", Quaternion::identity, Vector3::up, 350, Vector3::zero,
         Vector3::zero, 4, 0, 0, cube, 1, Vector3::up * (-10 * kDeg)},
        {"derivative only",
         Quaternion::Euler(10, 70, -20),
         Vector3::up,
         0,
         {0, 2, 0},
         Vector3::zero,
         0,
         0,
         3,
         cube,
         1,
         Vector3::zero},
        {"integral carried in",
         Quaternion::identity,
         Vector3::up,
         30,
         Vector3::zero,
         {0.1f, 0, 0},
         0,
         5,
         0,
         cube,
         1,
         Vector3::up * (30 * kDeg)},
        {"all three, turned body",
         Quaternion::Euler(-35, 120, 15),
         Vector3(1, 2, -1).normalized(),
         75,
         {0.5f, -1, 0.25f},
         {0.02f, -0.01f, 0.03f},
         40,
         2,
         6,
         cube,
         1,
         Vector3(1, 2, -1).normalized() * (75 * kDeg)},
        {"heavy long body turns as fast",
         Quaternion::Euler(0, 30, 0),
         Vector3::right,
         40,
         Vector3::zero,
         Vector3::zero,
         3,
         0,
         0,
         {0.2f, 0.2f, 2.0f},
         25,
         Vector3::right * (40 * kDeg)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Rigidbody* rb = MakeBody(c.current, c.spin, c.size, c.mass);
        Step();
        const Vector3 spinBefore = rb->angularVelocity();
        // Built from the rotation after the step, because a spinning body has already turned: 2
        // rad/s over 0.02 s is about 2.3 degrees. Multiplying on the left makes the turn about a
        // world axis.
        const Quaternion target = Quaternion::AngleAxis(c.toGoDegrees, c.toGoAxis) * rb->rotation();

        // A copy, since the call overwrites it and the starting value is needed for the
        // expectation.
        Vector3 integral = c.integral;
        MyLib::DoRotationPID(target, rb, integral, c.kp, c.ki, c.kd);
        // The error is added before the integral is used, so the ki term below takes the new sum.
        // With 30 degrees to go, the y part grows by 0.5236 · 0.02 = 0.0105.
        const Vector3 expectedIntegral = c.integral + c.expectedError * kStep;
        EXPECT_VEC_NEAR(integral, expectedIntegral, 1e-5f);

        Step();
        // Mass and size do not appear, so the 25-mass bar must respond like the cube. For 350
        // degrees the error is -0.1745 rad, giving -0.1745 · 4 · 0.02 = -0.014 rad/s; the long way
        // round would give +0.489.
        const Vector3 expectedChange =
            (c.expectedError * c.kp + expectedIntegral * c.ki - spinBefore * c.kd) * kStep;
        EXPECT_VEC_NEAR(rb->angularVelocity() - spinBefore, expectedChange,
                        2e-3f * (1 + expectedChange.magnitude()));
        // Every case creates its body at the same place, so a leftover one would collide with the
        // next.
        engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RotationPIDTest, AtTheTargetAndAtRestNothingHappens) {
    engine::Rigidbody* rb = MakeBody(Quaternion::Euler(25, -40, 10), Vector3::zero);
    Step();
    Vector3 integral;
    for (int i = 0; i < 20; ++i) {
        // The target is reread each time, so the error should stay zero. The large kp exposes any
        // residue: 1e-6 rad would add 2000 · 1e-6 · 0.02 = 4e-5 rad/s, above the limit below.
        MyLib::DoRotationPID(rb->rotation(), rb, integral, 2000, 10, 50);
        Step();
    }
    EXPECT_VEC_NEAR(integral, Vector3::zero, 1e-6f);
    EXPECT_VEC_NEAR(rb->angularVelocity(), Vector3::zero, 1e-5f);
}

TEST_F(RotationPIDTest, EulerOverloadAimsAtTheSameRotation) {
    engine::Rigidbody* a = MakeBody(Quaternion::Euler(5, 10, 0), {0, 0.3f, 0});
    engine::Rigidbody* b = MakeBody(Quaternion::Euler(5, 10, 0), {0, 0.3f, 0});
    // Moved aside before the first step, so the two bodies never overlap and push each other.
    b->transform()->position({3, 0, 0});
    Step();
    Vector3 integralA{0.01f, 0, 0}, integralB{0.01f, 0, 0};
    const Vector3 euler{30, -60, 20};
    MyLib::DoRotationPID(euler, a, integralA, 7, 3, 2);
    MyLib::DoRotationPID(Quaternion::Euler(euler), b, integralB, 7, 3, 2);
    Step();
    EXPECT_VEC_NEAR(integralA, integralB, 1e-6f);
    EXPECT_VEC_NEAR(a->angularVelocity(), b->angularVelocity(), 1e-5f);
    // Rules out the two spins agreeing merely because both are near zero.
    EXPECT_GT(a->angularVelocity().magnitude(), 0.1f);
}

TEST_F(RotationPIDTest, ClosedLoopSettlesOnTheTarget) {
    engine::Rigidbody* rb = MakeBody(Quaternion::identity, Vector3::zero);
    Step();
    const Quaternion target = Quaternion::Euler(-40, 25, 0);
    Vector3 integral;
    for (int i = 0; i < 150; ++i) {
        // With kd² = 4 · kp (1600 = 1600) the loop is about critically damped, so 150 steps, or 3
        // s, leave ample time to settle without an integral term.
        MyLib::DoRotationPID(target, rb, integral, 400, 0, 40);
        Step();
    }
    EXPECT_LT(Quaternion::Angle(rb->rotation(), target), 0.5f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 0.05f);
}

TEST_F(RotationPIDTest, NoBodyIsSkipped) {
    Vector3 integral{1, 2, 3};
    // With no body there is no error to accumulate, so the caller's integral must come back
    // unchanged.
    MyLib::DoRotationPID(Quaternion::Euler(0, 90, 0), nullptr, integral, 1, 1, 1);
    EXPECT_VEC_NEAR(integral, Vector3(1, 2, 3), 1e-7f);
}

}  // namespace
}  // namespace flighttest
