/*
 * Checks which contact events objects receive, and where bodies come to rest, when colliders meet.
 * Probe components attached to the objects record triggers and collisions as short text entries,
 * and tests compare those logs or keep the Collision records to inspect them. The rest covers the
 * filters that let pairs pass through each other, colliders on child objects, shape sizes, swept
 * movement and ray queries. Callbacks may destroy objects while events are being delivered, so
 * such tests avoid pointers to what was destroyed.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace physics_test;

namespace {

// Returns the body, through which tests reach the object and its collider. The default radius of
// 0.25 lets a ball fit well inside the 2-unit trigger zones.
Rigidbody* MakeBall(const std::string& name, const Vector3& position, float radius = 0.25f) {
    GameObject* go = MakeObject(name, position);
    go->AddComponent<SphereCollider>()->radius(radius);
    return go->AddComponent<Rigidbody>();
}

TEST(TriggerTest, BallFallingThroughAZoneEntersAndExitsOnce) {
    Scene scene;
    // The last argument makes the box a trigger. It spans y from -1 to 1, so the ball overlaps it
    // from a height of 1.25 down to -1.25.
    BoxCollider* zone = MakeStaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    Rigidbody* ball = MakeBall("Ball", {0, 3, 0});
    auto* ballProbe = ball->gameObject()->AddComponent<Probe>();
    scene.Step(100);
    // Comparing the whole log also catches repeated events and a wrong order, which counting one
    // entry would miss.
    EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    EXPECT_EQ(ballProbe->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_LT(ball->position().y, -3.0f);  // a trigger never pushes
}

TEST(TriggerTest, TeleportedOutOfTheZoneGetsItsExitAtTheNextStep) {
    Scene scene;
    BoxCollider* zone = MakeStaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity(false);
    auto* ballProbe = ball->gameObject()->AddComponent<Probe>();
    // The ball starts inside, so the entry comes from the overlap itself and not from crossing the
    // border.
    scene.Step(3);
    EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:Ball"}));
    ball->transform()->position({10, 0, 0});
    scene.Step();
    EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    // Neither side needs to move through the border: both get their exit from the single step
    // after the jump.
    EXPECT_EQ(ballProbe->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    // And back in through the body: a new entry.
    ball->position({0.5f, 0, 0});
    scene.Step();
    EXPECT_EQ(zoneProbe->Count("enter:Ball"), 2);
}

// DisableCollider leaves the object and its body in place, while Deactivate switches off the whole
// object.
enum class Removal { Destroy, DestroyImmediate, DisableCollider, Deactivate };

class TriggerRemovalTest : public ::testing::TestWithParam<Removal> {};

// A collider that leaves while inside a trigger sends no OnTriggerExit (as the common engine does).
TEST_P(TriggerRemovalTest, LeavingWithoutAnExit) {
    Scene scene;
    BoxCollider* zone = MakeStaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity(false);
    scene.Step(2);
    // Without a recorded entry first, the missing exit at the end would prove nothing.
    ASSERT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:Ball"}));
    switch (GetParam()) {
        case Removal::Destroy:
            Object::Destroy(ball->gameObject());
            break;
        case Removal::DestroyImmediate:
            Object::DestroyImmediate(ball->gameObject());
            break;
        case Removal::DisableCollider:
            ball->GetComponent<SphereCollider>()->enabled(false);
            break;
        case Removal::Deactivate:
            ball->gameObject()->SetActive(false);
            break;
    }
    scene.Step(5);
    // The unchanged log rules out a second entry as well as an exit.
    EXPECT_EQ(zoneProbe->log, (std::vector<std::string>{"enter:Ball"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::Destroy, Removal::DestroyImmediate,
                                           Removal::DisableCollider, Removal::Deactivate));

TEST(TriggerTest, ACallbackThatDestroysTheOtherSideStopsItsCallbacks) {
    Scene scene;
    BoxCollider* zone = MakeStaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity(false);
    auto* ballProbe = ball->gameObject()->AddComponent<Probe>();
    // Also starts inside the zone, so its entry is due along with that of the ball being destroyed
    // and must not be lost.
    Rigidbody* other = MakeBall("Other", {0.5f, 0, 0});
    other->useGravity(false);
    // Runs while events are being delivered, so the delivery has to cope with one of its objects
    // vanishing.
    zoneProbe->onTriggerEnter = [&](Collider* c) {
        if (c->name() == "Ball") Object::DestroyImmediate(c->gameObject());
    };
    (void)ballProbe;
    scene.Step(3);
    EXPECT_EQ(zoneProbe->Count("enter:Ball"), 1);
    EXPECT_EQ(zoneProbe->Count("enter:Other"), 1);
    EXPECT_EQ(zoneProbe->Count("exit:Ball"), 0);
}

TEST(TriggerTest, TriggerOnABodysChildReportsToBothObjects) {
    Scene scene;
    Rigidbody* body = MakeBox("Body", {0, 5, 0});
    body->useGravity(false);
    // The position is in world space even with a parent: the sensor sits 2 units in front of the
    // body at the same height.
    GameObject* sensorObject = MakeObject("Sensor", {0, 5, 2}, body->gameObject());
    auto* sensor = sensorObject->AddComponent<SphereCollider>();
    sensor->radius(0.5f);
    sensor->isTrigger(true);
    auto* bodyProbe = body->gameObject()->AddComponent<Probe>();
    auto* sensorProbe = sensorObject->AddComponent<Probe>();
    BoxCollider* wall = MakeStaticBox("Wall", {0, 5, 3.5f}, {4, 4, 0.2f});
    (void)wall;
    // The sensor has no Rigidbody of its own, so the one on its parent counts, before any step has
    // run.
    EXPECT_EQ(sensor->attachedRigidbody(), body);
    body->velocity({0, 0, 1});
    // 60 steps are 1.2 s, which brings the sensor's centre to z = 3.2. With a radius of 0.5 it
    // meets the wall's face at 3.4 once its centre passes 2.9. The body's own box gets only to
    // 1.7, so both entries come from the sensor.
    scene.Step(60);
    // The sensor rides on the body into the wall (the body itself stops at the wall later).
    EXPECT_EQ(sensorProbe->Count("enter:Wall"), 1);
    EXPECT_EQ(bodyProbe->Count("enter:Wall"), 1);
    EXPECT_GT(sensor->bounds().center().z, 3.0f);
}

TEST(CollisionTest, BoxLandingOnTheFloorGetsOneEnterWithAnUpwardNormal) {
    Scene scene;
    // Centred at -0.5 with a height of 1, so its top is at y = 0.
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorProbe = floor->gameObject()->AddComponent<Probe>();
    Rigidbody* box = MakeBox("Box", {0, 1.0f, 0});
    auto* boxProbe = box->gameObject()->AddComponent<Probe>();
    scene.Step(150);
    // An assertion that stops the test, since the next line indexes the list.
    ASSERT_EQ(boxProbe->collisions.size(), 1u) << "a resting box must not flicker in and out of contact";
    const Collision& hit = boxProbe->collisions[0];
    EXPECT_EQ(hit.collider, floor);
    // The floor has no Rigidbody, so the collision names its collider and object but no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, floor->gameObject());
    EXPECT_EQ(hit.transform, floor->transform());
    ASSERT_GE(hit.contactCount(), 1);
    for (const ContactPoint& p : hit.contacts) {
        // Normals point from the other collider towards the one receiving the event, so the box
        // sees up and the floor sees down.
        EXPECT_GT(Vector3::Dot(p.normal, Vector3::up), 0.99f);
        EXPECT_EQ(p.thisCollider, box->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, floor);
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_LE(p.separation, 0.0f);
    }
    // The relative velocity is the other side's minus one's own. A fall of 0.5 ends at about 3.1
    // m/s, which gives +3.1 for the box and -3.1 for the floor.
    EXPECT_GT(hit.relativeVelocity.y, 2.0f);  // the floor rises towards the falling box
    EXPECT_GT(hit.impulse.y, 0.0f);

    ASSERT_EQ(floorProbe->collisions.size(), 1u);
    const Collision& seen = floorProbe->collisions[0];
    EXPECT_EQ(seen.rigidbody, box);
    EXPECT_EQ(seen.transform, box->transform());
    EXPECT_LT(Vector3::Dot(seen.contacts[0].normal, Vector3::up), -0.99f);
    EXPECT_LT(seen.relativeVelocity.y, -2.0f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
}

TEST(CollisionTest, ACallbackMayDestroyTheBodyItHit) {
    Scene scene;
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorProbe = floor->gameObject()->AddComponent<Probe>();
    Rigidbody* box = MakeBox("Box", {0, 0.6f, 0});
    auto* boxProbe = box->gameObject()->AddComponent<Probe>();
    (void)boxProbe;
    // The floor receives the event, so c.gameObject is the box. From this call on, box and
    // boxProbe must not be used, which is why the checks go through the floor's log and a lookup
    // by name.
    floorProbe->onCollisionEnter = [](const Collision& c) { Object::DestroyImmediate(c.gameObject); };
    scene.Step(30);
    EXPECT_EQ(floorProbe->Count("collision:Box"), 1);
    EXPECT_EQ(FindGameObject("Box"), nullptr);
}

TEST(CollisionTest, IgnoreCollisionLetsOnePairPassThrough) {
    Scene scene;
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ghost = MakeBox("Ghost", {0, 1, 0});
    Rigidbody* solid = MakeBox("Solid", {3, 1, 0});
    Physics::IgnoreCollision(ghost->GetComponent<BoxCollider>(), floor);
    // Asked with the arguments swapped: the ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, ghost->GetComponent<BoxCollider>()));
    scene.Step(60);
    // 60 steps are 1.2 s of free fall, about 7 units, so the ghost is well below the floor while
    // its neighbour rests on it.
    EXPECT_LT(ghost->position().y, -3.0f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.01f);

    // Ignoring a pair that already touches lets it go at the next step; undoing it stops the next fall.
    Physics::IgnoreCollision(solid->GetComponent<BoxCollider>(), floor);
    scene.Step(20);
    // 0.4 s of falling from rest covers about 0.78, enough to bring the centre from 0.5 to below
    // zero.
    EXPECT_LT(solid->position().y, 0.0f);
    Physics::IgnoreCollision(ghost->GetComponent<BoxCollider>(), floor, false);
    ghost->position({-3, 1, 0});
    // position() keeps the velocity, and after 80 steps the ghost falls at more than 15 m/s. It
    // has to be cleared for a normal landing.
    ghost->velocity(Vector3::zero);
    scene.Step(60);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.01f);
}

// One row of the layer table: lands tells whether a box on bodyLayer comes to rest on a floor on
// floorLayer.
struct LayerCase {
    int bodyLayer;
    int floorLayer;
    bool lands;
};

class LayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerTest, LayerMatrixDecidesWhoCollides) {
    const LayerCase c = GetParam();
    Scene scene;
    Physics::IgnoreLayerCollision(8, 9);
    // The matrix is symmetric, so the pair reads the same in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer(c.floorLayer);
    Rigidbody* box = MakeBox("Box", {0, 1, 0});
    box->gameObject()->layer(c.bodyLayer);
    scene.Step(60);
    if (c.lands)
        EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
    else
        EXPECT_LT(box->position().y, -3.0f);
}

// The ignored pair is tried both ways round. The other rows show that 8 and 9 still collide with
// other layers, and 9 with itself.
INSTANTIATE_TEST_SUITE_P(Table, LayerTest,
                         ::testing::Values(LayerCase{8, 9, false}, LayerCase{9, 8, false},
                                           LayerCase{8, 10, true}, LayerCase{0, 0, true},
                                           LayerCase{9, 9, true}));

TEST(LayerTest, ChangingALayerAtRunTimeTakesEffect) {
    Scene scene;
    // Set before anything falls, but without effect until the box changes to layer 3.
    Physics::IgnoreLayerCollision(3, 0);
    MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* box = MakeBox("Box", {0, 0.6f, 0});
    scene.Step(30);
    // The box must really be resting first, so that the layer change has an existing contact to
    // release.
    EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
    box->gameObject()->layer(3);
    scene.Step(30);
    EXPECT_LT(box->position().y, 0.0f);
}

TEST(ChildCollidersTest, ChildrenFormOneBodyAndReportTheirOwnCollider) {
    Scene scene;
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    (void)floor;
    GameObject* root = MakeObject("Body", {0, 2, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* left = MakeObject("Left", {-0.5f, 2, 0}, root);
    GameObject* right = MakeObject("Right", {0.5f, 2.25f, 0}, root);
    auto* leftBox = left->AddComponent<BoxCollider>();
    leftBox->size({0.5f, 0.5f, 0.5f});
    auto* rightBox = right->AddComponent<BoxCollider>();
    rightBox->size({0.5f, 1.0f, 0.5f});
    auto* rootProbe = root->AddComponent<Probe>();
    auto* leftProbe = left->AddComponent<Probe>();
    // Both children find the body on their parent, though the colliders were added after it.
    EXPECT_EQ(leftBox->attachedRigidbody(), rb);
    EXPECT_EQ(rightBox->attachedRigidbody(), rb);
    scene.Step();
    // Mass shared by volume: the right box holds two thirds.
    EXPECT_NEAR(rb->centerOfMass().x, (-0.5f * 1 + 0.5f * 2) / 3.0f, 1e-4f);
    // Relative to the root, the volumes are 0.125 and 0.25, so the weights are 1 and 2. Only the
    // right box is offset in height, by 0.25, which gives 0.5 / 3 ≈ 0.167.
    EXPECT_NEAR(rb->centerOfMass().y, (0.25f * 2) / 3.0f, 1e-4f);
    scene.Step(150);
    // Both feet on the floor: the right box is taller, so the body tilts until both touch.
    EXPECT_NEAR(leftBox->bounds().min().y, 0.0f, 0.02f);
    EXPECT_NEAR(rightBox->bounds().min().y, 0.0f, 0.02f);
    // The root has no collider of its own and still hears about its children's contacts. The two
    // boxes may land at different moments, so more than one entry is accepted.
    EXPECT_GE(rootProbe->collisions.size(), 1u);
    ASSERT_GE(leftProbe->collisions.size(), 1u);
    // A probe on the child gets the contact with the child's own collider as thisCollider.
    EXPECT_EQ(leftProbe->collisions[0].contacts[0].thisCollider, leftBox);
    EXPECT_EQ(leftProbe->collisions[0].collider, floor);
}

TEST(ChildCollidersTest, MovingAChildMovesItsShapeAndResizingRebuildsIt) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    GameObject* root = MakeObject("Body", {0, 0, 0});
    root->AddComponent<Rigidbody>();
    GameObject* child = MakeObject("Child", {1, 0, 0}, root);
    auto* box = child->AddComponent<BoxCollider>();
    // A second collider, so the body holds more than one shape while the first is moved and
    // rebuilt.
    GameObject* other = MakeObject("Other", {-1, 0, 0}, root);
    other->AddComponent<BoxCollider>();
    scene.Step();
    EXPECT_NEAR(box->bounds().center().x, 1.0f, 1e-3f);
    child->transform()->localPosition({2, 0, 0});
    scene.Step();
    EXPECT_NEAR(box->bounds().center().x, 2.0f, 1e-3f);
    box->size({3, 1, 1});
    // A new size shows in the bounds at once. Moving or scaling the transform is checked only
    // after a step.
    EXPECT_NEAR(box->bounds().size().x, 3.0f, 0.01f);
    child->transform()->localScale({1, 2, 1});
    scene.Step();
    EXPECT_NEAR(box->bounds().size().y, 2.0f, 0.01f);
}

TEST(ShapesTest, SphereCapsuleAndMeshRestAtTheirSize) {
    Scene scene;
    MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = MakeBall("Ball", {0, 1, 0}, 0.3f);
    GameObject* pill = MakeObject("Pill", {3, 2, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->radius(0.2f);
    capsule->height(1.0f);
    // Direction 1 is the y axis, and the height includes the round caps: the upright pill rests at
    // 1.0 / 2 = 0.5, where one lying down would rest at its radius of 0.2.
    capsule->direction(1);
    Rigidbody* pillBody = pill->AddComponent<Rigidbody>();
    // Keeps the pill from toppling over, which would change its resting height.
    pillBody->constraints(RigidbodyConstraints::FreezeRotation);
    GameObject* crate = MakeObject("Crate", {-3, 1, 0});
    auto* hull = crate->AddComponent<MeshCollider>();
    hull->sharedMesh(std::make_shared<Mesh>(MeshPrimitives::Cube()));
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
    scene.Step(150);
    EXPECT_NEAR(ball->position().y, 0.3f, 0.01f);
    EXPECT_NEAR(pillBody->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(crateBody->position().y, 0.5f, 0.01f);  // unit cube, hull margin 2 mm

    // A static triangle mesh is a floor too.
    GameObject* ramp = MakeObject("Ground", {10, 0, 0});
    auto* ground = ramp->AddComponent<MeshCollider>();
    ground->sharedMesh(std::make_shared<Mesh>(MeshPrimitives::Plane()));
    Rigidbody* onMesh = MakeBall("OnMesh", {10, 1, 0}, 0.25f);
    scene.Step(100);
    EXPECT_NEAR(onMesh->position().y, 0.25f, 0.02f);
}

// stops tells whether the ball is still in front of the wall after its flight.
struct SweepCase {
    CollisionDetectionMode mode;
    bool stops;
};

class ContinuousTest : public ::testing::TestWithParam<SweepCase> {};

// A 2 cm ball at 150 m/s covers 60 cm per substep: it jumps over a 2 cm wall unless swept.
TEST_P(ContinuousTest, FastSmallBallAndThinWall) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    // The wall fills z from 4.99 to 5.01. Moving 0.6 at a time, the ball is at 4.8 and then at
    // 5.4, so without a sweep no substep finds the two overlapping.
    MakeStaticBox("Wall", {0, 0, 5}, {4, 4, 0.02f});
    Rigidbody* ball = MakeBall("Bullet", {0, 0, 0}, 0.01f);
    ball->collisionDetectionMode(GetParam().mode);
    ball->velocity({0, 0, 150});
    // Ten steps would carry the ball 30 units, so its final z shows clearly which side it ended
    // on.
    scene.Step(10);
    if (GetParam().stops)
        EXPECT_LT(ball->position().z, 5.0f);
    else
        EXPECT_GT(ball->position().z, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContinuousTest,
                         ::testing::Values(SweepCase{CollisionDetectionMode::Discrete, false},
                                           SweepCase{CollisionDetectionMode::Continuous, true}));

TEST(RaycastTest, NearestHitWithLayerMask) {
    Scene scene;
    BoxCollider* floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject()->layer(4);
    Rigidbody* box = MakeBox("Box", {2, 1, 0});
    // Kinematic, so the step below does not let it drop and its top stays at y = 1.5.
    box->isKinematic(true);
    scene.Step();
    RaycastHit hit;
    // At x = 0 the ray passes beside the box, which spans 1.5 to 2.5, and reaches the floor after
    // 5 units.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.999f);
    // The third argument here is the maximum distance: 4 ends one unit above the floor.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.0f));
    // The mask holds every layer except 4, the floor's, so the ray finds nothing although it is
    // long enough.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 100.0f, ~(1 << 4)));
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, box);
    EXPECT_EQ(hit.transform, box->transform());
    // The floor lies under the box as well, 5 away, but the nearer top at 5 - 1.5 = 3.5 wins.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace
