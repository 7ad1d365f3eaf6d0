// The rig's per-frame update: tracking, prediction, distance, pose, the order of its steps and
// its place at the end of the frame.

#include "CameraTestSupport.h"

#include <vector>

namespace cameratest {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

/// Moves its object by a fixed velocity every Update.
class Mover : public engine::GameBehaviour {
public:
    Vector3 velocity;
    float bobAmplitude = 0;  // vertical sine on top, world units
    // x and z add up from frame to frame, but the height is set outright. The starting height and
    // velocity.y therefore have no effect, and with no amplitude the object stays at y 0.
    void Update() override {
        Transform* t = transform();
        Vector3 p = t->position() + velocity * engine::Time::deltaTime;
        p.y = bobAmplitude * std::sin(engine::Time::time * engine::Mathf::PI);
        t->position(p);
    }
};

/// Teleports its object in LateUpdate or in the late phase just before the rig.
class LateTeleporter : public engine::GameBehaviour {
public:
    bool inLatePhase = false;
    Vector3 to;
    // Both callbacks run, and the flag lets exactly one of them move the object, so a test knows
    // in which phase the move happened.
    void LateUpdate() override {
        if (!inLatePhase) transform()->position(to);
    }
    void LatePhase() override {
        if (inLatePhase) transform()->position(to);
    }
    // One below the rig's own order puts this callback directly ahead of the rig, the latest point
    // at which a move can still be seen in the same frame.
    int LatePhaseOrder() const override { return CameraController::kLatePhaseOrder - 1; }
};

// Without a profile the whole update is held back, not just the pose: the smoothed target position
// stays at zero and the shake timer does not run down.
TEST_F(CameraTest, WithoutAProfileTheCameraDoesNotMove) {
    CameraController* rig = MakeRig({}, {1, 2, 3}, {10, 20, 0});
    Transform* target = MakeTarget({5, 5, 30});
    rig->Track(target);
    // The first argument is the shake's duration, which the timer starts from. The 20 frames below
    // last 0.4 s, so a running timer would no longer read 1.
    rig->Shake(1, 0.5f, 60, 0.01f);
    const engine::Quaternion rotation = rig->transform()->rotation();
    Tick(20);
    EXPECT_EQ(rig->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(rig->transform()->rotation(), rotation);
    EXPECT_EQ(rig->smoothPosTargets, Vector3::zero);
    EXPECT_FLOAT_EQ(rig->timerVibrations, 1.0f);
}

struct RestCase {
    const char* what;
    Vector3 positionOffset, selfPositionOffset;
};

// On wake the rig works out which point it is looking at by undoing its own placement: forward by
// the depth, then minus both offsets. Placing the camera from that point again gives the starting
// pose, so an untracked rig does not drift.
TEST_F(CameraTest, AtItsPreferredOrientationAnIdleRigHoldsItsPoseOnWake) {
    const RestCase cases[] = {
        {"no offsets", {0, 0, 0}, {0, 0, 0}},
        {"world and own offsets", {1, 2, 3}, {0, 1.5f, -2}},
    };
    for (const RestCase& c : cases) {
        // Depth and offsets have to be set before MakeRig, because the looked-at point is derived
        // from them on wake.
        auto profile = NewProfile();
        profile->depth = 20;
        profile->positionOffset = c.positionOffset;
        profile->selfPositionOffset = c.selfPositionOffset;
        CameraController* rig = MakeRig(profile, {4, 5, -6}, {30, 315, 0});
        // The own offset is turned by the rig's rotation before it is taken off, while the world
        // offset is taken off as it is.
        const Vector3 lookedAt = Vector3{4, 5, -6} + rig->transform()->forward() * 20 - c.positionOffset -
                                 rig->transform()->rotation() * c.selfPositionOffset;
        EXPECT_LT(MaxDiff(rig->lastKnownPosition, lookedAt), 1e-4f) << c.what;
        Tick(50);
        EXPECT_LT(MaxDiff(rig->transform()->position(), {4, 5, -6}), 1e-3f)
            << c.what << ": " << rig->transform()->position();
        EXPECT_LT(TurnBetween(rig->transform()->eulerAngles(), {30, 315, 0}), 0.01f) << c.what;
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

// The ways a rig can be left with nothing to track; the number printed on a failure is the
// position in this list.
enum class Lose { TrackNone, ResetTargets, DestroyTarget };

// After the loss the last centre stays the goal, so neither the look point nor the camera may move
// on.
TEST_F(CameraTest, LosingTheTargetFreezesTheLookPointAtTheLastCentreSeen) {
    for (Lose lose : {Lose::TrackNone, Lose::ResetTargets, Lose::DestroyTarget}) {
        auto profile = NewProfile();
        profile->depth = 20;
        CameraController* rig = MakeRig(profile);
        Transform* target = MakeTarget({0, 0, 20});
        rig->Track(target);
        // Four seconds let the smoothing finish, so any later movement can only come from the
        // loss.
        Tick(200);
        ASSERT_LT(MaxDiff(rig->lookPoint, {0, 0, 20}), 1e-3f);
        // The cast selects the overload for a single transform, since Track also takes points and
        // lists.
        if (lose == Lose::TrackNone) rig->Track(static_cast<Transform*>(nullptr));
        if (lose == Lose::ResetTargets) rig->ResetTargets();
        if (lose == Lose::DestroyTarget) engine::Object::Destroy(target->gameObject());
        // One frame passes before the old target is moved, so the last centre seen is still (0, 0,
        // 20).
        Tick();
        // A rig that still held the old target would follow this move. A destroyed target must not
        // be touched through its pointer.
        if (lose != Lose::DestroyTarget) target->position({30, 10, 60});
        const Vector3 cameraAt = rig->transform()->position();
        Tick(100);
        EXPECT_LT(MaxDiff(rig->lookPoint, {0, 0, 20}), 1e-3f) << static_cast<int>(lose);
        EXPECT_LT(MaxDiff(rig->lastKnownPosition, {0, 0, 20}), 1e-5f) << static_cast<int>(lose);
        EXPECT_LT(MaxDiff(rig->transform()->position(), cameraAt), 1e-3f) << static_cast<int>(lose);
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

// Speed is the change of the centre since the last frame, which means something only while the
// tracked set stays the same. Otherwise a switch from one target to another would read as a huge
// speed and throw the camera ahead.
TEST_F(CameraTest, ANewTrackedSetStartsWithoutSpeedButAMovingTargetLeads) {
    struct Case {
        const char* what;
        int change;  // 0: switch target, 1: teleport the same target, 2: same target in a new list,
                     // 3: switch to points, 4: the same points again, moved
        bool expectLead;
    };
    const Case cases[] = {
        {"switch to another target", 0, false},
        {"the same target jumps", 1, true},
        {"the same target, moved, in a new list", 2, true},
        {"switch from a target to points", 3, false},
        {"points replaced by other points", 4, false},
    };
    const Vector3 a{0, 0, 20}, b{4, 2, 30};
    for (const Case& c : cases) {
        auto profile = NewProfile();
        profile->predictFactor = {1, 1, 1};
        // Almost no smoothing, so the lead reaches its full value within the single frame that
        // follows the change.
        profile->smoothTimePredict = 0.0001f;
        CameraController* rig = MakeRig(profile);
        Transform* ta = MakeTarget(a, "A");
        Transform* tb = MakeTarget(b, "B");
        // Only the last case starts from a point; the others start from target A at the same
        // place.
        if (c.change == 4)
            rig->Track(a);
        else
            rig->Track(ta);
        Tick(50);
        // Guards the comparison below: the lead must be exactly zero before the change, or it
        // would not show what the change did.
        ASSERT_EQ(rig->posPredictMove, Vector3::zero) << c.what;
        switch (c.change) {
            case 0:
                rig->Track(tb);
                break;
            case 1:
                ta->position(b);
                break;
            case 2:
                ta->position(b);
                // The list is a new object with the same target in it, so the sets have to be
                // compared by content for the speed to survive.
                rig->Track(std::vector<Ref<Transform>>{ta});
                break;
            case 3:
                rig->Track(b);
                break;
            case 4:
                rig->Track(b);
                break;
        }
        Tick();
        // One frame is 0.02 s, so the move of (4, 2, 10) reads as (200, 100, 500) units a second,
        // and the predict factor of 1 passes it on unscaled.
        const Vector3 lead = (b - a) / 0.02f;
        if (c.expectLead) {
            EXPECT_LT(MaxDiff(rig->posPredictMove, lead), 1e-2f) << c.what << ": " << rig->posPredictMove;
        } else {
            EXPECT_EQ(rig->posPredictMove, Vector3::zero) << c.what << ": " << rig->posPredictMove;
        }
        // The raw centre jumps to the new place at once in every case; only the lead differs.
        EXPECT_EQ(rig->posTargets, b) << c.what;
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(ta->gameObject());
        engine::Object::DestroyImmediate(tb->gameObject());
    }
}

TEST_F(CameraTest, PointsCloserThanATenThousandthOfAUnitAreTheSameSet) {
    struct Case {
        float nudge;
        bool sameSet;
    };
    // Points match when their squared distance is below 1e-10.
    const Case cases[] = {{5e-6f, true}, {2e-5f, false}};
    // The two nudges lie on either side of a distance of 1e-5. Floats near 30 are about 1.9e-6
    // apart, so 5e-6 lands as about 5.7e-6, squared 3.3e-11, and 2e-5 as about 1.9e-5, squared
    // 3.6e-10.
    for (const Case& c : cases) {
        auto profile = NewProfile();
        profile->predictFactor = {0, 0, 1};
        CameraController* rig = MakeRig(profile);
        rig->Track(std::vector<Vector3>{{0, 0, 20}, {0, 0, 30}});
        Tick(10);
        // Only the second point moves. One point outside the tolerance is enough to make a new
        // set.
        rig->Track(std::vector<Vector3>{{0, 0, 20}, {0, 0, 30 + c.nudge}});
        Tick();
        // An assertion, because the optional is dereferenced below.
        ASSERT_TRUE(rig->previousPositions.has_value());
        // The same set keeps its stored copy and reads the move as speed; a new one is copied
        // and starts without speed.
        EXPECT_EQ((*rig->previousPositions)[1].z == 30.0f, c.sameSet) << c.nudge;
        EXPECT_EQ(rig->posPredictMove.z > 0.0f, c.sameSet) << c.nudge;
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

// Speed divides by the frame's time, so a frame of zero length needs its own path; a NaN in the
// pose would stay there through the smoothing of later frames.
TEST_F(CameraTest, AFrameWithoutTimeHasNoSpeed) {
    auto profile = NewProfile();
    profile->predictFactor = {1, 1, 1};
    CameraController* rig = MakeRig(profile);
    Transform* target = MakeTarget({0, 0, 20});
    rig->Track(target);
    Tick(50);
    target->position({0, 0, 25});
    // Taken after the target has moved but before the frame, so it is the value that the frame
    // must leave alone.
    const Vector3 lookPoint = rig->lookPoint;
    // Calls the engine directly to pass a frame length of zero.
    engine.Tick(0.0f);
    ASSERT_EQ(engine::Time::deltaTime, 0.0f);
    EXPECT_EQ(rig->posPredictMove, Vector3::zero);
    EXPECT_EQ(rig->lookPoint, lookPoint);
    const Vector3 p = rig->transform()->position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << p;
    // The jump happened during the frame without time; the next frame sees no motion either.
    Tick();
    EXPECT_EQ(rig->posPredictMove, Vector3::zero);
}

// The goal distance is depth + diagonal * sizeFactorDepth = 20 + 10 * 0.5 = 25. The diagonal comes
// from the box sides 6, 0 and 8.
TEST_F(CameraTest, TheDistanceGrowsWithTheSizeOfTheTrackedSet) {
    auto profile = NewProfile();
    profile->depth = 20;
    profile->sizeFactorDepth = 0.5f;
    CameraController* rig = MakeRig(profile);
    Transform* t1 = MakeTarget({-3, 0, 20});
    // Targets and points together make one box: (-3, 0, 20) .. (3, 0, 28), diagonal 10.
    rig->targets = {t1};
    rig->positions = {{3, 0, 28}};
    Tick(300);
    EXPECT_NEAR(rig->smoothDepth, 25.0f, 1e-3f);
    EXPECT_LT(MaxDiff(rig->lookPoint, {0, 0, 24}), 1e-3f);
    EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), {0, 0, 24}), 25.0f, 1e-3f);
}

// Position follows from the look point, the rotation and the distance of the same frame. If the
// position were smoothed on its own, it would lag behind the turn and the look point would slide
// off the centre of the view.
TEST_F(CameraTest, EachFrameTheCameraLooksStraightAtTheLookPointWhileItTurns) {
    auto profile = NewProfile();
    profile->depth = 15;
    // The rig starts 40 degrees of pitch and 80 of yaw away from this orientation, enough for the
    // turn to outlast the 60 frames. The final check depends on that.
    profile->targetOrientation = {10, 20, 0};
    CameraController* rig = MakeRig(profile, {0, 0, -10}, {50, 300, 0});
    Transform* target = MakeTarget({0, 0, 0});
    target->gameObject()->AddComponent<Mover>()->velocity = {0, 0, 12};
    rig->Track(target);
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        const Vector3 toLookPoint = rig->lookPoint - rig->transform()->position();
        EXPECT_LT(AngleBetween(rig->transform()->forward(), toLookPoint), 0.01f) << frame;
        // The distance is compared with the smoothed depth and not with the profile's, so it has
        // to hold while the depth is still changing too.
        EXPECT_NEAR(toLookPoint.magnitude(), rig->smoothDepth, 1e-3f) << frame;
    }
    // It was still turning all along.
    EXPECT_GT(TurnBetween(rig->transform()->eulerAngles(), {10, 20, 0}), 1.0f);
}

// The automatic rotation has to aim from the place the camera would have without offset or shake.
// Aiming from the shifted place would turn the rig: the own offset (4, 3, 0) is 5 units across the
// view at a depth of 20, about 14 degrees.
TEST_F(CameraTest, TheAimIgnoresThePositionOffsetAndTheShake) {
    struct Case {
        const char* what;
        Vector3 offset, selfOffset;
        bool shake;
    };
    const Case cases[] = {
        {"no offset", {0, 0, 0}, {0, 0, 0}, false},
        {"world offset", {6, 0, 0}, {0, 0, 0}, false},
        {"own offset", {0, 0, 0}, {4, 3, 0}, false},
        {"shaking", {0, 0, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        auto profile = NewProfile();
        profile->depth = 20;
        // With the alignment off, the automatic rotation on both axes is what could turn the rig.
        profile->align = false;
        profile->autoRotationX = true;
        profile->autoRotationY = true;
        profile->positionOffset = c.offset;
        profile->selfPositionOffset = c.selfOffset;
        CameraController* rig = MakeRig(profile, {0, 0, 0}, {30, 315, 0});
        // The target is put exactly where the rig already looks, so the right turn is none at all
        // and any turn found comes from the offset or the shake.
        Transform* target = MakeTarget(rig->lastKnownPosition);
        rig->Track(target);
        if (c.shake) rig->Shake(1, 0.5f, 30, 0.01f);
        Tick(50);
        EXPECT_LT(TurnBetween(rig->transform()->eulerAngles(), {30, 315, 0}), 0.01f)
            << c.what << ": " << rig->transform()->eulerAngles();
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(target->gameObject());
    }
}

TEST_F(CameraTest, AFollowedTargetIsReachedWithTheLeadAndTrailedWithout) {
    struct Case {
        float predictZ;
        float expectedLag;  // how far the look point trails the target along z
    };
    // A critically damped follow of a steady 12 u/s trails by about speed × smoothing time (6;
    // 5.89 in 0.02 s frames); a lead of the same time makes up for it.
    const Case cases[] = {{0.0f, 6.0f}, {0.5f, 0.0f}};
    for (const Case& c : cases) {
        auto profile = NewProfile();
        profile->depth = 20;
        profile->smoothTimeTarget = 0.5f;
        profile->smoothTimePredict = 0.2f;
        // The lead is speed times this factor, 12 * 0.5 = 6 units, set against a trail of 5.89.
        // The look point ends up about 0.11 ahead, inside the tolerance of 0.15.
        profile->predictFactor = {0, 0, c.predictZ};
        CameraController* rig = MakeRig(profile);
        Transform* target = MakeTarget({0, 0, 0});
        target->gameObject()->AddComponent<Mover>()->velocity = {0, 0, 12};
        rig->Track(target);
        // Ten seconds, so that the start from rest has faded and only the steady trail is left.
        Tick(500);
        const Vector3 at = target->position();
        EXPECT_NEAR(at.z - rig->lookPoint.z, c.expectedLag, 0.15f) << c.predictZ;
        EXPECT_NEAR(rig->lookPoint.x, 0.0f, 1e-3f);
        // The camera keeps its distance behind the look point and travels with the target.
        EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), rig->lookPoint), 20.0f, 1e-3f);
        const Vector3 before = rig->transform()->position();
        Tick();
        // Moving at the target's own 12 * 0.02 = 0.24 units a frame shows that the trail neither
        // grows nor shrinks.
        EXPECT_NEAR(rig->transform()->position().z - before.z, 12 * 0.02f, 1e-3f);
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(target->gameObject());
    }
}

// The rig has to run after LateUpdate and after earlier late-phase callbacks. If it ran sooner, it
// would frame where the target was and trail by a frame.
TEST_F(CameraTest, TheRigSeesTheLastMoveOfTheFrame) {
    for (bool inLatePhase : {false, true}) {
        auto profile = NewProfile();
        CameraController* rig = MakeRig(profile);
        Transform* target = MakeTarget({0, 0, 0});
        auto* teleporter = target->gameObject()->AddComponent<LateTeleporter>();
        teleporter->inLatePhase = inLatePhase;
        teleporter->to = {1, 2, 3};
        rig->Track(target);
        // A single frame is essential: with a second one, a rig that ran too early would also have
        // picked up the new position.
        Tick();
        EXPECT_EQ(rig->posTargets, (Vector3{1, 2, 3})) << inLatePhase;
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(target->gameObject());
    }
}

// The same smoothed number is written to the field of view and to the orthographic size, whichever
// projection is in use.
TEST_F(CameraTest, TheFieldOfViewGlidesToTheProfileOnBothProjections) {
    auto profile = NewProfile();
    profile->fieldOfView = 40;
    profile->smoothTimeFOV = 0.25f;
    CameraController* rig = MakeRig(profile);
    auto* camera = rig->GetComponent<engine::Camera>();
    ASSERT_EQ(rig->controlledCamera.get(), camera);
    EXPECT_FLOAT_EQ(rig->smoothFOV, 60.0f);  // the camera's own on wake
    Tick();
    // After one frame the value must have left 60 without coming near 40, which rules out both a
    // stuck value and a snap to the goal.
    EXPECT_LT(camera->fieldOfView(), 60.0f);
    EXPECT_GT(camera->fieldOfView(), 55.0f);
    Tick(100);
    EXPECT_NEAR(camera->fieldOfView(), 40.0f, 1e-3f);
    EXPECT_NEAR(camera->orthographicSize(), 40.0f, 1e-3f);
}

}  // namespace
}  // namespace cameratest
