/*
 * Checks two behaviours that drive an object's rotation frame by frame: one adds a speed in
 * degrees per second to its Euler angles, the other holds fixed world angles. Each test builds its
 * objects through the fixture, sets the component's public fields, runs frames with Tick and
 * compares the resulting world rotation. Rotations are compared rather than angles, because one
 * rotation can be written as several Euler triples.
 */
#include "BehavioursTestSupport.h"

#include "game/behaviours/ConstantEulerAngles.h"
#include "game/behaviours/ConstantRotation.h"

namespace behaviourstest {
namespace {

class ConstantRotationTest : public BehavioursTest {};

struct TurnCase {
    const char* name;
    Vector3 speed;
    // Chooses which angles the speed is added to. The difference shows only when the parent is
    // turned, so the two tilted-parent cases share every input but this one.
    bool worldSpace;
    Vector3 parentAngles;
    Vector3 startAngles;  // local
    float seconds;
    /// The expected world rotation, as parent × Euler(local angles) or Euler(world angles).
    Quaternion expected;
};

class ConstantRotationTurnTest : public ConstantRotationTest,
                                 public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ConstantRotationTurnTest, AddsSpeedTimesFrameTimeToTheChosenEulerAngles) {
    const TurnCase c = GetParam();
    engine::GameObject* parent = MakeObject("Parent");
    parent->transform()->eulerAngles(c.parentAngles);
    engine::GameObject* go = MakeChild(parent, "Spinner");
    go->transform()->localEulerAngles(c.startAngles);
    auto* spin = go->AddComponent<ConstantRotation>();
    spin->Speed = c.speed;
    spin->UseWorldSpace = c.worldSpace;
    // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient just under a
    // whole number does not lose a frame. One second gives 50 frames, and a speed of 90 then adds
    // 1.8 degrees in each.
    Tick(static_cast<int>(c.seconds / 0.02f + 0.5f), 0.02f);
    EXPECT_ROT_NEAR(go->transform()->rotation(), c.expected);
}

// The same tilt as the parent's {30, 0, 0}. It stands on the left of the product because a child's
// world rotation is parent × local.
const Quaternion kTilt = Quaternion::Euler(30, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    ConstantRotation, ConstantRotationTurnTest,
    ::testing::Values(
        TurnCase{"LocalYaw", {0, 90, 0}, false, {0, 0, 0}, {0, 0, 0}, 1, Quaternion::Euler(0, 90, 0)},
        // Past 90 on x the angles read back in another form; the turn must carry on regardless.
        TurnCase{"LocalPitchPastTheVertical",
                 {90, 0, 0},
                 false,
                 {0, 0, 0},
                 {0, 0, 0},
                 2,
                 Quaternion::Euler(180, 0, 0)},
        TurnCase{"LocalPitchFromAnAngle",
                 {-45, 0, 0},
                 false,
                 {0, 0, 0},
                 {0, 20, 0},
                 4,
                 Quaternion::Euler(-180, 20, 0)},
        TurnCase{"LocalUnderATiltedParent",
                 {0, 90, 0},
                 false,
                 {30, 0, 0},
                 {0, 0, 0},
                 1,
                 kTilt* Quaternion::Euler(0, 90, 0)},
        TurnCase{"WorldUnderATiltedParent",
                 {0, 90, 0},
                 true,
                 {30, 0, 0},
                 {0, 0, 0},
                 1,
                 Quaternion::Euler(30, 90, 0)},
        TurnCase{"AllAxes", {10, 20, 30}, false, {0, 0, 0}, {0, 0, 0}, 3, Quaternion::Euler(30, 60, 90)}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(ConstantRotationTest, SynchronousObjectsTurnInStepWhateverTheirStart) {
    engine::GameObject* early = MakeObject("Early");
    early->transform()->eulerAngles({0, 70, 0});
    auto* a = early->AddComponent<ConstantRotation>();
    a->Speed = {0, 40, 0};
    a->Synchrone = true;
    Tick(13, 0.02f);

    engine::GameObject* late = MakeObject("Late");
    late->transform()->eulerAngles({0, 200, 0});
    auto* b = late->AddComponent<ConstantRotation>();
    b->Speed = {0, 40, 0};
    b->Synchrone = true;
    b->UseWorldSpace = true;
    Tick(20, 0.02f);

    // The expected angle comes from the shared clock alone, so neither the start angles nor the 13
    // frames between the two creations may matter. Adding up their own frames would give 70 + 33 ×
    // 0.8 = 96.4 degrees for one and 200 + 20 × 0.8 = 216 for the other.
    const Quaternion expected = Quaternion::Euler(0, 40 * engine::Time::time, 0);
    EXPECT_ROT_NEAR(early->transform()->rotation(), expected);
    EXPECT_ROT_NEAR(late->transform()->rotation(), expected);
}

TEST_F(ConstantRotationTest, ATurnFromElsewhereIsTakenIntoAccount) {
    engine::GameObject* go = MakeObject("Spinner");
    auto* spin = go->AddComponent<ConstantRotation>();
    spin->Speed = {0, 0, 50};
    Tick(10, 0.02f);  // 10 degrees about z
    // Turns the object between two runs of frames. A component that kept its own running angle
    // from the start would overwrite this quarter turn on the next frame.
    go->transform()->Rotate({0, 90, 0}, engine::Space::World);
    Tick(10, 0.02f);
    // z is turned first of the Euler axes, so turning it is a turn about the object's own z.
    EXPECT_ROT_NEAR(go->transform()->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 20));
}

class ConstantEulerAnglesTest : public BehavioursTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(ConstantEulerAnglesTest, KeepsTheWorldAnglesUnderATurningParent) {
    const Vector3 angles = GetParam();
    engine::GameObject* parent = MakeObject("Parent");
    engine::GameObject* go = MakeChild(parent, "Upright", {0, 1, 0});
    go->transform()->localEulerAngles({5, 5, 5});
    go->AddComponent<ConstantEulerAngles>()->eulerAngles = angles;
    for (int frame = 0; frame < 20; ++frame) {
        // The parent turns before the frame runs, so the child has been carried off its angles and
        // the component must correct it within that same Tick.
        parent->transform()->Rotate({7, 11, 13});
        Tick(1, 0.02f);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_ROT_NEAR(go->transform()->rotation(), Quaternion::Euler(angles));
    }
}

INSTANTIATE_TEST_SUITE_P(ConstantEulerAngles, ConstantEulerAnglesTest,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(10, 20, 30), Vector3(90, 0, 45),
                                           Vector3(-30, 270, 0)));

}  // namespace
}  // namespace behaviourstest
