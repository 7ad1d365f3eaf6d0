// Swapping profiles, returning to the first one, and tuning calls writing into the shared record.

#include "CameraTestSupport.h"

namespace cameratest {
namespace {

using engine::Transform;
using engine::Vector3;

// Checks which profile record a rig reads from and writes to. MakeRig assigns the profile while
// the object is still inactive, so it is in place when the rig wakes and becomes the one
// ResetProfile and Reset return to. The tuning calls write into the record of whichever profile is
// active at that moment, so the order of LoadProfile and tuning calls decides which record
// changes. Distances glide over the frames run by Tick, except after Reset.
TEST_F(CameraTest, ASwappedProfileIsReachedByGlidingFromThePresentValues) {
    auto near = NewProfile("camera/near.json");
    near->depth = 10;
    auto far = NewProfile("camera/far.json");
    far->depth = 30;
    far->smoothTimeDepth = 0.25f;
    CameraController* rig = MakeRig(near);
    Tick(100);
    ASSERT_NEAR(rig->smoothDepth, 10.0f, 1e-3f);

    // A section assigns the profile directly; the distance glides with the new smoothing time.
    rig->profile = far;
    Tick();
    // A snap would read 30 and an ignored swap 10, so these two bounds accept only the start of a
    // glide.
    EXPECT_GT(rig->smoothDepth, 10.0f);
    EXPECT_LT(rig->smoothDepth, 11.0f);
    Tick(100);
    EXPECT_NEAR(rig->smoothDepth, 30.0f, 1e-3f);

    // Back to the profile present on wake, gliding again.
    rig->ResetProfile();
    EXPECT_EQ(rig->profile, near);
    Tick();
    EXPECT_LT(rig->smoothDepth, 30.0f);
    EXPECT_GT(rig->smoothDepth, 29.0f);

    rig->LoadProfile(far);
    EXPECT_EQ(rig->profile, far);
    // No frame runs between loading the far profile and the check below, so the distance of 10
    // comes from Reset itself: it snaps, where ResetProfile only swaps the record and lets the
    // distance glide.
    rig->Reset();
    EXPECT_EQ(rig->profile, near);
    EXPECT_FLOAT_EQ(rig->smoothDepth, 10.0f);
}

TEST_F(CameraTest, WithoutAFirstProfileResettingKeepsTheActiveOne) {
    CameraController* rig = MakeRig({});
    auto later = NewProfile();
    rig->LoadProfile(later);
    // The rig woke without a profile, so there is none to return to, and the active one must not
    // be replaced by an empty handle.
    rig->ResetProfile();
    EXPECT_EQ(rig->profile, later);
    rig->Reset();
    EXPECT_EQ(rig->profile, later);
}

TEST_F(CameraTest, TuningWritesIntoTheSharedProfileAndLastsAcrossSwaps) {
    auto flight = NewProfile("camera/flight.json");
    auto gates = NewProfile("camera/gates.json");
    CameraController* rig = MakeRig(flight);
    // Another user of the same file holds the same record.
    engine::Asset<CameraProfile> sameFile = flight;

    rig->SetDepth(15, 0.3f);
    // The first flag ends up in autoRotationY and the second in autoRotationX.
    rig->AutoRotate(true, false, {2, 3});
    rig->SetCameraOrientation({10, 20, 0}, 4);
    rig->Track(MakeTarget({0, 0, 5}), 0.125f);
    rig->LoadProfile(gates);
    rig->SetDepth(40);
    // Sets the top turning speed to 0 in the gates record only; the flight record keeps its 4.
    rig->ReleaseCameraOrientation();
    rig->LoadProfile(flight);

    EXPECT_FLOAT_EQ(sameFile->depth, 15.0f);
    EXPECT_FLOAT_EQ(sameFile->smoothTimeDepth, 0.3f);
    EXPECT_TRUE(sameFile->autoRotationY);
    EXPECT_FALSE(sameFile->autoRotationX);
    EXPECT_EQ(sameFile->alignFactor, (engine::Vector2{2, 3}));
    EXPECT_EQ(sameFile->targetOrientation, (Vector3{10, 20, 0}));
    EXPECT_FLOAT_EQ(sameFile->speedToOrientation, 4.0f);
    EXPECT_FLOAT_EQ(sameFile->smoothTimeTarget, 0.125f);

    EXPECT_FLOAT_EQ(gates->depth, 40.0f);
    EXPECT_FLOAT_EQ(gates->smoothTimeDepth, 0.5f);  // kept
    EXPECT_FLOAT_EQ(gates->speedToOrientation, 0.0f);
    EXPECT_FLOAT_EQ(gates->smoothTimeTarget, 0.5f);  // untouched by the earlier Track
}

TEST_F(CameraTest, TheCameraDirectionIsTakenAroundTheParentsUp) {
    auto profile = NewProfile();
    engine::GameObject* parent = engine::GameObject::Create("Rig parent");
    // A roll of 90 degrees turns the parent's up to (-1, 0, 0). Around that axis the view's up
    // differs by 90 degrees from the one around world up, well over the 45 checked at the end.
    parent->transform()->eulerAngles({0, 0, 90});
    CameraController* rig = MakeRig(profile);
    const Vector3 direction{1, 0, 1};

    rig->SetCameraDirection(direction, 3);
    EXPECT_LT(
        TurnBetween(profile->targetOrientation, engine::Quaternion::LookRotation(direction).eulerAngles()),
        1e-3f);
    EXPECT_FLOAT_EQ(profile->speedToOrientation, 3.0f);

    rig->transform()->SetParent(parent->transform());
    // Leaving out the speed keeps the 3 set by the earlier call.
    rig->SetCameraDirection(direction);
    const engine::Quaternion expected =
        engine::Quaternion::LookRotation(direction, parent->transform()->up());
    EXPECT_LT(TurnBetween(profile->targetOrientation, expected.eulerAngles()), 1e-3f);
    // The roll follows the parent's up, so it differs from the one around world up.
    EXPECT_GT(
        TurnBetween(profile->targetOrientation, engine::Quaternion::LookRotation(direction).eulerAngles()),
        45.0f);
    EXPECT_FLOAT_EQ(profile->speedToOrientation, 3.0f);
}

TEST_F(CameraTest, TuningWithoutAProfileDoesNothing) {
    CameraController* rig = MakeRig({});
    rig->SetDepth(1, 1);
    rig->AutoRotate(true, true);
    rig->SetCameraDirection({1, 0, 0}, 1);
    rig->ReleaseCameraOrientation();
    Transform* target = MakeTarget({1, 2, 3});
    // The target is still registered without a profile; only the smoothing time has no record to
    // go to.
    rig->Track(target, 0.1f);
    ASSERT_EQ(rig->targets.size(), 1u);
    EXPECT_EQ(rig->targets[0].get(), target);
    EXPECT_TRUE(rig->positions.empty());
    EXPECT_FALSE(rig->profile);
}

}  // namespace
}  // namespace cameratest
