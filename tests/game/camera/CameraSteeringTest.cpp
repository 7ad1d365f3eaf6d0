// Steering of the rig's orientation: the per-axis accelerate-or-brake rule in single precision,
// the top speed, and the rig turning to its preferred orientation.

#include "CameraTestSupport.h"

namespace cameratest {
namespace {

using engine::Vector3;

struct SteerCase {
    const char* what;
    Vector3 current, target, speed;
    float topSpeed;
    Vector3 expectedSpeed, expectedResult;
};

// Acceleration 2 rad/s², frames of 0.02 s: one frame of full acceleration adds 0.04 rad/s.
TEST_F(CameraTest, SpeedToOrientationAcceleratesBrakesAndLimitsInSinglePrecision) {
    constexpr float kRad = 0.017453292f;
    // clang-format off
    const SteerCase cases[] = {
        // what; current, target, speed (rad/s); top speed; expected speed, expected result
        {"at rest: 0/a is 0 and d/0 infinite, so it accelerates; idle axes see 0/0 (NaN) and stay",
         {0, 0, 0}, {0, 90, 0}, {0, 0, 0}, 10, {0, 0.04f, 0}, {0, 0.04f, 0}},
        {"the acceleration is shared along the turn's direction",
         {0, 0, 0}, {90, 90, 0}, {0, 0, 0}, 10,
         {0.028284271f, 0.028284271f, 0}, {0.028284271f, 0.028284271f, 0}},
        {"an axis with nothing to turn (a = 0, v/a infinite) keeps its speed; its step is zeroed",
         {0, 0, 0}, {0, 90, 0}, {0.5f, 0, 0}, 10, {0.5f, 0.04f, 0}, {0, 0.04f, 0}},
        {"the same moving the other way",
         {0, 0, 0}, {0, 90, 0}, {-0.5f, 0, 0}, 10, {-0.5f, 0.04f, 0}, {0, 0.04f, 0}},
        {"stopping (v/a = 2.5 s) takes longer than arriving (d/v = 0.1 s): it brakes",
         {0, 0, 0}, {0, 30, 0}, {0, 5, 0}, 10, {0, 4.96f, 0}, {0, 4.96f, 0}},
        {"v/a and d/v equal in floats (in doubles v/a is larger and it would brake): it accelerates",
         {0, 0, 0}, {0, 90, 0}, {0, 1.7724539f, 0}, 10,
         {0, 1.7724539f + 0.04f, 0}, {0, 1.7724539f + 0.04f, 0}},
        {"early in the turn it still accelerates",
         {0, 0, 0}, {0, 30, 0}, {0, 0.1f, 0}, 10, {0, 0.14f, 0}, {0, 0.14f, 0}},
        {"turning away from the goal never brakes",
         {0, 0, 0}, {0, 30, 0}, {0, -1, 0}, 10, {0, -0.96f, 0}, {0, -0.96f, 0}},
        {"a step that would pass the goal gives -(d x speed)",
         {0, 0, 0}, {0, 1, 0}, {0, 5, 0}, 10, {0, 4.96f, 0}, {0, -(1 * kRad) * 4.96f, 0}},
        {"the top speed caps the length",
         {0, 0, 0}, {0, 90, 0}, {0, 12, 0}, 10, {0, 10, 0}, {0, 10, 0}},
        {"a top speed of 0 stops the steering",
         {0, 0, 0}, {0, 90, 0}, {0, 3, 0}, 0, {0, 0, 0}, {0, 0, 0}},
        {"at the goal nothing moves and nothing is NaN",
         {30, 315, 0}, {30, -45, 0}, {0, 0, 0}, 10, {0, 0, 0}, {0, 0, 0}},
        {"the goal the short way round",
         {0, 350, 0}, {0, 10, 0}, {0, 0, 0}, 10, {0, 0.04f, 0}, {0, 0.04f, 0}},
    };
    // clang-format on
    auto profile = NewProfile();
    profile->AccToOrientation = 2;
    CameraController* rig = MakeRig(profile);
    for (const SteerCase& c : cases) {
        profile->speedToOrientation = c.topSpeed;
        engine::Time::deltaTime = 0.02f;
        Vector3 speed = c.speed;
        const Vector3 result = rig->GetSpeedToOrientation(c.current, c.target, speed);
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(std::isnan(speed[i]) || std::isnan(result[i])) << c.what;
            EXPECT_FLOAT_EQ(speed[i], c.expectedSpeed[i]) << c.what << " (speed, axis " << i << ")";
            EXPECT_FLOAT_EQ(result[i], c.expectedResult[i]) << c.what << " (result, axis " << i << ")";
        }
    }
}

struct TurnCase {
    const char* what;
    bool align;
    float topSpeed;
    Vector3 expectedEuler;
};

TEST_F(CameraTest, WithDefaultLimitsTheRigSteersToItsOrientationOnlyWhenAligning) {
    const TurnCase cases[] = {
        {"align: turns to the preferred orientation", true, 10, {30, 315, 0}},
        {"no align: keeps its orientation", false, 10, {0, 0, 0}},
        {"released: keeps its orientation", true, 0, {0, 0, 0}},
    };
    for (const TurnCase& c : cases) {
        auto profile = NewProfile();
        profile->align = c.align;
        profile->speedToOrientation = c.topSpeed;
        CameraController* rig = MakeRig(profile, {0, 0, -10}, {0, 0, 0});
        Tick(200);
        EXPECT_LT(TurnBetween(rig->transform()->eulerAngles(), c.expectedEuler), 0.1f)
            << c.what << ": " << rig->transform()->eulerAngles();
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(CameraTest, SteeringBuildsUpAndKeepsItsSpeedAcrossGoals) {
    auto profile = NewProfile();
    CameraController* rig = MakeRig(profile, {0, 0, -10}, {0, 0, 0});
    // A third of a second of full acceleration along the turn's direction.
    Tick(17);
    const float speed = rig->orientationSpeed.magnitude();
    EXPECT_NEAR(speed, 17 * 0.02f * 2.0f, 1e-3f);
    // A new goal the other way: the speed carries over and is braked, not reset.
    rig->SetCameraOrientation({0, 0, 0});
    Tick();
    EXPECT_NEAR(rig->orientationSpeed.magnitude(), speed - 0.04f, 1e-3f);
}

TEST_F(CameraTest, OutsideTheLimitsOnEveryAxisItLogsAndSteersToTheLimitsEvenWithoutAlign) {
    for (bool align : {true, false}) {
        auto profile = NewProfile();
        profile->align = align;
        profile->targetOrientation = {30, -45, 0};
        profile->minAngleX = -5;
        profile->maxAngleX = 5;
        profile->minAngleY = -5;
        profile->maxAngleY = 5;
        profile->minAngleZ = 1;
        profile->maxAngleZ = 2;
        // Pitch 60, yaw 90 and roll 0 all lie outside 25..35, 310..320 and 1..2.
        CameraController* rig = MakeRig(profile, {0, 0, -10}, {60, 90, 0});
        engine::LogCapture cap;
        Tick();
        EXPECT_EQ(cap.Count("90 / 320"), 1) << cap.Text();
        // The goal is the clamped (35, 320, 1), not the preferred (30, 315, 0): only the clamped
        // goal has a roll to turn to.
        EXPECT_LT(rig->orientationSpeed.x, 0.0f) << align;
        EXPECT_LT(rig->orientationSpeed.y, 0.0f) << align;  // 90 -> 320 the short way is down
        EXPECT_GT(rig->orientationSpeed.z, 0.0f) << align;
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

}  // namespace
}  // namespace cameratest
