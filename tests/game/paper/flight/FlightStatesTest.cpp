/*
 * Checks how the flight controller changes state, what entering a state resets, and where its
 * tuning values come from. The state tests put a head in the scene, push it with finger input and
 * Step or by calling entries such as Climb and Fall directly, then read back flightState,
 * targetAngle, tiltSpeed and the planer. Control switches in MyAB are read while frames run, so
 * they are set before the frame that depends on them. The big-cut test flies the head through
 * trigger boxes instead of setting the flag by hand. The tuning tests compare lists of fields with
 * tables that must keep the same order.
 */
#include "FlightTestSupport.h"

#include "engine/assets/Prefab.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace flighttest {
namespace {

class FlightStatesTest : public FlightTest {};

// Each frame: a held finger climbs (tilts with the easier controls) once playing; a released one
// falls, steers in a big-cut zone, and leaves tumbling alone.
TEST_F(FlightStatesTest, TheFingerPicksTheStateEachFrame) {
    // A row brackets one frame: from is the state before it, to and planerOn are what must hold
    // after it. The second row stays FALLING with the planer still on, because staying in a state
    // runs no entry that would switch it off.
    const struct {
        const char* name;
        bool held, easier, playing, bigCut;
        FlightState from, to;
        bool planerOn;
    } rows[] = {
        {"held climbs", true, false, true, false, FlightState::FALLING, FlightState::CLIMBING, true},
        {"held before release keeps falling, planer untouched", true, false, false, false,
         FlightState::FALLING, FlightState::FALLING, true},
        {"held tilts with easier controls", true, true, true, false, FlightState::FALLING,
         FlightState::TILTING, true},
        {"held in a zone still climbs", true, false, true, true, FlightState::FALLING, FlightState::CLIMBING,
         true},
        {"released falls", false, false, true, false, FlightState::CLIMBING, FlightState::FALLING, false},
        {"released tilt falls", false, true, true, false, FlightState::TILTING, FlightState::FALLING, false},
        {"released in a zone big-cuts", false, false, true, true, FlightState::CLIMBING,
         FlightState::BIGCUTTING, true},
        {"released tumbling stays", false, false, true, false, FlightState::TUMBLING, FlightState::TUMBLING,
         false},
        {"released tumbling in a zone stays", false, false, true, true, FlightState::TUMBLING,
         FlightState::TUMBLING, false},
    };
    // The rows flip EasierControls_iOS, so the profile has to be iOS for that switch to count.
    UseProfile(engine::DeviceProfile::iOS);
    MakeInput();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MyAB::EasierControls_iOS = row.easier;
        MakeHead({0, 10, 0}, Quaternion::identity, {0, 0, 3}, true);
        flight->isPlaying = true;
        // Reaches the start state through the controller's own transitions instead of assigning
        // flightState, so side effects such as the planer going on or off are in place before the
        // measured frame. Climbing and tilting share the same held finger and differ only in the
        // easier-controls switch, which is forced here whatever the row asks for. This setup needs
        // isPlaying to be true, since a held finger does nothing before play.
        switch (row.from) {
            case FlightState::CLIMBING:
                Hold();
                MyAB::EasierControls_iOS = false;
                Step();
                break;
            case FlightState::TILTING:
                Hold();
                MyAB::EasierControls_iOS = true;
                Step();
                break;
            case FlightState::TUMBLING:
                flight->Tumble();
                break;
            default:
                break;
        }
        ASSERT_EQ(flight->flightState, row.from);
        // The setup may have forced the switch the other way: "released tilt falls" needs it on,
        // while a climbing start turns it off. The row's own conditions go in only after the start
        // state is confirmed.
        MyAB::EasierControls_iOS = row.easier;
        flight->isPlaying = row.playing;
        flight->isBigCut = row.bigCut;
        if (row.held)
            Hold();
        else
            Release();
        Step();
        EXPECT_EQ(flight->flightState, row.to);
        EXPECT_EQ(planer->enabled(), row.planerOn);
        // The input outlives the head, so a finger left down would carry over into the next row's
        // setup.
        Release();
        engine::Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(FlightStatesTest, EntriesSetTheirStartValues) {
    MakeHead(Vector3::zero, Quaternion::AngleAxis(-20, Vector3::right), Vector3::zero, true);
    // Differs from the default of 50, so the later checks for 35 prove that the entries read the
    // tuning and not a constant.
    flight->tuning.tiltSpeedMin = 35;

    flight->Climb();  // not playing yet
    EXPECT_EQ(flight->flightState, FlightState::FALLING);

    flight->Play();
    flight->Climb();
    EXPECT_EQ(flight->flightState, FlightState::CLIMBING);
    // A climb starts from the head's present pitch, here 20° nose up, so the target does not jump.
    // With the nose already above the horizon there is nothing to go straight for, hence
    // goStraight is false.
    EXPECT_NEAR(flight->targetAngle, -20.0f, 1e-3f);
    EXPECT_FALSE(flight->goStraight);
    EXPECT_EQ(flight->tiltSpeed, 35.0f);
    EXPECT_TRUE(planer->enabled());

    // A second Climb while climbing changes nothing.
    flight->targetAngle = -44;
    // Marker values: a repeated entry would put back −20 and 35.
    flight->tiltSpeed = 90;
    flight->Climb();
    EXPECT_EQ(flight->targetAngle, -44.0f);
    EXPECT_EQ(flight->tiltSpeed, 90.0f);

    flight->Tilt();
    EXPECT_EQ(flight->flightState, FlightState::TILTING);
    // Unlike a climb, a tilt starts level, ignoring both the −44 left in targetAngle and the
    // head's −20 pitch.
    EXPECT_EQ(flight->targetAngle, 0.0f);

    // Raised away from 35 again, so that the reset made by Tumble is visible; the same is done
    // before Fall.
    flight->tiltSpeed = 90;
    flight->Tumble();
    EXPECT_EQ(flight->flightState, FlightState::TUMBLING);
    EXPECT_EQ(flight->tiltSpeed, 35.0f);
    EXPECT_FALSE(planer->enabled());

    flight->BigCut();
    EXPECT_EQ(flight->flightState, FlightState::BIGCUTTING);

    flight->tiltSpeed = 90;
    flight->Fall();
    EXPECT_EQ(flight->flightState, FlightState::FALLING);
    EXPECT_EQ(flight->tiltSpeed, 35.0f);
    EXPECT_FALSE(planer->enabled());
}

TEST_F(FlightStatesTest, StopFallsAndEndsPlayOnlyWhilePlaying) {
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero, true);
    // Tumble works without play and gives a state other than FALLING, so a Stop that wrongly acted
    // would show.
    flight->Tumble();
    flight->Stop();  // not playing: nothing
    EXPECT_EQ(flight->flightState, FlightState::TUMBLING);

    flight->Play();
    EXPECT_TRUE(flight->isPlaying);
    flight->Stop();
    EXPECT_EQ(flight->flightState, FlightState::FALLING);
    EXPECT_FALSE(flight->isPlaying);
}

TEST_F(FlightStatesTest, ResetParametersRestoresTheStartTuning) {
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero);
    float* tuned[] = {&flight->tuning.tiltSpeedMin,  &flight->tuning.tiltSpeedMax,
                      &flight->tuning.tiltAcc,       &flight->tuning.climbAngle,
                      &flight->tuning.climbVelocity, &flight->tuning.climbtrust,
                      &flight->tuning.maxVelocity,   &flight->tuning.gravityModifier};
    // Same order as the pointers above: tiltSpeedMin is 50, tiltSpeedMax 100, and so on to
    // gravityModifier at 0.5.
    const float defaults[] = {50, 100, 50, 45, 6, 12, 12, 0.5f};
    for (float* value : tuned)
        *value = 777;
    flight->P = 5;  // not one of the eight
    flight->ResetParameters();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(*tuned[i], defaults[i]) << i;
    EXPECT_EQ(flight->P, 5.0f);
}

TEST_F(FlightStatesTest, NewControlsRetuneOnStartAndBecomeTheStartValues) {
    UseProfile(engine::DeviceProfile::iOS);
    // Has to be set before MakeHead, because the retuning happens as the head starts.
    MyAB::NewControls_iOS = true;
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero);
    EXPECT_EQ(flight->tuning.gravityModifier, 0.8f);
    EXPECT_EQ(flight->tuning.tiltSpeedMin, 40.0f);
    EXPECT_EQ(flight->tuning.tiltSpeedMax, 200.0f);
    EXPECT_EQ(flight->tuning.tiltAcc, 300.0f);
    EXPECT_EQ(flight->tuning.climbAngle, 55.0f);
    EXPECT_EQ(flight->tuning.climbVelocity, 6.0f);
    // Coming back to 55 and not to the untouched default of 45 shows that the start values are
    // captured after the retuning.
    flight->tuning.climbAngle = 20;  // as burning does
    flight->ResetParameters();
    EXPECT_EQ(flight->tuning.climbAngle, 55.0f);
    EXPECT_EQ(flight->initTuning.gravityModifier, 0.8f);
}

TEST_F(FlightStatesTest, StartFindsTheBodyAndPlanerAndFallsFromAnyOtherState) {
    engine::GameObject* go = engine::GameObject::Create("Head");
    go->AddComponent<engine::SphereCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    auto* headPlaner = go->AddComponent<Planer>();
    auto* controller = go->AddComponent<FlightController>();
    // Fall has to be a real change of state here to switch the planer off; starting from the
    // default FALLING would leave it on.
    controller->flightState = FlightState::CLIMBING;
    // The body is looked up in the first frame, so it is still null right after the component is
    // added.
    EXPECT_EQ(controller->rb(), nullptr);
    Step();
    EXPECT_EQ(controller->rb(), rb);
    EXPECT_EQ(controller->planer.get(), headPlaner);
    EXPECT_EQ(controller->flightState, FlightState::FALLING);
    EXPECT_FALSE(headPlaner->enabled());
}

// A trigger tagged "BigCutLine" sets isBigCut while the head is inside it and hands over the
// zone's target; other triggers are ignored. Released inside, the head steers at the target.
TEST_F(FlightStatesTest, BigCutZoneSteersTheReleasedHeadAtItsTarget) {
    engine::GameObject* aim = engine::GameObject::Create("Aim");
    aim->transform()->position({0, 8, 10});
    FlightController::bigCutTargetOf = [aim](engine::GameObject* zone) {
        return zone->name() == "Zone" ? aim->transform() : nullptr;
    };
    // The boxes are 2 deep in z, so the decoy at z 2 spans 1 to 3 and the zone at z 6 spans 5 to
    // 7. The gap lets the two be told apart by the head's position.
    auto makeTrigger = [](const std::string& name, const std::string& tag, float z) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag(tag);
        go->transform()->position({0, 5, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size({4, 4, 2});
        box->isTrigger(true);
        return go;
    };
    makeTrigger("Decoy", "Untagged", 2);
    makeTrigger("Zone", "BigCutLine", 6);

    MakeHead({0, 5, 0}, Quaternion::identity, {0, 0, 10});
    bool sawDecoy = false, sawZone = false, leftZone = false;
    // Stays 0 if the zone is never entered, which also fails the final check for less than −10.
    float angleInZone = 0;
    // At 10 units per second and 0.02 s a step the head moves about 0.2 a step, so 120 steps are
    // ample to pass z 7, and the bound ends the loop if the flag never clears.
    for (int i = 0; i < 120 && !leftZone; ++i) {
        Step();
        const float z = body->position().z;
        // In this window the head is at the decoy's far end and still well short of the zone, so a
        // set flag could only come from the decoy.
        if (z > 2.5f && z < 3.5f) sawDecoy = sawDecoy || flight->isBigCut;
        if (flight->isBigCut && !sawZone) {
            sawZone = true;
            EXPECT_EQ(flight->target.get(), aim->transform());
            Step();  // the frame's Update enters the big cut; the next step aims
            EXPECT_EQ(flight->flightState, FlightState::BIGCUTTING);
            Step();
            // Measured after the step has moved the head, hence the tolerance of 3°. Upward angles
            // are negative: from (0, 5, 5) the offset (0, 3, 5) gives about −31°.
            const Vector3 toAim = aim->transform()->position() - body->position();
            angleInZone = flight->targetAngle;
            EXPECT_NEAR(angleInZone, Vector3::SignedAngle(Vector3::forward, toAim, Vector3::right), 3.0f);
        }
        if (sawZone && !flight->isBigCut) leftZone = true;
    }
    EXPECT_FALSE(sawDecoy);
    EXPECT_TRUE(sawZone);
    EXPECT_TRUE(leftZone);
    EXPECT_LT(angleInZone, -10.0f);  // the target is above: nose up
    // The flag clears during a step, and the state follows in the next frame's Update.
    Step();
    EXPECT_EQ(flight->flightState, FlightState::FALLING);
}

TEST_F(FlightStatesTest, TuningIsReadFromSceneDataUnderItsOwnNames) {
    engine::LogCapture cap;
    // The numbers differ from one another and from the component's defaults, so a key that is not
    // read, or is read into the wrong field, shows up in the comparison.
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Head",
        "components": [
            { "type": "Rigidbody" },
            { "type": "FlightController", "tiltSpeedMin": 41, "tiltSpeedMax": 101, "tiltAcc": 51,
              "climbAngle": 46, "climbVelocity": 7, "climbtrust": 13, "maxVelocity": 11,
              "gravityModifier": 0.6, "speedToGoStraight": 190, "stuckVelocityMin": 1.1,
              "stuckVelocityMax": 2.2, "stuckClimbAngle": 3, "P": 1500, "I": 1, "D": 40,
              "minSpeed": 2, "maxSpeed": 8, "maxHeight": 12, "target": { "ref": "Aim" } }
        ],
        "children": [ { "name": "Aim" } ]
    })",
                                        "prefabs/head.json");
    ASSERT_NE(prefab, nullptr);
    engine::Prefab::BuildOptions options;
    // Left unwoken and never stepped, so the fields are read as loaded, before starting could
    // retune them.
    options.wake = false;
    engine::GameObject* go = prefab->Build(options);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(cap.Count("ASSETS:"), 0) << cap.Text();
    const auto* f = go->GetComponent<FlightController>();
    ASSERT_NE(f, nullptr);
    const float got[] = {f->tuning.tiltSpeedMin,
                         f->tuning.tiltSpeedMax,
                         f->tuning.tiltAcc,
                         f->tuning.climbAngle,
                         f->tuning.climbVelocity,
                         f->tuning.climbtrust,
                         f->tuning.maxVelocity,
                         f->tuning.gravityModifier,
                         f->speedToGoStraight,
                         f->stuckVelocityMin,
                         f->stuckVelocityMax,
                         f->stuckClimbAngle,
                         f->P,
                         f->I,
                         f->D,
                         f->minSpeed,
                         f->maxSpeed,
                         f->maxHeight};
    const float want[] = {41, 101, 51, 46, 7, 13, 11, 0.6f, 190, 1.1f, 2.2f, 3, 1500, 1, 40, 2, 8, 12};
    for (int i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ(got[i], want[i]) << i;
    // The reference is given by name and must resolve to the child built from the same prefab.
    ASSERT_NE(f->target.get(), nullptr);
    EXPECT_EQ(f->target->gameObject()->name(), "Aim");
}

TEST_F(FlightStatesTest, FreshComponentDefaults) {
    // Built directly, without a game object or a frame, so these are the bare initial values.
    FlightController f;
    const float got[] = {f.tuning.tiltSpeedMin,
                         f.tuning.tiltSpeedMax,
                         f.tuning.tiltAcc,
                         f.tuning.climbAngle,
                         f.tuning.climbVelocity,
                         f.tuning.climbtrust,
                         f.tuning.maxVelocity,
                         f.tuning.gravityModifier,
                         f.speedToGoStraight,
                         f.stuckVelocityMin,
                         f.stuckVelocityMax,
                         f.stuckClimbAngle,
                         f.P,
                         f.I,
                         f.D,
                         f.minSpeed,
                         f.maxSpeed,
                         f.maxHeight,
                         f.targetAngle,
                         f.tiltSpeed,
                         f.boost,
                         f.kP,
                         f.kI,
                         f.kD};
    // The first 18 are the tunable fields, in the order used by the scene data test; the last six
    // are working values that stay 0 until a state or step sets them. For example, tiltSpeed is 0
    // here although tiltSpeedMin is 50.
    const float want[] = {50,   100, 50, 45, 6, 12, 12, 0.5f, 200, 1, 2, 1,
                          2000, 0,   50, 0,  0, 15, 0,  0,    0,   0, 0, 0};
    for (size_t i = 0; i < std::size(want); ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(f.flightState, FlightState::FALLING);
    EXPECT_FALSE(f.isPlaying);
    EXPECT_FALSE(f.goStraight);
    EXPECT_FALSE(f.isBigCut);
    EXPECT_EQ(f.velocityBeforePhysicsUpdate(), Vector3::zero);
}

}  // namespace
}  // namespace flighttest
