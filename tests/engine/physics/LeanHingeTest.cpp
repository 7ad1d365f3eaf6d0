// The hinge's own rows (LeanHingeConstraint) against the general six-axis constraint they replace:
// the same small setups run with Physics::leanHinges off and on must move alike.

#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LeanHingeConstraint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

/// What the swinging box is hinged to.
enum class Partner { World, KinematicBlock };

/// How one hinged setup is built and pushed.
struct SwingCase {
    const char* name;
    Vector3 size;  // of the swinging box, hinged about x at its top face
    float mass;
    bool gravity;
    float kick;      // initial speed along z of the box's centre, m/s
    bool useLimits;  // ±35°
    bool useSpring;
    float stiffness;  // N·m/rad
    float damper;     // N·m·s/rad
    Partner partner;
    int steps;
    float tolerance;  // largest angle difference allowed, degrees
};

std::ostream& operator<<(std::ostream& os, const SwingCase& c) {
    return os << c.name;
}

/// Angle and speed readouts of the hinge after every step, and how the joint was built.
struct SwingRun {
    std::vector<float> angles;
    std::vector<float> speeds;
    bool lean = false;
};

const physics_detail::LeanHingeConstraint* LeanOf(const Joint* joint) {
    return dynamic_cast<const physics_detail::LeanHingeConstraint*>(joint->state()->constraint.get());
}

SwingRun Swing(const SwingCase& c, bool lean) {
    Scene scene;
    Physics::leanHinges = lean;
    // The rows alone are compared: the general constraint's chains are not put back onto their
    // joints after integration, so neither are the lean hinge's here.
    PhysicsWorld::Get()->impl().solver.projectJoints = false;
    if (!c.gravity) Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Leaf", {0, -c.size.y / 2, 0}, c.size, c.mass);
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    joint->anchor({0, c.size.y / 2, 0});
    joint->axis(Vector3::right);
    if (c.partner == Partner::KinematicBlock) {
        Rigidbody* block = MakeBox("Block", {0, 0.05f, 0}, {0.5f, 0.1f, 0.5f});
        block->isKinematic(true);
        joint->connectedBody(block);
    }
    joint->useLimits(c.useLimits);
    joint->limits(JointLimits{-35.0f, 35.0f});
    joint->useSpring(c.useSpring);
    joint->spring(JointSpring{c.stiffness, c.damper, 0.0f});
    rb->AddForce({0, 0, c.kick}, ForceMode::VelocityChange);
    SwingRun run;
    for (int i = 0; i < c.steps; ++i) {
        scene.Step();
        run.angles.push_back(joint->angle());
        run.speeds.push_back(joint->velocity());
    }
    const auto* constraint = LeanOf(joint);
    run.lean = constraint && constraint->lean();
    return run;
}

/// Times (in steps, interpolated) at which the angle crosses zero going up.
std::vector<float> UpCrossings(const std::vector<float>& angles) {
    std::vector<float> times;
    for (size_t i = 1; i < angles.size(); ++i)
        if (angles[i - 1] < 0 && angles[i] >= 0)
            times.push_back(static_cast<float>(i - 1) + angles[i - 1] / (angles[i - 1] - angles[i]));
    return times;
}

float LargestMagnitude(const std::vector<float>& values, size_t from = 0) {
    float m = 0;
    for (size_t i = from; i < values.size(); ++i)
        m = std::max(m, std::fabs(values[i]));
    return m;
}

class LeanHingeTest : public ::testing::TestWithParam<SwingCase> {};

TEST_P(LeanHingeTest, MovesLikeTheGeneralConstraint) {
    const SwingCase c = GetParam();
    const SwingRun base = Swing(c, false);
    const SwingRun lean = Swing(c, true);
    EXPECT_FALSE(base.lean);
    EXPECT_TRUE(lean.lean) << "the hinge did not write its own rows";
    ASSERT_EQ(base.angles.size(), lean.angles.size());
    float worst = 0;
    for (size_t i = 0; i < base.angles.size(); ++i)
        worst = std::max(worst, std::fabs(base.angles[i] - lean.angles[i]));
    EXPECT_LT(worst, c.tolerance);
    // The setups really swing (more than five times the tolerance).
    EXPECT_GT(LargestMagnitude(lean.angles), 5 * c.tolerance);

    const std::vector<float> upBase = UpCrossings(base.angles);
    const std::vector<float> upLean = UpCrossings(lean.angles);
    if (c.gravity && !c.useLimits) {
        // A pendulum: the same period (and a swing that keeps going for several of them).
        ASSERT_GE(upBase.size(), 3u);
        ASSERT_EQ(upBase.size(), upLean.size());
        const float periodBase = (upBase.back() - upBase.front()) / static_cast<float>(upBase.size() - 1);
        const float periodLean = (upLean.back() - upLean.front()) / static_cast<float>(upLean.size() - 1);
        EXPECT_NEAR(periodLean, periodBase, 0.01f * periodBase);
    }
    if (c.useLimits) {
        // Both stop the turn at the limits, to within a degree or two of overshoot.
        EXPECT_GT(LargestMagnitude(base.angles), 34.0f);
        EXPECT_GT(LargestMagnitude(lean.angles), 34.0f);
        EXPECT_LT(LargestMagnitude(base.angles), 37.0f);
        EXPECT_LT(LargestMagnitude(lean.angles), 37.0f);
    }
    if (c.useSpring && !c.gravity) {
        // The spring brings the hinge back to rest.
        const size_t tail = lean.angles.size() - lean.angles.size() / 5;
        EXPECT_LT(LargestMagnitude(lean.angles, tail), 1.0f);
        EXPECT_LT(LargestMagnitude(lean.speeds, tail), 5.0f);
    }
}

// clang-format off
const SwingCase kSwings[] = {
    // name, size, mass, gravity, kick, limits, spring, k, c, partner, steps, tolerance
    {"Pendulum", {0.2f, 1.0f, 0.2f}, 1.0f, true, 1.5f, false, false, 0, 0, Partner::World, 400, 0.5f},
    {"PendulumOnABlock", {0.2f, 1.0f, 0.2f}, 1.0f, true, 1.5f, false, false, 0, 0, Partner::KinematicBlock, 400, 0.5f},
    {"LimitStopsTheSwing", {0.2f, 1.0f, 0.2f}, 1.0f, true, 4.0f, true, false, 0, 0, Partner::World, 150, 2.0f},
    {"SpringReturnsToRest", {0.2f, 1.0f, 0.2f}, 1.0f, false, 1.0f, false, true, 2.0f, 1.0f, Partner::World, 300, 0.5f},
    // The strip's section, with a spring stiff enough to be softened for the substep (in both).
    {"SectionSpring", {0.5f, 0.1f, 0.02f}, 0.05f, false, 1.5f, false, true, 1.0f, 0.02f, Partner::KinematicBlock, 150, 1.0f},
    {"SectionSpringAndLimits", {0.5f, 0.1f, 0.02f}, 0.05f, false, 12.0f, true, true, 1.0f, 0.02f, Partner::KinematicBlock, 150, 2.0f},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, LeanHingeTest, ::testing::ValuesIn(kSwings),
                         [](const ::testing::TestParamInfo<SwingCase>& info) {
                             return std::string(info.param.name);
                         });

/// A 1 kg cube hanging from a hinge at its top face: its load and whether it breaks.
struct BreakRun {
    int brokeAtStep = -1;
    Vector3 force;
};

BreakRun Hang(float breakForce, bool lean) {
    Scene scene;
    Physics::leanHinges = lean;
    Rigidbody* rb = MakeBox("Hanging", {0, 0, 0});
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    joint->anchor({0, 0.5f, 0});
    joint->axis(Vector3::right);
    joint->breakForce(breakForce);
    auto* probe = rb->gameObject()->AddComponent<Probe>();
    BreakRun run;
    for (int i = 0; i < 30 && run.brokeAtStep < 0; ++i) {
        scene.Step();
        if (!probe->breaks.empty())
            run.brokeAtStep = i;
        else
            run.force = joint->currentForce();
    }
    return run;
}

TEST(LeanHingeLoadTest, ReportsTheSameLoadAndBreaksAlike) {
    for (const float breakForce : {Mathf::Infinity, 20.0f, 9.0f, 5.0f}) {
        const BreakRun base = Hang(breakForce, false);
        const BreakRun lean = Hang(breakForce, true);
        EXPECT_EQ(lean.brokeAtStep, base.brokeAtStep) << "break force " << breakForce;
        EXPECT_NEAR(lean.force.y, base.force.y, 0.05f) << "break force " << breakForce;
        if (breakForce > 9.81f) {
            EXPECT_EQ(lean.brokeAtStep, -1);
            EXPECT_NEAR(lean.force.y, 9.81f, 0.1f);
        } else {
            EXPECT_GE(lean.brokeAtStep, 0) << "break force " << breakForce;
        }
    }
}

/// A light chain with limits, swung hard: limit rows come and go as the links near their limits.
TEST(LeanHingeLoadTest, LimitRowsComingAndGoingKeepTheChains) {
    auto simulate = [](bool reuseStructure, std::vector<float>& poses, std::vector<int>& rowCounts) {
        Scene scene;
        physics_detail::JointTreeSolver& solver = PhysicsWorld::Get()->impl().solver;
        solver.reuseStructure = reuseStructure;
        std::vector<Rigidbody*> links;
        std::vector<HingeJoint*> joints;
        for (int i = 0; i < 12; ++i) {
            Rigidbody* rb =
                MakeBox("Link" + std::to_string(i), {0, -0.1f * (0.5f + i), 0}, {0.05f, 0.1f, 0.02f}, 0.05f);
            auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
            joint->anchor({0, 0.05f, 0});
            joint->axis(Vector3::right);
            if (!links.empty()) joint->connectedBody(links.back());
            joint->useLimits(true);
            joint->limits(JointLimits{-60.0f, 60.0f});
            links.push_back(rb);
            joints.push_back(joint);
        }
        links.back()->AddForce({0, 0, 2.0f}, ForceMode::VelocityChange);
        scene.Step(2);
        const int builds = solver.structureBuilds();
        for (int i = 0; i < 60; ++i) {
            scene.Step();
            int rows = 0;
            for (HingeJoint* j : joints) {
                btTypedConstraint::btConstraintInfo1 info;
                j->state()->constraint->getInfo1(&info);
                rows += info.m_numConstraintRows;
            }
            rowCounts.push_back(rows);
            for (const Rigidbody* rb : links) {
                const Vector3 p = rb->position();
                const Quaternion q = rb->rotation();
                poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        return solver.structureBuilds() - builds;
    };
    std::vector<float> keptPoses, rebuiltPoses;
    std::vector<int> keptRows, rebuiltRows;
    const int keptBuilds = simulate(true, keptPoses, keptRows);
    const int rebuiltBuilds = simulate(false, rebuiltPoses, rebuiltRows);
    // The limit rows did come and go...
    EXPECT_GT(*std::max_element(keptRows.begin(), keptRows.end()),
              *std::min_element(keptRows.begin(), keptRows.end()));
    // ...without working the chain out again, and with the motion of a structure found anew every
    // substep, bit for bit.
    EXPECT_EQ(keptBuilds, 0);
    EXPECT_GT(rebuiltBuilds, 0);
    ASSERT_EQ(keptPoses.size(), rebuiltPoses.size());
    EXPECT_EQ(std::memcmp(keptPoses.data(), rebuiltPoses.data(), keptPoses.size() * sizeof(float)), 0);
}

}  // namespace
