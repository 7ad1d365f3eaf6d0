#include "PaperJointsTestSupport.h"

#include "engine/assets/TypeRegistry.h"
#include "game/paper/joints/HingeJointOffsetFixer.h"
#include "game/paper/joints/MyHingeJointSpring.h"
#include "game/paper/joints/MyJoint.h"
#include "game/paper/joints/PaperJoint.h"
#include "game/paper/joints/Planer.h"
#include "game/paper/joints/PlanerAdvanced.h"

#include <cmath>
#include <vector>

namespace paperjointstest {
namespace {

class PlanerTest : public PaperJointsTest {};

// One physics step of a free body carrying a Planer; velocities in the body's local axes.
TEST_F(PlanerTest, DampsEachLocalAxisByDragAndTheSpeedAcrossIt) {
    struct Case {
        const char* name;
        Vector3 drag, lift;
        Vector3 euler;  // body rotation
        Vector3 localVelocity;
        Vector3 expectedLocal;
        bool enabled = true;
    };
    const Case cases[] = {
        {"at rest", {3, 3, 3}, {5, 5, 5}, {10, 20, 30}, {0, 0, 0}, {0, 0, 0}},
        // Gliding: moving at 10 along z kills the y speed in one 0.01 s step, z is kept.
        {"planes", {0, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 2, 10}, {0, 0, 10}},
        {"planes when turned", {0, 0, 0}, {0, 10, 0}, {0, 90, 30}, {0, -3, 10}, {0, 0, 10}},
        {"planes when pitched", {0, 0, 0}, {0, 10, 0}, {-35, 0, 0}, {0, 1, 10}, {0, 0, 10}},
        // Constant drag alone: factors 1 - 10·0.01 and 1 - 20·0.01.
        {"drag", {10, 20, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.9f, 0.8f, 1}},
        // Lift on x scales with the speed along y and z: |(0, 0, 4)| · 10 = 40, factor 0.6.
        {"lift from the other axes", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {3, 0, 4}, {1.8f, 0, 4}},
        // Lift on z sees x and y: |(3, 4)| · 2 = 10, plus drag 10: factor 0.8.
        {"lift and drag add", {0, 0, 10}, {0, 0, 2}, {0, 0, 0}, {3, 4, 5}, {3, 4, 4}},
        // Huge coefficients stop an axis, never reverse it.
        {"never reverses", {1000, 1000, 1000}, {0, 0, 0}, {0, 0, 0}, {2, -3, 4}, {0, 0, 0}},
        {"never reverses with lift", {0, 0, 0}, {500, 500, 500}, {0, 45, 0}, {-2, 3, -4}, {0, 0, 0}},
        {"switched off", {10, 20, 30}, {5, 5, 5}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion rotation = Quaternion::Euler(c.euler);
        engine::Rigidbody* rb = MakeBody(c.name, {0, 0, 0}, rotation);
        auto* planer = rb->gameObject()->AddComponent<Planer>();
        planer->drag = c.drag;
        planer->lift = c.lift;
        planer->enabled(c.enabled);
        rb->velocity(rotation * c.localVelocity);
        Step();
        EXPECT_VEC_NEAR(Quaternion::Inverse(rb->rotation()) * rb->velocity(), c.expectedLocal, 1e-3f);
        engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(PlanerTest, FindsTheBodyOnItsObjectAndSkipsWithoutOne) {
    engine::Rigidbody* rb = MakeBody("Section", {0, 0, 0});
    auto* planer = rb->gameObject()->AddComponent<Planer>();
    planer->drag = {50, 50, 50};
    rb->velocity({0, 0, 2});

    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* lonely = bare->AddComponent<Planer>();
    lonely->drag = {50, 50, 50};

    Step();
    EXPECT_EQ(planer->rb.get(), rb);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
    EXPECT_EQ(lonely->rb.get(), nullptr);
}

// PlanerAdvanced pushes with a force: Δv = F·dt/m, and a force off the centre turns the body.
TEST_F(PlanerTest, AdvancedPushesAgainstTheDampedVelocityAtItsPoint) {
    struct Case {
        const char* name;
        Vector3 drag;
        Vector3 position;
        Vector3 orientation;
        Vector3 velocity;          // world = local here
        Vector3 expectedVelocity;  // after one step
        float expectedSpinX;       // sign of the angular velocity about x afterwards (0: none)
    };
    // Mass 2, step 0.01: drag 50 on an axis halves that speed component of the force point,
    // so F = −v/2 and Δv = F · 0.01 / 2.
    const Case cases[] = {
        {"at rest", {50, 50, 50}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
        {"at the centre", {0, 50, 0}, {0, 0, 0}, {0, 0, 0}, {0, 4, 0}, {0, 3.99f, 0}, 0},
        // At the front end the force (0, −2, 0) also turns the body: (0, 0, 1) × (0, −2, 0) = +x.
        {"at the front end", {0, 50, 0}, {0, 0, 1}, {0, 0, 0}, {0, 4, 0}, {0, 3.99f, 0}, 1},
        {"at the back end", {0, 50, 0}, {0, 0, -1}, {0, 0, 0}, {0, 4, 0}, {0, 3.99f, 0}, -1},
        // A quarter turn about z moves the y speed onto the turned frame's −x axis, which has
        // no drag here.
        {"turned frame", {0, 50, 0}, {0, 0, 0}, {0, 0, 90}, {0, 4, 0}, {0, 4, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Rigidbody* rb = MakeBody(c.name, {0, 0, 0}, Quaternion::identity, 2.0f);
        auto* planer = rb->gameObject()->AddComponent<PlanerAdvanced>();
        planer->drag = c.drag;
        planer->position = c.position;
        planer->orientation = c.orientation;
        rb->velocity(c.velocity);
        Step();
        EXPECT_VEC_NEAR(rb->velocity(), c.expectedVelocity, 1e-4f);
        const float spin = rb->angularVelocity().x;
        if (c.expectedSpinX == 0) {
            EXPECT_NEAR(spin, 0.0f, 1e-5f);
        } else {
            EXPECT_GT(spin * c.expectedSpinX, 1e-3f);
        }
        engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST(PlanerAdvancedDelta, ReadsTheChangeInTheTurnedFrame) {
    // Without a turn the change is Planer's: v · factor − v.
    EXPECT_VEC_NEAR(PlanerAdvanced::GetDampingDelta({1, 2, 10}, {0, 0, 0}, {0, 0, 0}, {0, 10, 0}, 0.01f),
                    Vector3(0, -2, 0), 1e-5f);
    // A quarter turn about y reads local z as turned x: the z speed is damped on the x axis of
    // the turned frame and the change stays expressed there.
    EXPECT_VEC_NEAR(PlanerAdvanced::GetDampingDelta({0, 0, 4}, {0, 90, 0}, {50, 0, 0}, {0, 0, 0}, 0.01f),
                    Vector3(-2, 0, 0), 1e-4f);
}

// A strip of four hinged sections thrown forward at 10 m/s under gravity, every section with
// the strip's components. Gliding, the sections lose their sinking speed each step; without
// lift they drop like stones. Either way the chain holds together.
TEST_F(PlanerTest, HingedStripGlidesInsteadOfDropping) {
    struct Case {
        float lift;
        float minSink, maxSink;  // mean vertical speed after 1 s, m/s
    };
    const Case cases[] = {{0, -10.5f, -9.0f}, {1, -1.5f, 0.0f}};
    engine::Physics::gravity = {0, -9.81f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lift " << c.lift);
        std::vector<engine::Rigidbody*> sections;
        for (int i = 0; i < 4; ++i) {
            engine::Rigidbody* rb = MakeBody("Section" + std::to_string(i), {0, 10, -1.0f * i});
            auto* planer = rb->gameObject()->AddComponent<Planer>();
            planer->lift = {0, c.lift, 0};
            auto* spring = rb->gameObject()->AddComponent<MyHingeJointSpring>();
            spring->spring = 0.5f;  // no damper: it would brake the sinking of all but the head too
            rb->gameObject()->AddComponent<HingeJointOffsetFixer>();
            if (i > 0) Hinge(rb, sections.back());
            rb->velocity({0, 0, 10});
            sections.push_back(rb);
        }
        Step(100);
        float sink = 0;
        for (engine::Rigidbody* rb : sections) {
            ASSERT_TRUE(std::isfinite(rb->position().magnitude()));
            sink += rb->velocity().y / sections.size();
        }
        EXPECT_GE(sink, c.minSink);
        EXPECT_LE(sink, c.maxSink);
        EXPECT_GT(sections[0]->velocity().z, 5.0f);
        for (size_t i = 1; i < sections.size(); ++i)
            EXPECT_VEC_NEAR(FrontEnd(sections[i]), BackEnd(sections[i - 1]), 0.02f);
        for (engine::Rigidbody* rb : sections)
            engine::Object::DestroyImmediate(rb->gameObject());
    }
}

TEST(PaperJointsTypes, AreKnownToSceneDataByTheirNames) {
    for (const char* name : {"Planer", "PlanerAdvanced", "MyHingeJointSpring", "HingeJointOffsetFixer",
                             "PaperJoint", "MyJoint"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* type = engine::TypeRegistry::FindComponent(name);
        ASSERT_NE(type, nullptr);
        EXPECT_NE(type->reflect, nullptr);
    }
}

}  // namespace
}  // namespace paperjointstest
