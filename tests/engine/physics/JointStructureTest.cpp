// The exact joint pass keeps the chains and trees it found from one substep to the next. These
// tests change the joints and bodies of a swinging chain between steps and check that the pass
// notices: the run matches, bit for bit, one that works the structure out again every substep, the
// joints still in place keep their anchors together, and the structure is worked out once while
// nothing changes and again after the change.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

constexpr int kLinks = 24;
constexpr float kLength = 0.1f;
const Vector3 kLinkSize{0.05f, kLength, 0.02f};
constexpr float kLinkMass = 0.05f;

/// A chain of light links hanging from a world hinge and swinging.
struct Chain {
    std::vector<Rigidbody*> links;
    /// joints[i] holds links[i] to links[i - 1] (to the world for i = 0); none once removed or
    /// broken (a broken joint is destroyed).
    std::vector<Ref<HingeJoint>> joints;
    /// Per joint: the body it holds to and the anchor there (world space without a body).
    std::vector<Rigidbody*> partners;
    std::vector<Vector3> partnerAnchors;
};

HingeJoint* Hinge(Rigidbody* rb, Rigidbody* to, const Vector3& connectedAnchor) {
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    joint->autoConfigureConnectedAnchor(false);
    joint->anchor({0, kLength / 2, 0});
    joint->axis(Vector3::right);
    joint->connectedAnchor(connectedAnchor);
    if (to) joint->connectedBody(to);
    return joint;
}

/// Hangs `rb` from `to` (or the world) and records the joint in the chain.
void Attach(Chain& c, Rigidbody* rb, Rigidbody* to, const Vector3& connectedAnchor) {
    c.links.push_back(rb);
    c.joints.push_back(Hinge(rb, to, connectedAnchor));
    c.partners.push_back(to);
    c.partnerAnchors.push_back(connectedAnchor);
}

Chain BuildChain() {
    Chain c;
    for (int i = 0; i < kLinks; ++i) {
        Rigidbody* rb =
            MakeBox("Link" + std::to_string(i), {0, -kLength * (0.5f + i), 0}, kLinkSize, kLinkMass);
        Rigidbody* previous = i > 0 ? c.links.back() : nullptr;
        Attach(c, rb, previous, previous ? Vector3{0, -kLength / 2, 0} : Vector3::zero);
    }
    c.links.back()->AddForce({0, 0, 1.5f}, ForceMode::VelocityChange);
    return c;
}

/// Largest distance between the two anchors of the joints still in place, metres.
float LargestGap(const Chain& c) {
    float worst = 0;
    for (size_t i = 0; i < c.joints.size(); ++i) {
        if (!c.joints[i] || c.joints[i]->broken()) continue;
        const Rigidbody* rb = c.links[i];
        const Vector3 a = rb->position() + rb->rotation() * Vector3{0, kLength / 2, 0};
        const Rigidbody* to = c.partners[i];
        const Vector3 b = to ? to->position() + to->rotation() * c.partnerAnchors[i] : c.partnerAnchors[i];
        worst = std::max(worst, Vector3::Distance(a, b));
    }
    return worst;
}

physics_detail::JointTreeSolver& Solver() {
    return PhysicsWorld::Get()->impl().solver;
}

struct ChangeCase {
    const char* name;
    std::function<void(Scene&, Chain&)> change;
};

std::ostream& operator<<(std::ostream& os, const ChangeCase& c) {
    return os << c.name;
}

const ChangeCase kChanges[] = {
    {"BreakAMiddleJoint", [](Scene&, Chain& c) { c.joints[12]->breakForce(0.0f); }},
    {"RemoveAMiddleJoint",
     [](Scene& scene, Chain& c) {
         scene.engine.DestroyImmediate(c.joints[12].get());
         c.joints[12] = nullptr;
     }},
    {"AddALinkAtTheEnd",
     [](Scene&, Chain& c) {
         Rigidbody* last = c.links.back();
         const Vector3 at = last->transform()->TransformPoint({0, -kLength, 0});
         Rigidbody* rb = MakeBox("Extra", at, kLinkSize, kLinkMass);
         rb->rotation(last->rotation());
         Attach(c, rb, last, {0, -kLength / 2, 0});
     }},
    {"AddABranch",  // a link hanging beside the chain from link 6: a tree, not a chain
     [](Scene&, Chain& c) {
         Rigidbody* parent = c.links[6];
         const Vector3 anchor{0.1f, -kLength / 2, 0};
         const Vector3 at = parent->transform()->TransformPoint(anchor - Vector3{0, kLength / 2, 0});
         Rigidbody* rb = MakeBox("Branch", at, kLinkSize, kLinkMass);
         rb->rotation(parent->rotation());
         Attach(c, rb, parent, anchor);
     }},
    {"MakeAMiddleLinkKinematic", [](Scene&, Chain& c) { c.links[12]->isKinematic(true); }},
    {"ReconnectAMiddleJoint", [](Scene&, Chain& c) { c.joints[12]->connectedBody(c.links[11]); }},
};

/// Link poses after every step, as raw bits.
struct ChainRun {
    std::vector<float> poses;
    float gapAfterChange = 0;
    int buildsBeforeChange[2] = {0, 0};  // after the first steps, and just before the change
    int buildsAfterChange[2] = {0, 0};   // a few steps after it, and at the end
};

ChainRun Simulate(const ChangeCase& c, bool reuseStructure) {
    Scene scene;
    Chain chain = BuildChain();
    Solver().reuseStructure = reuseStructure;
    ChainRun run;
    auto record = [&] {
        for (const Rigidbody* rb : chain.links) {
            const Vector3 p = rb->position();
            const Quaternion q = rb->rotation();
            run.poses.insert(run.poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    };
    for (int i = 0; i < 20; ++i) {
        scene.Step();
        record();
        if (i == 2) run.buildsBeforeChange[0] = Solver().structureBuilds();
    }
    run.buildsBeforeChange[1] = Solver().structureBuilds();
    c.change(scene, chain);
    for (int i = 0; i < 60; ++i) {
        scene.Step();
        record();
        if (i == 5) run.buildsAfterChange[0] = Solver().structureBuilds();
        if (i >= 20) run.gapAfterChange = std::max(run.gapAfterChange, LargestGap(chain));
    }
    run.buildsAfterChange[1] = Solver().structureBuilds();
    return run;
}

class JointStructureTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(JointStructureTest, ChangeBetweenStepsIsPickedUp) {
    const ChainRun kept = Simulate(GetParam(), true);
    const ChainRun rebuilt = Simulate(GetParam(), false);
    ASSERT_EQ(kept.poses.size(), rebuilt.poses.size());
    EXPECT_EQ(std::memcmp(kept.poses.data(), rebuilt.poses.data(), kept.poses.size() * sizeof(float)), 0)
        << "the kept structure gives another motion than one worked out every substep";
    // The joints still in place are held by the exact pass (iterations alone leave gaps of more
    // than half a millimetre on a chain this long and light).
    EXPECT_LT(kept.gapAfterChange, 1e-4f);
    // Worked out once while nothing changes, and again for the change.
    EXPECT_GT(kept.buildsBeforeChange[0], 0);
    EXPECT_EQ(kept.buildsBeforeChange[1], kept.buildsBeforeChange[0]);
    EXPECT_GT(kept.buildsAfterChange[0], kept.buildsBeforeChange[1]);
    EXPECT_GT(rebuilt.buildsAfterChange[1], rebuilt.buildsAfterChange[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, JointStructureTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
