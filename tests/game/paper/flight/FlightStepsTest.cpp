#include "FlightTestSupport.h"

#include "game/paths/EndTag.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"
#include "game/paths/StartTag.h"

#include <cmath>
#include <vector>

namespace flighttest {
namespace {

class FlightStepsTest : public FlightTest {
protected:
    /// A level section whose root stands at `root`, with its joints at `startPos` and `endPos`
    /// (relative to the root), plugged in as the main path's current section.
    Section* PlugSection(const Vector3& root, const Vector3& startPos, const Vector3& endPos) {
        engine::GameObject* go = engine::GameObject::Create("LevelSection");
        go->transform()->position(root);
        engine::GameObject* start = engine::GameObject::Create("Start");
        start->transform()->SetParent(go->transform(), false);
        start->transform()->localPosition(startPos);
        start->AddComponent<StartTag>();
        engine::GameObject* end = engine::GameObject::Create("End");
        end->transform()->SetParent(go->transform(), false);
        end->transform()->localPosition(endPos);
        end->AddComponent<EndTag>();
        auto* section = go->AddComponent<Section>();
        go->AddComponent<GamePath>()->currentSection(section);
        return section;
    }
};

// Nose 30° down: the target turns at speedToGoStraight (200°/s, 4° a step) until it passes the
// horizon, then at the climbing rate that starts from tiltSpeedMin (50°/s) and grows by tiltAcc.
TEST_F(FlightStepsTest, ClimbFromANoseDownStartGoesStraightThenAccelerates) {
    engine::Physics::gravity = {0, -9.81f, 0};
    MakeInput();
    MakeHead({0, 5, 0}, Quaternion::AngleAxis(30, Vector3::right), {0, 0, 5}, true);
    planer->lift = {0, 5, 0};  // glides along its length instead of dropping
    flight->Play();
    Hold();
    Step();  // the frame's Update enters the climb
    ASSERT_EQ(flight->flightState, FlightState::CLIMBING);
    EXPECT_TRUE(flight->goStraight);
    EXPECT_NEAR(flight->targetAngle, 30.0f, 1e-3f);

    std::vector<float> angles{flight->targetAngle};
    std::vector<float> rates;
    std::vector<bool> straight;
    for (int i = 0; i < 12; ++i) {
        Step();
        angles.push_back(flight->targetAngle);
        rates.push_back(flight->tiltSpeed);
        straight.push_back(flight->goStraight);
    }
    // 30 → 26 → ... → 2 → −2: eight steps of 4°, the eighth crossing the horizon.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(angles[i] - angles[i + 1], 4.0f, 1e-3f);
    }
    EXPECT_TRUE(straight[6]);
    EXPECT_FALSE(straight[7]);
    EXPECT_FLOAT_EQ(rates[7], 50.0f);
    // Then 51, 52, 53 ... degrees per second (50 + 50·0.02 per step), 1.02°, 1.04° ... a step.
    for (int i = 8; i < 12; ++i) {
        SCOPED_TRACE(i);
        const float rate = 50.0f + 1.0f * static_cast<float>(i - 7);
        EXPECT_NEAR(rates[i], rate, 1e-3f);
        EXPECT_NEAR(angles[i] - angles[i + 1], rate * kStep, 1e-3f);
    }

    // Held on, the head itself follows: well above the horizon after a second and a half.
    Step(75);
    EXPECT_EQ(flight->flightState, FlightState::CLIMBING);
    EXPECT_NEAR(flight->targetAngle, -45.0f, 1e-3f);
    EXPECT_LT(Pitch(), -35.0f);
    EXPECT_GT(body->velocity().y, 0.5f);
}

TEST_F(FlightStepsTest, WantedClimbAngleFollowsTheSpeedBetweenStuckAndFull) {
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero);
    const struct {
        float speed, angle;
    } rows[] = {{0, -1}, {1, -1}, {1.25f, -12}, {1.5f, -23}, {1.75f, -34}, {2, -45}, {12, -45}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        EXPECT_NEAR(flight->WantedClimbAngle(row.speed, 0.0f), row.angle, 1e-4f);
    }
}

// Held at 1.5 (no thrust, no gravity, no lift: only the PID acts), the climb settles at −23.
TEST_F(FlightStepsTest, StuckClimbAtOnePointFiveHoldsMinusTwentyThree) {
    MakeInput();
    MakeHead(Vector3::zero, Quaternion::identity, {0, 0, 1.5f});
    flight->tuning.climbtrust = 0.0f;
    flight->Play();
    Hold();
    Step(100);
    ASSERT_EQ(flight->flightState, FlightState::CLIMBING);
    EXPECT_NEAR(body->velocity().magnitude(), 1.5f, 1e-3f);
    EXPECT_NEAR(flight->targetAngle, -23.0f, 1e-3f);
    EXPECT_NEAR(Pitch(), -23.0f, 0.5f);
}

// The section's top is the higher of its two joints (world y); above top + maxHeight the wanted
// angle turns the shorter way towards +90 over 20 units.
TEST_F(FlightStepsTest, HeightLimitTurnsTheClimbTowardsNoseDown) {
    const struct {
        const char* name;
        Vector3 startPos, endPos;
        float headY, excess, angle;
    } rows[] = {
        {"below the limit", {0, 2, 0}, {0, 5, 10}, 16, -5, -45},
        {"at the limit", {0, 2, 0}, {0, 5, 10}, 21, 0, -45},
        {"halfway", {0, 2, 0}, {0, 5, 10}, 31, 10, 22.5f},
        {"start joint higher", {0, 8, 0}, {0, 2, 10}, 34, 10, 22.5f},
        {"20 above", {0, 2, 0}, {0, 5, 10}, 41, 20, 90},
        {"far above", {0, 2, 0}, {0, 5, 10}, 81, 60, 90},
    };
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Section* section = PlugSection({0, 1, 0}, row.startPos, row.endPos);
        body->position({0, row.headY, 0});
        EXPECT_NEAR(flight->HeightExcess(), row.excess, 1e-4f);
        EXPECT_NEAR(flight->WantedClimbAngle(5.0f, row.excess), row.angle, 1e-3f);
        engine::Object::DestroyImmediate(section->gameObject());
    }
    // Without a current section the limit reads nothing.
    body->position({0, 500, 0});
    EXPECT_EQ(flight->HeightExcess(), 0.0f);
}

TEST_F(FlightStepsTest, ClimbingTenAboveTheLimitLevelsOffHalfwayToNoseDown) {
    MakeInput();
    PlugSection({0, 1, 0}, {0, 2, 0}, {0, 5, 10});  // top 6, limit 21
    MakeHead({0, 31, 0}, Quaternion::identity, {0, 0, 5});
    flight->tuning.climbtrust = 0.0f;
    flight->Play();
    Hold();
    Step(60);
    ASSERT_EQ(flight->flightState, FlightState::CLIMBING);
    EXPECT_NEAR(flight->HeightExcess(), 10.0f, 1e-3f);
    EXPECT_NEAR(flight->targetAngle, 22.5f, 1e-3f);
    EXPECT_NEAR(Pitch(), 22.5f, 0.5f);

    // The same flight without a section climbs at the full angle.
    GamePath::main.reset();
    Step(60);
    EXPECT_NEAR(flight->targetAngle, -45.0f, 1e-3f);
}

// Tilting above the limit: a nose-up target is pulled towards level by excess/100 of its angle each
// step and the finger can only pitch down; below the limit the slide alone acts.
TEST_F(FlightStepsTest, HeightLimitWhileTiltingPullsTheNoseDown) {
    UseProfile(engine::DeviceProfile::iOS);
    MyAB::EasierControls_iOS = true;
    const struct {
        const char* name;
        float headY, startAngle, slideY, expected;
    } rows[] = {
        {"below, slide up", 16, -30, 0.1f, -30 - 27 * kStep},
        {"below, slide down", 16, -30, -0.1f, -30 + 27 * kStep},
        {"50 above, nose up", 71, -30, 0, -15},
        {"50 above, nose up, slide up ignored", 71, -30, 0.1f, -15},
        {"50 above, nose up, slide down kept", 71, -30, -0.1f, -15 + 27 * kStep},
        {"150 above, nose up", 171, -30, 0, 0},
        {"50 above, nose down", 71, 10, 0, 10},
    };
    MakeInput();
    PlugSection({0, 1, 0}, {0, 2, 0}, {0, 5, 10});
    MakeHead(Vector3::zero, Quaternion::identity, {0, 0, 5});
    flight->Play();
    Hold();
    Step();
    ASSERT_EQ(flight->flightState, FlightState::TILTING);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        body->position({0, row.headY, 0});
        flight->targetAngle = row.startAngle;
        input->slideSpeed = {0, row.slideY};
        Step();
        EXPECT_NEAR(flight->targetAngle, row.expected, 1e-3f);
    }
}

TEST_F(FlightStepsTest, FallingGainsRiseWithSpeedBetweenMinAndMax) {
    MakeHead(Vector3::zero, Quaternion::identity, Vector3::zero);
    const struct {
        float minSpeed, maxSpeed, speed, k;
    } rows[] = {{0, 0, 5, 0}, {3, 3, 3, 0}, {3, 3, 10, 0}, {2, 6, 1, 0}, {2, 6, 4, 0.5f}, {2, 6, 10, 1}};
    for (const auto& row : rows) {
        flight->minSpeed = row.minSpeed;
        flight->maxSpeed = row.maxSpeed;
        EXPECT_FLOAT_EQ(flight->FallingGainFactor(row.speed), row.k)
            << row.minSpeed << ".." << row.maxSpeed << " at " << row.speed;
    }
}

// Falling turns the head to face its velocity with gains 500k/80k (tumbling 50k/20k); with minSpeed
// equal to maxSpeed the gains are zero and the head is not turned at all.
TEST_F(FlightStepsTest, FallingFacesTheVelocityUnlessTheGainsAreZero) {
    const struct {
        const char* name;
        FlightState state;
        float minSpeed, maxSpeed;
        float kP, kD;
        bool turns;
    } rows[] = {
        {"falling, equal speeds", FlightState::FALLING, 0, 0, 0, 0, false},
        {"falling, equal nonzero speeds", FlightState::FALLING, 4, 4, 0, 0, false},
        {"falling, half way", FlightState::FALLING, 0, 10, 250, 40, true},
        {"tumbling, half way", FlightState::TUMBLING, 0, 10, 25, 10, true},
        {"tumbling, equal speeds", FlightState::TUMBLING, 2, 2, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Nose 40° up, moving at (0, -3, 4): speed 5 and, without gravity, no change of velocity.
        MakeHead(Vector3::zero, Quaternion::AngleAxis(-40, Vector3::right), {0, -3, 4});
        flight->minSpeed = row.minSpeed;
        flight->maxSpeed = row.maxSpeed;
        if (row.state == FlightState::TUMBLING) flight->Tumble();
        Step();
        EXPECT_EQ(flight->flightState, row.state);
        EXPECT_NEAR(flight->kP, row.kP, 1e-3f);
        EXPECT_NEAR(flight->kD, row.kD, 1e-3f);
        EXPECT_EQ(flight->kI, 0.0f);
        // The target is the velocity's pitch: atan(3/4) nose down.
        EXPECT_NEAR(flight->targetAngle, 36.87f, 0.05f);
        Step(150);
        if (row.turns) {
            EXPECT_NEAR(Pitch(), 36.87f, 1.0f);
        } else {
            EXPECT_NEAR(Pitch(), -40.0f, 1e-3f);
            EXPECT_LT(body->angularVelocity().magnitude(), 1e-6f);
        }
        engine::Object::DestroyImmediate(body->gameObject());
    }
}

// At 15 the velocity is cut to 12 keeping its direction in every state but BIGCUTTING, where the
// speed is kept and only turned along the head's forward.
TEST_F(FlightStepsTest, SpeedIsCappedInEveryStateButBigCutting) {
    const Vector3 velocity = Vector3(0, 9, 12);  // speed 15
    const struct {
        FlightState state;
        float speed;
    } rows[] = {{FlightState::FALLING, 12},
                {FlightState::CLIMBING, 12},
                {FlightState::TILTING, 12},
                {FlightState::TUMBLING, 12},
                {FlightState::BIGCUTTING, 15}};
    engine::GameObject* aim = engine::GameObject::Create("Aim");
    aim->transform()->position({0, 0, 100});
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.state));
        MakeHead(Vector3::zero, Quaternion::identity, velocity);
        body->velocity(velocity);  // the start frame already capped it
        flight->target = engine::Ref<engine::Transform>(aim->transform());
        flight->flightState = row.state;
        Step();
        EXPECT_NEAR(flight->velocityBeforePhysicsUpdate().magnitude(), row.speed, 1e-3f);
        EXPECT_NEAR(body->velocity().magnitude(), row.speed, 1e-3f);
        if (row.state == FlightState::BIGCUTTING) {
            // Redirected along the head's forward (+z) at the start of the step.
            EXPECT_VEC_NEAR(flight->velocityBeforePhysicsUpdate(), Vector3(0, 0, 15), 1e-3f);
        } else {
            EXPECT_VEC_NEAR(flight->velocityBeforePhysicsUpdate(), velocity * 0.8f, 1e-3f);
        }
        engine::Object::DestroyImmediate(body->gameObject());
    }
}

// One step's change of velocity: climbtrust along forward while climbing or tilting below
// climbVelocity, boost along forward in every state but big-cutting, and gravity × gravityModifier.
TEST_F(FlightStepsTest, ThrustStopsAtClimbVelocityButBoostAndReducedGravityAlwaysAct) {
    engine::Physics::gravity = {0, -10, 0};
    const struct {
        const char* name;
        FlightState state;
        float speed;
        float boost;
        float forwardAcc;
        float verticalAcc;
    } rows[] = {
        {"climbing slow", FlightState::CLIMBING, 3, 0, 12, -5},
        {"climbing at climbVelocity", FlightState::CLIMBING, 6, 0, 0, -5},
        {"climbing fast with boost", FlightState::CLIMBING, 8, 5, 5, -5},
        {"climbing slow with boost", FlightState::CLIMBING, 3, 5, 17, -5},
        {"tilting slow", FlightState::TILTING, 3, 0, 12, -5},
        {"falling slow with boost", FlightState::FALLING, 3, 5, 5, -5},
        {"tumbling with boost", FlightState::TUMBLING, 3, 2, 2, -5},
        {"big-cutting: full gravity, no boost", FlightState::BIGCUTTING, 3, 5, 0, -10},
    };
    engine::GameObject* aim = engine::GameObject::Create("Aim");
    aim->transform()->position({0, 0, 100});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MakeHead(Vector3::zero, Quaternion::identity, {0, 0, row.speed});
        // The start frame fell under gravity; put the velocity back before the measured step.
        body->velocity({0, 0, row.speed});
        flight->target = engine::Ref<engine::Transform>(aim->transform());
        flight->flightState = row.state;
        flight->SetBoost(row.boost);
        Step();
        const Vector3 change = body->velocity() - Vector3(0, 0, row.speed);
        EXPECT_VEC_NEAR(change, Vector3(0, row.verticalAcc, row.forwardAcc) * kStep, 2e-3f);
        engine::Object::DestroyImmediate(body->gameObject());
    }
}

}  // namespace
}  // namespace flighttest
