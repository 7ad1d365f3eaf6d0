// Objects that grow in or shrink away keep their bodies and joints: each collider gets a shape of
// its new size in place, and the body (centre of mass, inertia, joint frames) follows, so what
// they touch meets them at the new size.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kGrowSteps = 60;

/// The world's build and rescale counters at one moment.
struct Counts {
    int64_t bodiesBuilt = 0, bodiesRebuilt = 0, jointsBuilt = 0, jointsRebuilt = 0, rescaled = 0;
    static Counts Now() {
        const PhysicsWorld* w = PhysicsWorld::Get();
        return {w->totalBodiesBuilt(), w->totalBodiesRebuilt(), w->totalJointsBuilt(),
                w->totalJointsRebuilt(), w->totalShapesRescaled()};
    }
};

/// Nothing was built or rebuilt since `before`.
void ExpectNothingBuilt(const Counts& before) {
    const Counts now = Counts::Now();
    EXPECT_EQ(now.bodiesBuilt, before.bodiesBuilt);
    EXPECT_EQ(now.bodiesRebuilt, before.bodiesRebuilt);
    EXPECT_EQ(now.jointsBuilt, before.jointsBuilt);
    EXPECT_EQ(now.jointsRebuilt, before.jointsRebuilt);
}

/// Scales `t` uniformly from `from` to `to` over kGrowSteps physics steps, one change per step.
void Grow(Scene& scene, Transform* t, float from, float to) {
    for (int i = 1; i <= kGrowSteps; ++i) {
        const float s = from + (to - from) * static_cast<float>(i) / kGrowSteps;
        t->localScale(Vector3::one * s);
        scene.Step();
    }
}

GameObject* MakeFloor() {
    return MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject();
}

/// Shapes of a body resting on the floor, half a unit high at scale 1, with their collider count.
struct ShapeCase {
    const char* what;
    int colliders;
    std::function<void(GameObject*)> add;
};

const ShapeCase kShapes[] = {
    {"box", 1, [](GameObject* go) { go->AddComponent<BoxCollider>()->size(Vector3::one); }},
    {"sphere", 1, [](GameObject* go) { go->AddComponent<SphereCollider>()->radius(0.5f); }},
    {"capsule", 1,
     [](GameObject* go) {
         auto* capsule = go->AddComponent<CapsuleCollider>();  // lying along x
         capsule->radius(0.5f);
         capsule->height(2.0f);
         capsule->direction(0);
     }},
    {"convex hull", 1,
     [](GameObject* go) {
         std::vector<Vector3> corners;
         for (int i = 0; i < 8; ++i)
             corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
         go->AddComponent<ConvexHullCollider>()->points(corners);
     }},
    {"compound: a box and a sphere on a child", 2,
     [](GameObject* go) {
         go->AddComponent<BoxCollider>()->size(Vector3::one);
         GameObject* side = MakeObject("Side", go->transform()->position(), go);
         side->transform()->localPosition({0, -0.25f, 0.75f});
         side->AddComponent<SphereCollider>()->radius(0.25f);
     }},
};

/// A body of `shape` under a parent of uniform scale `scale` standing at `base` on the floor.
Rigidbody* MakeScaledBody(const ShapeCase& shape, const Vector3& base, float scale) {
    GameObject* parent = MakeObject("Grower", base);
    parent->transform()->localScale(Vector3::one * scale);
    GameObject* go = MakeObject("Body", base + Vector3{0, 0.5f * scale, 0}, parent);
    shape.add(go);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass(2.0f);
    return rb;
}

// A body under a parent that grows (or shrinks) about the floor point below it: every step has a
// new shape in place, never a new body, and the body settles on the floor at its new height with
// the inertia and centre of mass of a body built at that size (mass stays the body's own).
TEST(ScaledBodyTest, ABodyScaledOverManyStepsIsNeverRebuiltAndRestsAtItsNewSize) {
    struct Range {
        float from, to;
    };
    for (const ShapeCase& shape : kShapes) {
        for (const Range range : {Range{1.0f, 2.0f}, Range{2.0f, 1.0f}}) {
            SCOPED_TRACE(std::string(shape.what) + (range.to > range.from ? ", growing" : ", shrinking"));
            Scene scene;
            MakeFloor();
            Rigidbody* rb = MakeScaledBody(shape, {1, 0, -2}, range.from);
            Rigidbody* reference = MakeScaledBody(shape, {-5, 0, 5}, range.to);
            scene.Step(40);
            ASSERT_NEAR(rb->position().y, 0.5f * range.from, 0.01f) << "resting at the first size";
            const Counts before = Counts::Now();

            Grow(scene, rb->transform()->parent(), range.from, range.to);
            scene.Step(60);

            ExpectNothingBuilt(before);
            EXPECT_EQ(Counts::Now().rescaled - before.rescaled, kGrowSteps * shape.colliders);
            EXPECT_NEAR(rb->position().y, 0.5f * range.to, 0.01f) << "resting at the new size";
            EXPECT_LT(rb->velocity().magnitude(), 0.05f);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rb->inertiaTensor()[k], reference->inertiaTensor()[k],
                            1e-4f * reference->inertiaTensor()[k])
                    << "axis " << k;
            const Vector3 com = rb->transform()->InverseTransformPoint(rb->worldCenterOfMass());
            const Vector3 referenceCom =
                reference->transform()->InverseTransformPoint(reference->worldCenterOfMass());
            EXPECT_NEAR((com - referenceCom).magnitude(), 0.0f, 1e-4f);
            EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
        }
    }
}

// A static collider and a kinematic body that grow under a resting ball lift it to their new top.
TEST(ScaledBodyTest, ASupportThatGrowsLiftsWhatRestsOnIt) {
    const bool kinematic[] = {false, true};
    for (bool isKinematic : kinematic) {
        SCOPED_TRACE(isKinematic ? "kinematic body" : "static collider");
        Scene scene;
        MakeFloor();
        GameObject* support = MakeObject("Support", {0, 0.5f, 0});
        support->AddComponent<BoxCollider>()->size({2, 1, 2});
        if (isKinematic) support->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* ballObject = MakeObject("Ball", {0, 1.3f, 0});
        ballObject->AddComponent<SphereCollider>()->radius(0.25f);
        Rigidbody* ball = ballObject->AddComponent<Rigidbody>();
        scene.Step(40);
        ASSERT_NEAR(ball->position().y, 1.25f, 0.01f);
        const Counts before = Counts::Now();

        // Growing from the floor up: the support's centre rises with its height.
        for (int i = 1; i <= kGrowSteps; ++i) {
            const float s = 1.0f + static_cast<float>(i) / kGrowSteps;
            support->transform()->localScale({1, s, 1});
            support->transform()->position({0, 0.5f * s, 0});
            scene.Step();
        }
        scene.Step(40);

        ExpectNothingBuilt(before);
        EXPECT_EQ(Counts::Now().rescaled - before.rescaled, kGrowSteps);
        EXPECT_NEAR(ball->position().y, 2.25f, 0.01f) << "on the support's new top";
    }
}

// A trigger that grows reports a body it now reaches, whether it stands alone or rides a body.
TEST(ScaledBodyTest, ATriggerThatGrowsReportsWhatItNowReaches) {
    const bool riding[] = {false, true};
    for (bool onBody : riding) {
        SCOPED_TRACE(onBody ? "trigger riding a kinematic body" : "trigger of its own");
        Scene scene;
        Physics::gravity = Vector3::zero;
        GameObject* holder = MakeObject("Holder", {0, 2, 0});
        if (onBody) holder->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* zone = MakeObject("Zone", {0, 2, 0}, holder);
        auto* box = zone->AddComponent<BoxCollider>();
        box->size(Vector3::one);
        box->isTrigger(true);
        auto* probe = zone->AddComponent<Probe>();
        GameObject* ballObject = MakeObject("Ball", {1.2f, 2, 0});
        ballObject->AddComponent<SphereCollider>()->radius(0.1f);
        ballObject->AddComponent<Rigidbody>();
        scene.Step(3);
        const Counts before = Counts::Now();

        // The zone's face reaches the ball's near side at a scale of 2.2.
        float scaleAtEnter = 0.0f;
        for (int i = 1; i <= kGrowSteps && scaleAtEnter == 0.0f; ++i) {
            const float s = 1.0f + 2.0f * static_cast<float>(i) / kGrowSteps;
            zone->transform()->localScale(Vector3::one * s);
            scene.Step();
            if (probe->Count("enter:Ball") > 0) scaleAtEnter = s;
        }

        EXPECT_EQ(probe->Count("enter:Ball"), 1);
        EXPECT_GT(scaleAtEnter, 2.1f);
        EXPECT_LT(scaleAtEnter, 2.4f);
        ExpectNothingBuilt(before);
        EXPECT_GT(Counts::Now().rescaled, before.rescaled);
    }
}

// A box hanging on a hinge keeps its joint while it or the body it hangs from grows: the anchor
// scales with its body, so the box ends where its new size puts it.
TEST(ScaledBodyTest, AJointFollowsTheScaleOfTheBodiesItJoins) {
    const bool hangerGrows[] = {false, true};
    for (bool hanger : hangerGrows) {
        SCOPED_TRACE(hanger ? "the body it hangs from grows" : "the hanging box grows");
        Scene scene;
        // The hanger: a kinematic box 1 wide whose bottom face is at y = 2.5.
        GameObject* top = MakeObject("Hanger", {0, 3, 0});
        top->AddComponent<BoxCollider>()->size(Vector3::one);
        Rigidbody* hangerBody = top->AddComponent<Rigidbody>();
        hangerBody->isKinematic(true);
        // The box hangs from the middle of its top face, which starts at the hanger's bottom face.
        Rigidbody* box = MakeBox("Box", {0, 2, 0});
        box->transform()->localScale(Vector3::one * 0.5f);
        box->transform()->position({0, 2.25f, 0});
        auto* hinge = box->gameObject()->AddComponent<HingeJoint>();
        hinge->axis(Vector3::right);
        hinge->anchor({0, 0.5f, 0});
        hinge->connectedBody(hangerBody);
        scene.Step(40);
        const Counts before = Counts::Now();

        Transform* grown = hanger ? top->transform() : box->transform();
        const float from = grown->localScale().x;
        Grow(scene, grown, from, 2.0f * from);
        scene.Step(100);

        ExpectNothingBuilt(before);
        EXPECT_GT(Counts::Now().rescaled, before.rescaled);
        // The hanger grows about its centre (its bottom face goes down to 2.0); the box grows
        // about its own centre and is pulled down until its top face meets the hanger's.
        const float pivot = hanger ? 2.0f : 2.5f;
        const float half = hanger ? 0.25f : 0.5f;
        EXPECT_NEAR(box->position().y, pivot - half, 0.01f);
        const Vector3 anchor = box->transform()->TransformPoint(hinge->anchor());
        EXPECT_NEAR(anchor.y, pivot, 0.005f);
        EXPECT_NEAR(anchor.x, 0.0f, 0.005f);
    }
}

// A spinning body with a large non-uniform scale reads a slightly different world scale back
// every step (rounding of its rotated matrix, a few parts in ten million): that is no change of
// size. A small change of a tiny scale is one.
TEST(ScaledBodyTest, ScaleChangesCountRelativeToTheScale) {
    {
        SCOPED_TRACE("spinning, scale 44 x 36 x 44");
        Scene scene;
        Physics::gravity = Vector3::zero;
        Rigidbody* rb = MakeBox("Spinner", {0, 0, 0}, {0.025f, 0.0125f, 0.05f});
        rb->transform()->localScale({44, 36, 44});
        rb->angularDrag(0.0f);
        rb->angularVelocity({1.3f, 2.1f, -0.7f});
        scene.Step(2);
        const Counts before = Counts::Now();
        const Quaternion start = rb->rotation();
        scene.Step(150);
        ExpectNothingBuilt(before);
        EXPECT_EQ(Counts::Now().rescaled, before.rescaled);
        EXPECT_LT(std::fabs(Quaternion::Dot(start, rb->rotation())), 0.99f) << "it turned";
    }
    {
        SCOPED_TRACE("growing by 5 %, scale 1e-4");
        Scene scene;
        Physics::gravity = Vector3::zero;
        GameObject* parent = MakeObject("Units", {0, 0, 0});
        parent->transform()->localScale(Vector3::one * 1e-4f);
        GameObject* go = MakeObject("Box", {0, 0, 0}, parent);
        go->AddComponent<BoxCollider>()->size(Vector3::one * 5000.0f);
        go->AddComponent<Rigidbody>();
        scene.Step(2);
        const Counts before = Counts::Now();
        parent->transform()->localScale(Vector3::one * 1.05e-4f);
        scene.Step();
        EXPECT_EQ(Counts::Now().rescaled, before.rescaled + 1);
        EXPECT_NEAR(go->GetComponent<BoxCollider>()->bounds().size().x, 0.525f, 1e-3f);
    }
}

}  // namespace
