// Hinge chains are put back onto their joints after each substep's integration. A chain turning
// fast about its hinge axis opens its joints by several hundredths of a link within a step when
// only velocities are solved (each link moves along a line where it should follow an arc); put
// back, every joint stays within a hundredth of a link. The velocities are the velocity solve's
// own, and a chain whose joints stay closed is never touched.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kLength = 0.1f;
const Vector3 kLinkSize{0.05f, kLength, 0.02f};
constexpr float kLinkMass = 0.05f;

struct SpinCase {
    const char* name;
    int links;
    /// The first link hangs from a world hinge; otherwise the chain is free.
    bool hanging;
    /// Turning speed of the chain about the hinge axis, rad/s.
    float spin;
};

std::ostream& operator<<(std::ostream& os, const SpinCase& c) {
    return os << c.name;
}

struct Chain {
    std::vector<Rigidbody*> links;
    std::vector<HingeJoint*> joints;

    /// Largest distance between the two anchors of any joint, metres.
    float LargestGap() const {
        float gap = 0;
        for (size_t i = 0; i < links.size(); ++i) {
            const Rigidbody* rb = links[i];
            const Rigidbody* to = i > 0 ? links[i - 1] : nullptr;
            if (!to && joints.size() < links.size()) continue;
            const Vector3 a = rb->position() + rb->rotation() * Vector3{0, kLength / 2, 0};
            const Vector3 b =
                to ? to->position() + to->rotation() * Vector3{0, -kLength / 2, 0} : Vector3::zero;
            gap = std::max(gap, Vector3::Distance(a, b));
        }
        return gap;
    }
};

Chain MakeChain(const SpinCase& c) {
    Chain chain;
    for (int i = 0; i < c.links; ++i) {
        Rigidbody* rb =
            MakeBox("Link" + std::to_string(i), {0, -kLength * (0.5f + i), 0}, kLinkSize, kLinkMass);
        rb->maxAngularVelocity(1000.0f);
        Rigidbody* previous = i > 0 ? chain.links.back() : nullptr;
        chain.links.push_back(rb);
        if (!previous && !c.hanging) continue;
        auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
        joint->autoConfigureConnectedAnchor(false);
        joint->anchor({0, kLength / 2, 0});
        joint->axis(Vector3::right);
        joint->connectedAnchor(previous ? Vector3{0, -kLength / 2, 0} : Vector3::zero);
        if (previous) joint->connectedBody(previous);
        chain.joints.push_back(joint);
    }
    // The whole chain turning about its pivot (the world hinge, else its middle) as one body.
    const Vector3 pivot = c.hanging ? Vector3::zero : Vector3{0, -kLength * c.links / 2.0f, 0};
    const Vector3 spin{c.spin, 0, 0};
    for (Rigidbody* rb : chain.links) {
        rb->angularVelocity(spin);
        rb->velocity(Vector3::Cross(spin, rb->position() - pivot));
    }
    return chain;
}

struct SpinRun {
    /// Largest joint gap after each step, metres.
    std::vector<float> gaps;
    std::vector<Vector3> positions, velocities, angularVelocities;
    int64_t projections = 0;
};

SpinRun Spin(const SpinCase& c, bool project, int steps, int substeps = 5) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Physics::substeps = substeps;
    PhysicsWorld::Get()->impl().solver.projectJoints = project;
    Chain chain = MakeChain(c);
    SpinRun run;
    for (int s = 0; s < steps; ++s) {
        scene.Step();
        run.gaps.push_back(chain.LargestGap());
        for (const Rigidbody* rb : chain.links) {
            run.positions.push_back(rb->position());
            run.velocities.push_back(rb->velocity());
            run.angularVelocities.push_back(rb->angularVelocity());
        }
        for (const HingeJoint* j : chain.joints)
            EXPECT_FALSE(j->broken());
    }
    run.projections = PhysicsWorld::Get()->impl().solver.projections();
    return run;
}

float Largest(const std::vector<float>& values) {
    return values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
}

const SpinCase kSpins[] = {
    {"TwoFree", 2, false, 150.0f},
    {"SevenHanging", 7, true, 100.0f},
    {"ThirtyFree", 30, false, 40.0f},
    {"ElevenHanging", 11, true, 60.0f},
};

class JointProjectionTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(JointProjectionTest, SpinningLinksStayOnTheirJoints) {
    const SpinRun loose = Spin(GetParam(), false, 3);
    const SpinRun held = Spin(GetParam(), true, 3);
    // Velocities alone let the joints open (the fault this guards against)...
    EXPECT_GT(Largest(loose.gaps), 0.05f * kLength);
    EXPECT_EQ(loose.projections, 0);
    // ...put back after every substep they stay within a hundredth of a link.
    EXPECT_LT(Largest(held.gaps), 0.01f * kLength);
    EXPECT_GT(held.projections, 0);
    for (const Vector3& p : held.positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

INSTANTIATE_TEST_SUITE_P(Table, JointProjectionTest, ::testing::ValuesIn(kSpins),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.name; });

// Only poses are put back: with one substep a step's velocities are the velocity solve's, bit for
// bit, while the poses differ.
TEST(JointProjection, LeavesTheVelocitiesAsSolved) {
    const SpinCase c{"SevenHanging", 7, true, 30.0f};
    const SpinRun loose = Spin(c, false, 1, 1);
    const SpinRun held = Spin(c, true, 1, 1);
    ASSERT_EQ(loose.velocities.size(), held.velocities.size());
    EXPECT_GT(held.projections, 0);
    float moved = 0;
    for (size_t i = 0; i < held.velocities.size(); ++i) {
        EXPECT_EQ(loose.velocities[i], held.velocities[i]) << "link " << i;
        EXPECT_EQ(loose.angularVelocities[i], held.angularVelocities[i]) << "link " << i;
        moved = std::max(moved, Vector3::Distance(loose.positions[i], held.positions[i]));
    }
    EXPECT_GT(moved, 1e-3f);
}

// A chain whose joints stay closed (turning at a few radians per second) moves exactly as without
// the projection: it never runs.
TEST(JointProjection, ClosedJointsAreLeftAlone) {
    const SpinCase c{"ThirtyHanging", 30, true, 4.0f};
    const SpinRun plain = Spin(c, false, 50);
    const SpinRun held = Spin(c, true, 50);
    EXPECT_EQ(held.projections, 0);
    ASSERT_EQ(plain.positions.size(), held.positions.size());
    for (size_t i = 0; i < held.positions.size(); ++i)
        ASSERT_EQ(plain.positions[i], held.positions[i]) << "entry " << i;
    EXPECT_LT(Largest(held.gaps), 0.01f * kLength);
}

}  // namespace
