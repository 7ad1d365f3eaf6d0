#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

struct Outcome {
    std::vector<float> numbers;
    std::vector<std::string> events;
};

// A little of everything: a stack, a sprung chain whipped at its head, a kinematic pusher, a
// trigger, and a box that is teleported and switched to kinematic on the way.
Outcome RunScene() {
    Scene scene;
    Outcome out;
    MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    BoxCollider* zone = MakeStaticBox("Zone", {0, 1, 3}, {3, 2, 2}, true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i)
        bodies.push_back(MakeBox("Stack" + std::to_string(i), {0.05f * i, 0.5f + 1.01f * i, 0.03f * i}));
    Rigidbody* pusher = MakeBox("Pusher", {-3, 0.5f, 0});
    pusher->isKinematic(true);
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 10; ++i) {
        Rigidbody* link = MakeBox("Link" + std::to_string(i), {4, 3, 0.1f * i}, {0.3f, 0.02f, 0.1f}, 0.05f);
        auto* joint = link->gameObject()->AddComponent<HingeJoint>();
        joint->anchor({0, 0, -0.05f});
        joint->axis(Vector3::right);
        joint->useSpring(true);
        joint->spring(JointSpring{0.02f, 0.001f, 0});
        if (previous) joint->connectedBody(previous);
        previous = link;
        bodies.push_back(link);
    }
    bodies.push_back(pusher);
    for (int step = 0; step < 200; ++step) {
        pusher->MovePosition(pusher->position() + Vector3{0.02f, 0, 0});
        previous->AddTorque({step % 25 < 12 ? 0.01f : -0.01f, 0, 0});
        if (step == 60) bodies[3]->position({0, 1, 3});
        if (step == 90) bodies[3]->isKinematic(true);
        if (step == 120) bodies[3]->isKinematic(false);
        scene.Step();
    }
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->position();
        const Quaternion q = rb->rotation();
        const Vector3 v = rb->velocity();
        out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
    }
    out.events = zoneProbe->log;
    return out;
}

TEST(ReproducibilityTest, SameOperationsGiveTheSameStateBitForBit) {
    const Outcome first = RunScene();
    const Outcome second = RunScene();
    ASSERT_EQ(first.numbers.size(), second.numbers.size());
    EXPECT_EQ(std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)),
              0);
    EXPECT_EQ(first.events, second.events);
    EXPECT_FALSE(first.events.empty());
    // The scene did something: the pusher travelled and the stack moved.
    EXPECT_GT(first.numbers[first.numbers.size() - 10], 0.5f);
}

// Boxes that come to rest and fall asleep until one is pushed into the others, a fast ball with
// continuous detection, and a swinging chain. With `skipUnreadPredictions` off the world predicts
// every pose as Bullet does; `slept` tells whether some body fell asleep on the way.
Outcome RunRestingScene(bool skipUnreadPredictions, bool& slept) {
    Scene scene;
    Outcome out;
    MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i)
        bodies.push_back(MakeBox("Resting" + std::to_string(i), {1.2f * i, 0.5f, 0}));
    GameObject* ballObject = MakeObject("Ball", {-3, 6, 0});
    ballObject->AddComponent<SphereCollider>()->radius(0.1f);
    auto* ball = ballObject->AddComponent<Rigidbody>();
    ball->collisionDetectionMode(CollisionDetectionMode::Continuous);
    ball->velocity({0, -40, 0});
    bodies.push_back(ball);
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        Rigidbody* link =
            MakeBox("Link" + std::to_string(i), {5, 4 - 0.2f * i, 0}, {0.05f, 0.2f, 0.05f}, 0.1f);
        auto* joint = link->gameObject()->AddComponent<HingeJoint>();
        joint->anchor({0, 0.1f, 0});
        joint->axis(Vector3::forward);
        if (previous) joint->connectedBody(previous);
        previous = link;
        bodies.push_back(link);
    }
    previous->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    PhysicsWorld::Get()->impl().world->skipUnreadPredictions = skipUnreadPredictions;
    slept = false;
    for (int step = 0; step < 260; ++step) {
        if (step == 160) bodies[0]->AddForce({3, 0, 0}, ForceMode::VelocityChange);
        scene.Step();
        for (const Rigidbody* rb : bodies) {
            const Vector3 p = rb->position();
            const Quaternion q = rb->rotation();
            const Vector3 v = rb->velocity();
            out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
            slept = slept || rb->IsSleeping();
        }
    }
    return out;
}

TEST(ReproducibilityTest, LeavingOutUnreadPredictionsChangesNothing) {
    bool slept = false, sleptToo = false;
    const Outcome lean = RunRestingScene(true, slept);
    const Outcome full = RunRestingScene(false, sleptToo);
    ASSERT_EQ(lean.numbers.size(), full.numbers.size());
    EXPECT_EQ(std::memcmp(lean.numbers.data(), full.numbers.data(), lean.numbers.size() * sizeof(float)), 0);
    EXPECT_TRUE(slept);
    // The pushed box reached the next one and moved it (9 bodies of 10 numbers after each step).
    EXPECT_GT(lean.numbers[lean.numbers.size() - 9 * 10 + 10], 1.25f);
}

}  // namespace
