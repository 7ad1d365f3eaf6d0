/*
 * Runs rigid bodies under a constant push or a gravity of their own and compares their velocity
 * with acceleration times time. A test makes a body, adds the behaviour, sets its fields and then
 * steps the physics, since the effect builds up step by step. World gravity is a global setting,
 * so the parameterised tests set it themselves before stepping.
 */
#include "BehavioursTestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ConstantAcceleration.h"
#include "game/behaviours/CustomGravity.h"

namespace behaviourstest {
namespace {

class BodyAccelerationTest : public BehavioursTest {
protected:
    static engine::Rigidbody* MakeBody(const std::string& name, float mass, bool useGravity,
                                       const Quaternion& rotation = Quaternion::identity) {
        engine::GameObject* go = MakeObject(name);
        // The rotation is set before the Rigidbody is added, so the body starts out already
        // turned.
        go->transform()->rotation(rotation);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass(mass);
        rb->useGravity(useGravity);
        // With angular drag at zero, a spin caused by mistake would not fade before the check.
        rb->angularDrag(0.0f);
        return rb;
    }
};

// The expected velocity is the world acceleration plus the relative one turned by the body's
// rotation, times one second. Mass plays no part in it.
struct AccelerationCase {
    const char* name;
    float mass;
    Vector3 acceleration;
    Vector3 relative;
    Vector3 bodyAngles;
    /// Velocity after one second, world space.
    Vector3 velocity;
};

// The fixture base is already a GoogleTest test class, so the parameters come in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ConstantAccelerationTest : public BodyAccelerationTest,
                                 public ::testing::WithParamInterface<AccelerationCase> {};

TEST_P(ConstantAccelerationTest, ReachesAccelerationTimesTimeWhateverTheMass) {
    const AccelerationCase c = GetParam();
    // The body has gravity switched off, so if this got through it would show as about -9.81 in y.
    engine::Physics::gravity = {0, -9.81f, 0};
    engine::Rigidbody* rb = MakeBody("Rocket", c.mass, false, Quaternion::Euler(c.bodyAngles));
    auto* push = rb->gameObject()->AddComponent<ConstantAcceleration>();
    push->acceleration = c.acceleration;
    push->RelativeAcceleration = c.relative;
    // Fifty physics steps make up the one second that the expected velocities are given for.
    Step(50);
    // The test did not assign RB; the behaviour has to find the body on its own object.
    EXPECT_EQ(push->RB.get(), rb);
    EXPECT_VEC_NEAR(rb->velocity(), c.velocity, 1e-3f);
    EXPECT_VEC_NEAR(rb->angularVelocity(), Vector3::zero, 1e-4f);
}

// In "Both" the half turn about y points the relative +z along world -z, so 3 - 1 leaves 2. In
// "WorldHeavy" the 45 degree turn must not affect a world acceleration.
INSTANTIATE_TEST_SUITE_P(
    ConstantAcceleration, ConstantAccelerationTest,
    ::testing::Values(AccelerationCase{"World", 1, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 2}},
                      AccelerationCase{"WorldHeavy", 40, {1, 3, 0}, {0, 0, 0}, {0, 45, 0}, {1, 3, 0}},
                      // The body's +x points along world -z once it is turned a quarter about y.
                      AccelerationCase{"RelativeTurned", 5, {0, 0, 0}, {2, 0, 0}, {0, 90, 0}, {0, 0, -2}},
                      AccelerationCase{"Both", 0.5f, {0, 0, 3}, {0, 0, 1}, {0, 180, 0}, {0, 0, 2}}),
    [](const ::testing::TestParamInfo<AccelerationCase>& info) { return std::string(info.param.name); });

TEST_F(BodyAccelerationTest, ABodyAddedLaterIsFoundOnFirstUse) {
    engine::GameObject* go = MakeObject("Late");
    auto* push = go->AddComponent<ConstantAcceleration>();
    push->acceleration = {0, 0, 4};
    // Steps without a body must pass quietly and leave the reference empty.
    Step(5);
    EXPECT_FALSE(push->RB);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->useGravity(false);
    Step(25);
    EXPECT_EQ(push->RB.get(), rb);
    // Only the 25 steps with a body count: at 0.02 seconds a step that is 4 * 25 * 0.02 = 2.
    // Making up for the five earlier steps would give 2.4.
    EXPECT_NEAR(rb->velocity().z, 4 * 25 * engine::Time::fixedDeltaTime, 1e-3f);
}

struct GravityCase {
    const char* name;
    bool useGravity;
    Vector3 gravity;
    Vector3 worldGravity;
    Vector3 velocity;  // after one second
};

class CustomGravityTest : public BodyAccelerationTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(CustomGravityTest, TheBodyFallsWithItsOwnGravityInsteadOfTheWorlds) {
    const GravityCase c = GetParam();
    engine::Physics::gravity = c.worldGravity;
    engine::Rigidbody* rb = MakeBody("Feather", 2, c.useGravity);
    rb->gameObject()->AddComponent<CustomGravity>()->gravity = c.gravity;
    // A plain body next to it feels the world's gravity only.
    engine::Rigidbody* plain = MakeBody("Stone", 2, c.useGravity);
    plain->transform()->position({10, 0, 0});
    Step(50);
    EXPECT_VEC_NEAR(rb->velocity(), c.velocity, 1e-3f);
    // The plain body guards against the behaviour changing the global gravity to get its effect.
    EXPECT_VEC_NEAR(plain->velocity(), c.useGravity ? c.worldGravity : Vector3::zero, 1e-3f);
}

// In "Lighter" the own gravity replaces the world's: adding the two would give -11.81. In
// "NoGravityAtAll" useGravity is off, which switches off the custom gravity as well.
INSTANTIATE_TEST_SUITE_P(
    CustomGravity, CustomGravityTest,
    ::testing::Values(GravityCase{"Lighter", true, {0, -2, 0}, {0, -9.81f, 0}, {0, -2, 0}},
                      GravityCase{"Sideways", true, {1, 0, 0}, {0, -9.81f, 0}, {1, 0, 0}},
                      GravityCase{"Weightless", true, {0, 0, 0}, {0, -5, 0}, {0, 0, 0}},
                      GravityCase{"NoGravityAtAll", false, {0, -2, 0}, {0, -9.81f, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<GravityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace behaviourstest
