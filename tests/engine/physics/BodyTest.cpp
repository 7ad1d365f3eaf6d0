/*
 * Drives single rigid bodies through a few fixed steps and compares velocity, pose and mass
 * properties with closed-form results. A test builds a Scene, creates its boxes, changes gravity
 * where a formula needs it gone, then alternates calls on the body with steps. Forces and
 * transform changes take effect in the following step, while setters on the body such as
 * position() and isKinematic() are checked straight away. Several tests take one extra step before
 * acting, so that the body exists with its mass properties and pose.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using namespace physics_test;

namespace {

// Seconds covered by one scene.Step(). Expected values are built from it, so it has to match the
// engine's fixed step.
constexpr float kStep = 0.02f;

// Shared by both suites below. The torque suite reads expectedDv as the change of angular velocity
// about y, for a torque of 0.6.
struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedDv;  // for a push of 3 along z
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

// One push of 3 (N, m/s², N·s or m/s) along z, then one step without gravity.
TEST_P(ForceModeTest, LinearVelocityChangeAfterOneStep) {
    const ForceCase c = GetParam();
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0}, Vector3::one, c.mass);
    rb->AddForce({0, 0, 3}, c.mode);
    scene.Step();
    // The tolerance is relative above 1 and absolute below: 6e-4 for an expected 6, but 1e-4 for
    // 0.03.
    EXPECT_NEAR(rb->velocity().z, c.expectedDv, 1e-4f * std::max(1.0f, c.expectedDv));
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    // Forces last one step only.
    scene.Step();
    // A force that stayed on would double the result, for example from 0.12 to 0.24 for Force at
    // mass 0.5.
    EXPECT_NEAR(rb->velocity().z, c.expectedDv, 1e-4f * std::max(1.0f, c.expectedDv));
}

// Two masses show which modes divide by mass. Force gives 3 × 0.02 / m, so 0.12 and 0.03;
// Acceleration gives 0.06 for both; Impulse gives 6 and 1.5 with no time factor; VelocityChange
// gives 3 for both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.5f, 3 * kStep / 0.5f},
                                           ForceCase{ForceMode::Force, 2.0f, 3 * kStep / 2.0f},
                                           ForceCase{ForceMode::Acceleration, 0.5f, 3 * kStep},
                                           ForceCase{ForceMode::Acceleration, 2.0f, 3 * kStep},
                                           ForceCase{ForceMode::Impulse, 0.5f, 3 / 0.5f},
                                           ForceCase{ForceMode::Impulse, 2.0f, 3 / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 0.5f, 3.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f, 3.0f}));

class TorqueModeTest : public ::testing::TestWithParam<ForceCase> {};

// A unit cube of mass m has I = m/6 about every axis.
TEST_P(TorqueModeTest, AngularVelocityChangeAfterOneStep) {
    const ForceCase c = GetParam();
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0}, Vector3::one, c.mass);
    // Drag would take away part of the spin before it is read.
    rb->angularDrag(0.0f);
    // The light Impulse case expects 0.6 × 6 / 0.5 = 7.2 rad/s, so the cap is raised well clear of
    // it.
    rb->maxAngularVelocity(100.0f);
    scene.Step();  // builds the body, so impulses see its inertia
    rb->AddTorque({0, 0.6f, 0}, c.mode);
    scene.Step();
    EXPECT_NEAR(rb->angularVelocity().y, c.expectedDv, 2e-4f * std::max(1.0f, c.expectedDv));
    EXPECT_NEAR(rb->inertiaTensor().y, c.mass / 6.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TorqueModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.5f, 0.6f * kStep * 6 / 0.5f},
                                           ForceCase{ForceMode::Force, 2.0f, 0.6f * kStep * 6 / 2.0f},
                                           ForceCase{ForceMode::Acceleration, 0.5f, 0.6f * kStep},
                                           ForceCase{ForceMode::Acceleration, 2.0f, 0.6f * kStep},
                                           ForceCase{ForceMode::Impulse, 0.5f, 0.6f * 6 / 0.5f},
                                           ForceCase{ForceMode::Impulse, 2.0f, 0.6f * 6 / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 0.5f, 0.6f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f, 0.6f}));

TEST(RigidbodyTest, RelativeForcesAndForceAtPositionUseTheBodyFrame) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0}, Vector3::one, 2.0f);
    rb->angularDrag(0.0f);
    rb->transform()->rotation(Quaternion::AngleAxis(90, Vector3::up));  // local forward = world right
    // Lets the body take over the rotation set on the transform before a force is given in its
    // local frame.
    scene.Step();
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    scene.Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);

    // A force of 2 along z at one unit along x: Δv = F·dt/m, Δω = (r × F)·dt/I about y.
    Rigidbody* spun = MakeBox("Spun", {5, 0, 0}, Vector3::one, 2.0f);
    spun->angularDrag(0.0f);
    scene.Step();
    // r × F = {1,0,0} × {0,0,2} = {0,-2,0}, so the spin is negative about y. With I = 2/6 it comes
    // to -0.12 rad/s, next to a linear 0.02 along z.
    spun->AddForceAtPosition({0, 0, 2}, spun->worldCenterOfMass() + Vector3{1, 0, 0});
    scene.Step();
    EXPECT_NEAR(spun->velocity().z, 2 * kStep / 2.0f, 1e-5f);
    EXPECT_NEAR(spun->angularVelocity().y, -2 * kStep / (2.0f / 6.0f), 1e-4f);
    // The velocity at a point is v + ω × r. For r one unit along x its z part is v.z - ω.y, here
    // 0.02 + 0.12 = 0.14.
    EXPECT_NEAR(spun->GetPointVelocity(spun->worldCenterOfMass() + Vector3{1, 0, 0}).z,
                spun->velocity().z - spun->angularVelocity().y, 1e-5f);
}

TEST(RigidbodyTest, GravityFollowsUseGravityAndTheWorldSetting) {
    Scene scene;
    Rigidbody* falling = MakeBox("Falling", {0, 0, 0});
    Rigidbody* floating = MakeBox("Floating", {5, 0, 0});
    floating->useGravity(false);
    scene.Step(5);
    // Velocity grows by g × dt per step: 9.81 × 0.02 × 5 = 0.981 downwards.
    EXPECT_NEAR(falling->velocity().y, -9.81f * 5 * kStep, 1e-3f);
    EXPECT_NEAR(floating->velocity().y, 0.0f, 1e-6f);
    Physics::gravity = {0, 0, 2};
    scene.Step();
    // The earlier fall left speed only along y, so z shows just the one step under the new
    // gravity.
    EXPECT_NEAR(falling->velocity().z, 2 * kStep, 1e-4f);
    floating->useGravity(true);
    scene.Step();
    // Gravity acts from the step after it is switched on; the steps spent without it are not made
    // up.
    EXPECT_NEAR(floating->velocity().z, 2 * kStep, 1e-4f);
}

TEST(RigidbodyTest, FrozenAxesStayStill) {
    Scene scene;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0});
    // Gravity stays on here and pulls against the frozen y axis. Unfrozen, the spin of 3 rad/s
    // would turn the box by about 34 degrees in ten steps.
    rb->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    scene.Step(10);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-6f);
    // x is left free: 1 m/s for 0.2 s.
    EXPECT_NEAR(rb->position().x, 10 * kStep, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::identity), 0.0f, 1e-3f);
}

TEST(RigidbodyTest, KinematicSwitchingAtRunTime) {
    Scene scene;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0});
    Rigidbody* other = MakeBox("Other", {3, 0, 0});
    // Without gravity this box waits near the height of the first one, which falls only about 6 cm
    // before it is held, so the later push meets it squarely.
    other->useGravity(false);
    scene.Step(5);
    EXPECT_LT(rb->velocity().y, -0.9f);

    rb->isKinematic(true);
    // Checked before any step: the switch itself clears the velocity.
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    const Vector3 held = rb->position();
    scene.Step(5);
    EXPECT_NEAR(Vector3::Distance(rb->position(), held), 0.0f, 1e-6f);

    // MovePosition reaches its target at the end of the step, moving with the matching velocity.
    const Vector3 target = held + Vector3{0.5f, 0, 0};
    rb->MovePosition(target);
    scene.Step();
    EXPECT_NEAR(Vector3::Distance(rb->position(), target), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(rb->transform()->position(), target), 0.0f, 1e-5f);
    // 0.5 covered in 0.02 s is 25 m/s.
    EXPECT_NEAR(rb->velocity().x, 0.5f / kStep, 1e-3f);

    // Driven into the dynamic box, it pushes it and is not pushed back.
    for (int i = 0; i < 50; ++i) {
        // 0.05 per step is 2.5 m/s. After 50 steps the pusher has gone from x = 0.5 to 3.0, and
        // since two unit boxes touch at a centre distance of 1, the other one must be at about 4
        // or beyond.
        rb->MovePosition(rb->position() + Vector3{0.05f, 0, 0});
        scene.Step();
    }
    EXPECT_NEAR(rb->position().y, held.y, 1e-5f);
    EXPECT_GT(other->position().x, 3.9f);
    EXPECT_GT(other->velocity().x, 1.0f);

    // Back to dynamic: it falls from rest.
    rb->isKinematic(false);
    scene.Step();
    // One step of gravity from rest is about -0.196. Had the old fall been kept, it would be near
    // -1.18.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-3f);
}

TEST(RigidbodyTest, TeleportsFromCodeAndFromTheBody) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0});
    rb->velocity({1, 0, 0});
    scene.Step();
    // Moving the transform teleports at the next step and keeps the velocity.
    rb->transform()->position({0, 4, 0});
    scene.Step();
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);
    // The teleport put x back to 0, then the kept velocity of 1 m/s moved it for one step.
    EXPECT_NEAR(rb->position().x, kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // position() moves body and transform at once.
    rb->position({-2, 0, 0});
    // No step lies between the call and these checks.
    EXPECT_NEAR(Vector3::Distance(rb->position(), {-2, 0, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Distance(rb->transform()->position(), {-2, 0, 0}), 0.0f, 1e-6f);
    rb->rotation(Quaternion::AngleAxis(30, Vector3::up));
    EXPECT_NEAR(Quaternion::Angle(rb->transform()->rotation(), Quaternion::AngleAxis(30, Vector3::up)), 0.0f,
                1e-3f);
    scene.Step();
    // The step starts from the new pose, and the velocity has survived both setters, so the box
    // moves on by 0.02.
    EXPECT_NEAR(rb->position().x, -2.0f + kStep, 1e-4f);
}

TEST(RigidbodyTest, InterpolatedBodiesShowThePoseBetweenTheLastTwoSteps) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0});
    rb->interpolation(RigidbodyInterpolation::Interpolate);
    rb->velocity({1, 0, 0});
    scene.Step();
    scene.Step();
    // Right after a step the transform shows the pose before it; half a step later, the middle.
    EXPECT_NEAR(rb->position().x, 2 * kStep, 1e-5f);
    // The body is at 0.04 and the transform one step behind, at 0.02. Half a step later it shows
    // 0.03.
    EXPECT_NEAR(rb->transform()->position().x, kStep, 1e-5f);
    scene.engine.Tick(kStep / 2);
    EXPECT_NEAR(rb->transform()->position().x, 1.5f * kStep, 1e-4f);
    // Showing an interpolated pose is not a teleport.
    scene.engine.Tick(kStep / 2);
    // If the shown 0.03 were read back as a new position, this step would reach only 0.05 instead
    // of 0.06.
    EXPECT_NEAR(rb->position().x, 3 * kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST(RigidbodyTest, SleepStopsTheBodyUntilSomethingWakesIt) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Box", {0, 0, 0});
    rb->velocity({1, 0, 0});
    scene.Step();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    scene.Step(3);
    EXPECT_TRUE(rb->IsSleeping());
    // Sleep discards the velocity, so the push below starts from rest and gives exactly its own 2
    // m/s.
    EXPECT_EQ(rb->velocity(), Vector3::zero);
    rb->AddForce({0, 2, 0}, ForceMode::VelocityChange);
    scene.Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
}

TEST(RigidbodyTest, AutomaticCentreOfMassAndExplicitOverride) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    GameObject* go = MakeObject("Body", {0, 0, 0});
    auto* big = go->AddComponent<BoxCollider>();
    big->size({2, 2, 2});
    big->center({1, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // The automatic centre of mass is read only after a step. The box is uniform, so it lies at
    // the collider's centre, not at the object's origin.
    scene.Step();
    EXPECT_NEAR(Vector3::Distance(rb->centerOfMass(), {1, 0, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(rb->worldCenterOfMass(), {1, 0, 0}), 0.0f, 1e-5f);
    rb->centerOfMass(Vector3::zero);
    // The override is visible without another step.
    EXPECT_NEAR(Vector3::Distance(rb->worldCenterOfMass(), Vector3::zero), 0.0f, 1e-5f);
    // The transform does not move when the centre of mass does.
    EXPECT_NEAR(Vector3::Distance(rb->position(), Vector3::zero), 0.0f, 1e-6f);
}

}  // namespace
