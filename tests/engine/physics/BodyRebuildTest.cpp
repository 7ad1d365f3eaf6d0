// A body is built once and then only moved: float rounding of world poses far from the origin
// must not read as a collider moving on its body (which tears down and rebuilds the body, its
// shape and its joints), while a collider that code really moves is still picked up.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kLength = 0.1f;

/// A body whose box collider sits on a child object, as the strip's sections are made.
Rigidbody* MakeSection(const std::string& name, const Vector3& position, const Quaternion& rotation) {
    GameObject* go = MakeObject(name, position);
    go->transform()->rotation(rotation);
    GameObject* child = MakeObject(name + "Collider", position, go);
    child->transform()->localPosition(Vector3::zero);
    child->AddComponent<BoxCollider>()->size({0.5f, 0.02f, kLength});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass(0.05f);
    rb->interpolation(RigidbodyInterpolation::Interpolate);
    return rb;
}

/// Three sections in a row along +z, each hinged to the one in front, moving and turning.
std::vector<Rigidbody*> MakeStrip(const Vector3& origin) {
    const Quaternion tilt = Quaternion::AngleAxis(20, Vector3{1, 1, 0}.normalized());
    std::vector<Rigidbody*> strip;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* rb = MakeSection("Section" + std::to_string(i),
                                    origin + tilt * Vector3{0, 0, -kLength * static_cast<float>(i)}, tilt);
        if (!strip.empty()) {
            auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
            joint->autoConfigureConnectedAnchor(false);
            joint->axis(Vector3::right);
            joint->anchor({0, 0, kLength / 2});
            joint->connectedAnchor({0, 0, -kLength / 2});
            joint->connectedBody(strip.back());
        }
        rb->velocity({0.5f, 1.0f, 6.0f});
        rb->angularVelocity({0.3f, 0.7f, -0.4f});
        strip.push_back(rb);
    }
    return strip;
}

class SteadyBodiesTest : public ::testing::TestWithParam<Vector3> {};

// Far out as well as near: built at the start, then never again while nothing but the poses changes, with the
// interpolated poses drawn between the steps.
TEST_P(SteadyBodiesTest, AreBuiltOnceThenOnlyMoved) {
    Scene scene;
    Physics::gravity = {0, -2, 0};
    const std::vector<Rigidbody*> strip = MakeStrip(GetParam());
    scene.Step();
    PhysicsWorld* world = PhysicsWorld::Get();
    ASSERT_NE(world, nullptr);
    const int64_t bodies = world->totalBodiesBuilt();
    const int64_t joints = world->totalJointsBuilt();
    EXPECT_GE(bodies, 3);
    EXPECT_GE(joints, 2);
    const Vector3 start = strip[0]->position();
    const uint64_t steps = world->stepCount();
    for (int i = 0; i < 300; ++i)
        scene.engine.Tick(0.01f);  // two render frames per step: interpolated poses in between
    EXPECT_EQ(world->stepCount() - steps, 150u);
    EXPECT_EQ(world->totalBodiesBuilt(), bodies);
    EXPECT_EQ(world->totalJointsBuilt(), joints);
    EXPECT_EQ(world->lastStepStats().bodiesBuilt, 0);
    EXPECT_GT(strip[0]->position().z - start.z, 5.0f) << "the strip flew on";
}

INSTANTIATE_TEST_SUITE_P(Distances, SteadyBodiesTest,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{0, 3, 51.6f}, Vector3{-40, 12, 18000},
                                           Vector3{100000, 50, -100000}));

// Moving a collider on its body by code, even by a tenth of a millimetre far from the origin,
// rebuilds that body (its shape is no longer on the centre of mass) and the joints on it.
TEST(SteadyBodiesTest, AColliderMovedByCodeIsPickedUp) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    const std::vector<Rigidbody*> strip = MakeStrip({0, 0, 18000});
    scene.Step(3);
    PhysicsWorld* world = PhysicsWorld::Get();
    const int64_t bodies = world->totalBodiesBuilt();
    EXPECT_EQ(world->lastStepStats().bodiesBuilt, 0);
    Transform* collider = strip[1]->transform()->GetChild(0);
    collider->localPosition({0, 1e-4f, 0});
    scene.Step();
    EXPECT_EQ(world->lastStepStats().bodiesBuilt, 1);
    EXPECT_EQ(world->lastStepStats().jointsBuilt, 2) << "both joints on the middle section";
    EXPECT_GE(world->totalBodiesRebuilt(), 1);
    EXPECT_GE(world->totalJointsRebuilt(), 2);
    EXPECT_NEAR(strip[1]->worldCenterOfMass().y - strip[1]->position().y,
                (strip[1]->rotation() * Vector3{0, 1e-4f, 0}).y, 2e-5f);
    scene.Step(5);
    EXPECT_EQ(world->lastStepStats().bodiesBuilt, 0);
    EXPECT_EQ(world->totalBodiesBuilt(), bodies + 1);
}

}  // namespace

namespace {

// Setting a collider's dimensions or a body's explicit centre of mass to the value it already
// has (the strip does on every resize) rebuilds nothing; a new value rebuilds the body once.
TEST(SteadyBodiesTest, SettingTheSameShapeAgainRebuildsNothing) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody*, bool change)> set;
    };
    const Case cases[] = {
        {"box size",
         [](Rigidbody* rb, bool change) {
             rb->GetComponent<BoxCollider>()->size(change ? Vector3{1, 2, 3.5f} : Vector3{1, 2, 3});
         }},
        {"box centre",
         [](Rigidbody* rb, bool change) {
             rb->GetComponent<BoxCollider>()->center(change ? Vector3{0, 1e-3f, 0} : Vector3::zero);
         }},
        {"sphere radius",
         [](Rigidbody* rb, bool change) {
             rb->GetComponent<SphereCollider>()->radius(change ? 0.75f : 0.5f);
         }},
        {"explicit centre of mass",
         [](Rigidbody* rb, bool change) {
             rb->centerOfMass(change ? Vector3{0, 0.1f, 0} : Vector3::zero);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Physics::gravity = Vector3::zero;
        Rigidbody* rb = MakeBox("Box", {0, 0, 0}, {1, 2, 3});
        rb->gameObject()->AddComponent<SphereCollider>()->radius(0.5f);
        rb->centerOfMass(Vector3::zero);
        scene.Step(2);
        PhysicsWorld* world = PhysicsWorld::Get();
        const int64_t built = world->totalBodiesBuilt();
        for (int i = 0; i < 3; ++i) {
            c.set(rb, false);
            scene.Step();
        }
        EXPECT_EQ(world->totalBodiesBuilt(), built) << "the same value again";
        c.set(rb, true);
        scene.Step();
        EXPECT_EQ(world->totalBodiesBuilt(), built + 1) << "a new value";
    }
}

}  // namespace

namespace {

/// A body with a box on its object and a sphere on a child: a compound.
Rigidbody* MakeCompound(const std::string& name, const Vector3& position) {
    Rigidbody* rb = MakeBox(name, position);
    GameObject* side = MakeObject(name + "Side", position + Vector3{0, 0, 1}, rb->gameObject());
    side->AddComponent<SphereCollider>()->radius(0.25f);
    return rb;
}

// A collider moved on a compound body moves its child of the compound in place, also after
// another body was rebuilt in between.
TEST(SteadyBodiesTest, AChildMovedOnACompoundIsMovedInPlace) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* a = MakeCompound("A", {0, 0, 0});
    Rigidbody* b = MakeCompound("B", {5, 0, 0});
    scene.Step(2);
    PhysicsWorld* world = PhysicsWorld::Get();
    b->GetComponent<BoxCollider>()->size({1, 2, 1});  // B is built again
    scene.Step();
    const int64_t built = world->totalBodiesBuilt();
    Transform* side = a->transform()->GetChild(0);
    for (int i = 1; i <= 10; ++i) {
        side->localPosition({0, 0, 1.0f + 0.05f * static_cast<float>(i)});
        scene.Step();
    }
    EXPECT_EQ(world->totalBodiesBuilt(), built);
    EXPECT_NEAR(side->GetComponent<SphereCollider>()->bounds().center().z, 1.5f, 1e-3f);
}

}  // namespace

namespace {

// A built body given a new mass keeps its body and joints: its inertia follows the mass, and an
// impulse moves it by the new mass.
TEST(SteadyBodiesTest, ANewMassKeepsTheBody) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* anchor = MakeBox("Anchor", {0, 0, -2});
    Rigidbody* rb = MakeBox("Box", {0, 0, 0}, {1, 2, 3});
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    joint->axis(Vector3::right);
    joint->anchor({0, 0, -1});
    joint->connectedBody(anchor);
    scene.Step(2);
    PhysicsWorld* world = PhysicsWorld::Get();
    const int64_t bodies = world->totalBodiesBuilt();
    const int64_t joints = world->totalJointsBuilt();
    const Vector3 inertia = rb->inertiaTensor();
    rb->mass(4.0f);
    anchor->isKinematic(true);
    rb->AddForce({0, 2, 0}, ForceMode::Impulse);
    scene.Step();
    EXPECT_EQ(world->totalBodiesBuilt(), bodies);
    EXPECT_EQ(world->totalJointsBuilt(), joints);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(rb->inertiaTensor()[k], 4.0f * inertia[k], 1e-5f * inertia[k]);
    // Hinged about x at its back face: the push turns it about the hinge, the impulse's moment
    // about the hinge over the box's inertia about it.
    const float aboutHinge = rb->inertiaTensor().x + 4.0f * 1.0f;
    EXPECT_NEAR(rb->angularVelocity().x, -2.0f * 1.0f / aboutHinge, 0.02f);
}

}  // namespace
