// The exact joint pass eliminates a chain from both ends towards its middle joint. Eliminated from
// one end to the other instead, the same system has the same solution up to rounding: these tests
// run chains of several lengths, hanging from the world or free, both ways from the same start and
// check that the motions agree to far below a joint's own gap and that the joints stay closed.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kLength = 0.1f;
const Vector3 kLinkSize{0.05f, kLength, 0.02f};
constexpr float kLinkMass = 0.05f;

struct ChainCase {
    const char* name;
    int links;
    /// The first link hangs from a world hinge; otherwise the chain is free.
    bool hanging;
};

std::ostream& operator<<(std::ostream& os, const ChainCase& c) {
    return os << c.name;
}

const ChainCase kCases[] = {
    {"TwoFree", 2, false},        {"ThreeHanging", 3, true}, {"FourFree", 4, false},
    {"SevenHanging", 7, true},    {"ElevenFree", 11, false}, {"ThirtyHanging", 30, true},
    {"ThirtyOneFree", 31, false},
};

struct ChainRun {
    /// Link positions after every step.
    std::vector<Vector3> positions;
    /// Largest distance between the two anchors of any joint over the run, metres.
    float largestGap = 0;
};

ChainRun Simulate(const ChainCase& c, bool twoEnded) {
    Scene scene;
    std::vector<Rigidbody*> links;
    std::vector<HingeJoint*> joints;
    for (int i = 0; i < c.links; ++i) {
        Rigidbody* rb =
            MakeBox("Link" + std::to_string(i), {0, -kLength * (0.5f + i), 0}, kLinkSize, kLinkMass);
        Rigidbody* previous = i > 0 ? links.back() : nullptr;
        links.push_back(rb);
        if (!previous && !c.hanging) continue;
        auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
        joint->autoConfigureConnectedAnchor(false);
        joint->anchor({0, kLength / 2, 0});
        joint->axis(Vector3::right);
        joint->connectedAnchor(previous ? Vector3{0, -kLength / 2, 0} : Vector3::zero);
        if (previous) joint->connectedBody(previous);
        joints.push_back(joint);
    }
    // A kick across the hinge axes at both ends and a twist in the middle load every joint.
    links.back()->AddForce({0, 0, 1.5f}, ForceMode::VelocityChange);
    links.front()->AddForce({0, 0.5f, -1.0f}, ForceMode::VelocityChange);
    links[links.size() / 2]->AddTorque({0, 4.0f, 0}, ForceMode::VelocityChange);
    PhysicsWorld::Get()->impl().solver.twoEndedChains = twoEnded;

    ChainRun run;
    for (int step = 0; step < 10; ++step) {
        scene.Step();
        for (const Rigidbody* rb : links)
            run.positions.push_back(rb->position());
        for (size_t i = 0; i < links.size(); ++i) {
            const size_t j = c.hanging ? i : i - 1;  // the joint on link i, if it has one
            if (!c.hanging && i == 0) continue;
            const Rigidbody* rb = links[i];
            const Vector3 a = rb->position() + rb->rotation() * Vector3{0, kLength / 2, 0};
            const Rigidbody* to = i > 0 ? links[i - 1] : nullptr;
            const Vector3 b =
                to ? to->position() + to->rotation() * Vector3{0, -kLength / 2, 0} : Vector3::zero;
            run.largestGap = std::max(run.largestGap, Vector3::Distance(a, b));
            EXPECT_FALSE(joints[j]->broken());
        }
    }
    return run;
}

class ChainEliminationTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainEliminationTest, BothEndsGiveTheMotionOfOneEnd) {
    const ChainRun both = Simulate(GetParam(), true);
    const ChainRun one = Simulate(GetParam(), false);
    ASSERT_EQ(both.positions.size(), one.positions.size());
    float largestDifference = 0;
    for (size_t i = 0; i < both.positions.size(); ++i)
        largestDifference =
            std::max(largestDifference, Vector3::Distance(both.positions[i], one.positions[i]));
    // Rounding only: a micrometre over ten steps, against joints held to a few tenths of a
    // millimetre through the kicks (the velocity solve leaves the spin's drift to the next step).
    EXPECT_LT(largestDifference, 1e-6f);
    EXPECT_LT(both.largestGap, 3e-4f);
    EXPECT_LT(one.largestGap, 3e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, ChainEliminationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

}  // namespace
