#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

/// Runs a function in every FixedUpdate of its object.
class Driver : public GameBehaviour {
public:
    std::function<void()> onFixed;
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
};

/// How the links' transforms are nested.
enum class Nesting { Flat, UnderRoot, EachUnderPrevious };

struct InterpolationCase {
    Nesting nesting;
    float frameSeconds;  // render frame length: steps fall between frames at varying alphas
};

/// A hinged chain of light sprung links, the head pulled and turned 30° once; returns the bodies'
/// simulated poses (position, rotation) after `frames` frames.
std::vector<float> RunChain(const InterpolationCase& c, bool interpolate, int frames) {
    Scene scene;
    GameObject* root = c.nesting == Nesting::UnderRoot ? MakeObject("Strip", {0.3f, 1.0f, 0}) : nullptr;
    std::vector<Rigidbody*> links;
    for (int i = 0; i < 6; ++i) {
        GameObject* parent = root;
        if (c.nesting == Nesting::EachUnderPrevious && !links.empty()) parent = links.back()->gameObject();
        GameObject* go = MakeObject("Link" + std::to_string(i), {0, 2.0f, -0.1f * i}, parent);
        go->AddComponent<BoxCollider>()->size({0.5f, 0.01f, 0.1f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass(0.05f);
        rb->interpolation(interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
        if (!links.empty()) {
            auto* joint = go->AddComponent<HingeJoint>();
            joint->anchor({0, 0, 0.05f});
            joint->axis(Vector3::right);
            joint->connectedBody(links.back());
            joint->useSpring(true);
            JointSpring spring;
            spring.spring = 0.03f;
            joint->spring(spring);
        }
        links.push_back(rb);
    }
    Rigidbody* head = links.front();
    int step = 0;
    auto* driver = head->gameObject()->AddComponent<Driver>();
    driver->onFixed = [&] {
        head->AddForce({0, 3, 3}, ForceMode::Acceleration);
        if (++step == 10) head->rotation(Quaternion::AngleAxis(30.0f, Vector3::right) * head->rotation());
    };
    for (int i = 0; i < frames; ++i)
        scene.engine.Tick(c.frameSeconds);
    std::vector<float> out;
    for (Rigidbody* rb : links) {
        const Vector3 p = rb->position();
        const Quaternion q = rb->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

class InterpolationTest : public ::testing::TestWithParam<InterpolationCase> {};

// Interpolation only changes what is drawn between steps: the simulation is the same with it on.
TEST_P(InterpolationTest, SimulationIsTheSameWithInterpolationOnOrOff) {
    const int frames = 120;
    const std::vector<float> off = RunChain(GetParam(), false, frames);
    const std::vector<float> on = RunChain(GetParam(), true, frames);
    ASSERT_EQ(off.size(), on.size());
    for (size_t i = 0; i < off.size(); ++i)
        EXPECT_NEAR(on[i], off[i], 1e-5f) << "link " << i / 7 << " component " << i % 7;
    // The chain moved: the head left its start.
    EXPECT_GT(std::fabs(off[1] - 2.0f), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Table, InterpolationTest,
                         ::testing::Values(InterpolationCase{Nesting::Flat, 1.0f / 60.0f},
                                           InterpolationCase{Nesting::Flat, 1.0f / 144.0f},
                                           InterpolationCase{Nesting::UnderRoot, 1.0f / 60.0f},
                                           InterpolationCase{Nesting::EachUnderPrevious, 1.0f / 60.0f}));

}  // namespace

namespace {

/// Moves its object down by a fixed amount every frame until it reaches `to`.
class Lowerer : public GameBehaviour {
public:
    float to = 0.0f;
    float perFrame = 0.0f;
    void Update() override {
        Vector3 p = transform()->position();
        p.y = std::max(to, p.y - perFrame);
        transform()->position(p);
    }
};

// A kinematic body placed under an object that game code moves every frame (a level chunk laid
// from above) keeps its place on that object, with interpolation on as with it off: the pose shown
// between steps must not be taken for a move of the body itself.
TEST(InterpolationUnderAMovingParent, KinematicBodyKeepsItsLocalPose) {
    for (const bool interpolate : {false, true}) {
        Scene scene;
        GameObject* chunk = MakeObject("Chunk", {0, 20, 5});
        auto* lowerer = chunk->AddComponent<Lowerer>();
        lowerer->perFrame = 20.0f / 45.0f;
        GameObject* spike = MakeObject("Spike", {0, 21, 5}, chunk);
        spike->AddComponent<BoxCollider>()->size({0.2f, 0.9f, 0.2f});
        auto* rb = spike->AddComponent<Rigidbody>();
        rb->isKinematic(true);
        rb->interpolation(interpolate ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
        for (int i = 0; i < 90; ++i)
            scene.engine.Tick(1.0f / 60.0f);
        SCOPED_TRACE(interpolate ? "interpolated" : "not interpolated");
        EXPECT_NEAR(chunk->transform()->position().y, 0.0f, 1e-5f);
        EXPECT_NEAR(spike->transform()->localPosition().y, 1.0f, 1e-4f);
        EXPECT_NEAR(spike->transform()->position().y, 1.0f, 1e-4f);
        EXPECT_NEAR(rb->position().y, 1.0f, 1e-4f);
    }
}

}  // namespace
