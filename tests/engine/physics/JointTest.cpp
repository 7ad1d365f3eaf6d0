/*
 * Loads hinge and configurable joints in small scenes and compares where the bodies come to rest,
 * or whether they stay attached, with results worked out by hand from statics. Each test creates
 * its Scene first, adds boxes and joints, then steps long enough for the motion to settle before
 * it reads angles, positions or forces. Steady torques come from a behaviour that applies them
 * again in every fixed update, while swings start from a single velocity change. Gravity is one
 * global value, so setting it affects all the bodies in a scene, and some tests change it between
 * two runs of steps.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Component.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace physics_test;

namespace {

/// Runs a function in every FixedUpdate of its object.
class Pusher : public GameBehaviour {
public:
    // May stay empty: calling an empty std::function throws, so FixedUpdate tests it first. The
    // tests store lambdas that capture locals by reference, so a torque variable changed between
    // two Step calls takes effect from the next fixed update, and those locals must outlive the
    // stepping.
    std::function<void()> onFixed;
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
};

// Sets no connected body, which leaves the joint holding to the world until a caller connects one.
// The connected anchor is not set here either, so callers rely on the joint deriving it from the
// pose the body has when the joint is set up.
HingeJoint* HingeToWorld(Rigidbody* rb, const Vector3& anchor, const Vector3& axis) {
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    joint->anchor(anchor);
    joint->axis(axis);
    return joint;
}

struct SpringCase {
    float stiffness;      // N·m/rad
    float torque;         // N·m about the hinge axis
    float targetDegrees;  // spring target
};

class HingeSpringTest : public ::testing::TestWithParam<SpringCase> {};

// A unit cube (I = 1/6) hinged at its centre about x: under a steady torque the spring settles at
// target + τ/k, and a positive torque about the axis gives a positive angle.
TEST_P(HingeSpringTest, StaticDeflectionIsTorqueOverStiffness) {
    const SpringCase c = GetParam();
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Leaf", {0, 1, 0});
    HingeJoint* joint = HingeToWorld(rb, Vector3::zero, Vector3::right);
    joint->useSpring(true);
    joint->spring(JointSpring{c.stiffness, 0.8f, c.targetDegrees});
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    // The torque has to be applied again in each fixed update to act as a steady load that the
    // spring can balance.
    pusher->onFixed = [&] { rb->AddTorque({c.torque, 0, 0}); };
    scene.Step(400);
    // The quotient is in radians and the target in degrees, hence the conversion. With stiffness
    // 3, torque 0.3 and target -10 the spring yields 0.1 rad, or 5.73 degrees, so the leaf rests
    // at -4.27 degrees.
    const float expected = c.targetDegrees + c.torque / c.stiffness * Mathf::Rad2Deg;
    // The tolerance is 5 percent of the expected angle, but the floor of 2 degrees keeps it from
    // shrinking below 0.1 degrees when that angle is close to zero.
    EXPECT_NEAR(joint->angle(), expected, 0.05f * std::max(2.0f, std::fabs(expected)));
    // The body turns about the hinge axis only and keeps its place.
    const Vector3 euler = rb->rotation().eulerAngles();
    // Compares the angles modulo a full turn, so an Euler x of 348.5 degrees still matches an
    // expected -11.5.
    EXPECT_NEAR(Mathf::DeltaAngle(euler.x, expected), 0.0f, 0.05f * std::max(2.0f, std::fabs(expected)));
    EXPECT_NEAR(Vector3::Distance(rb->position(), {0, 1, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(joint->velocity(), 0.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HingeSpringTest,
                         ::testing::Values(SpringCase{2.0f, 0.2f, 0.0f}, SpringCase{4.0f, -0.8f, 0.0f},
                                           SpringCase{1.0f, 0.0f, 20.0f}, SpringCase{3.0f, 0.3f, -10.0f}));

TEST(HingeJointTest, ConnectedBodyResetMakesTheCurrentPoseTheRestPose) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* base = MakeBox("Base", {0, 0, 0});
    // A kinematic base is not moved by the joint's reaction, so the leaf's world rotation can be
    // compared directly with the hinge angle.
    base->isKinematic(true);
    Rigidbody* rb = MakeBox("Leaf", {0, 0, 1.5f});
    // The anchor lies at world z = 1, on the leaf's near face and half a metre clear of the base,
    // which leaves the leaf room to turn.
    HingeJoint* joint = HingeToWorld(rb, {0, 0, -0.5f}, Vector3::right);
    joint->connectedBody(base);
    joint->useSpring(true);
    joint->spring(JointSpring{2.0f, 1.0f, 0.0f});
    float torque = 0.4f;
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    pusher->onFixed = [&] { rb->AddTorque({torque, 0, 0}); };
    scene.Step(300);
    // The torque of 0.4 over the stiffness of 2 gives 0.2 rad, about 11.46 degrees.
    const float deflection = 0.2f * Mathf::Rad2Deg;
    EXPECT_NEAR(joint->angle(), deflection, 0.05f * deflection);

    // None and back: the angle restarts at 0 and the spring now holds this pose.
    joint->connectedBody(nullptr);
    joint->connectedBody(base);
    EXPECT_NEAR(joint->angle(), 0.0f, 1e-3f);
    scene.Step(300);
    // The same torque bends the spring by the same angle again, now measured from the new rest
    // pose, so the leaf has turned about 22.9 degrees in the world.
    EXPECT_NEAR(joint->angle(), deflection, 0.05f * deflection);
    torque = 0.0f;
    scene.Step(300);
    EXPECT_NEAR(joint->angle(), 0.0f, 0.5f);
    // Without torque the spring returns to its new zero, which is the world rotation the leaf had
    // when it was reconnected. Had the first rest pose survived, this would be near 0 instead of
    // 11.46 degrees.
    EXPECT_NEAR(rb->rotation().eulerAngles().x, deflection, 0.05f * deflection);
}

TEST(HingeJointTest, LimitsStopTheTurn) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* rb = MakeBox("Leaf", {0, 0, 0});
    HingeJoint* joint = HingeToWorld(rb, Vector3::zero, Vector3::right);
    joint->useLimits(true);
    joint->limits(JointLimits{-15.0f, 25.0f});
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    float torque = 1.0f;
    pusher->onFixed = [&] { rb->AddTorque({torque, 0, 0}); };
    // With an inertia of 1/6, a torque of 1 accelerates the cube by 6 rad/s². Unstopped, it would
    // turn several times in these 150 steps, so an angle near 25 degrees shows the limit holding
    // against a lasting push.
    scene.Step(150);
    EXPECT_NEAR(joint->angle(), 25.0f, 1.0f);
    torque = -1.0f;
    scene.Step(150);
    EXPECT_NEAR(joint->angle(), -15.0f, 1.0f);
}

// An infinite threshold cannot be exceeded, which lets a case test force or torque alone.
struct BreakCase {
    float breakForce;
    float breakTorque;
    float pushTorque;  // N·m about z, a locked axis of the hinge
    bool breaks;
};

class BreakTest : public ::testing::TestWithParam<BreakCase> {};

// A 1 kg cube hangs from a hinge at its top: the joint carries 9.81 N (plus any torque about z).
TEST_P(BreakTest, BreaksOnceItsThresholdIsExceeded) {
    const BreakCase c = GetParam();
    Scene scene;
    Rigidbody* rb = MakeBox("Hanging", {0, 0, 0});
    HingeJoint* joint = HingeToWorld(rb, {0, 0.5f, 0}, Vector3::right);
    joint->breakForce(c.breakForce);
    joint->breakTorque(c.breakTorque);
    auto* probe = rb->gameObject()->AddComponent<Probe>();
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    // The hinge turns only about x, so a torque about z is carried by the joint as reaction torque
    // and counts towards breakTorque.
    pusher->onFixed = [&] { rb->AddTorque({0, 0, c.pushTorque}); };
    // The first step is taken alone so that the speed gained in exactly one step of 0.02 s can be
    // checked. The 49 steps after it complete one second.
    scene.Step();
    if (c.breakForce == 0.0f) {
        // Zero breaks before the first step: the body falls freely from the start.
        EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f);
    }
    scene.Step(49);
    if (c.breaks) {
        ASSERT_EQ(probe->breaks.size(), 1u);
        // In the breaking cases one threshold is infinite, so the minimum picks the finite one
        // that was exceeded, for example 5 from 5 and infinity.
        EXPECT_GE(probe->breaks[0], std::min(c.breakForce, c.breakTorque));
        EXPECT_EQ(rb->GetComponent<HingeJoint>(), nullptr);
        // One second of free fall covers about 4.9 m, so even a joint that breaks a little late
        // leaves the cube well below this mark.
        EXPECT_LT(rb->position().y, -1.0f);
    } else {
        EXPECT_TRUE(probe->breaks.empty());
        ASSERT_NE(rb->GetComponent<HingeJoint>(), nullptr);
        EXPECT_NEAR(rb->position().y, 0.0f, 0.01f);
        // The joint pointer is used only in this branch, because a break removes the component
        // from the object. The force points up, since it carries the weight of the 1 kg cube.
        EXPECT_NEAR(joint->currentForce().y, 9.81f, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BreakTest,
                         ::testing::Values(BreakCase{0.0f, Mathf::Infinity, 0.0f, true},
                                           BreakCase{5.0f, Mathf::Infinity, 0.0f, true},
                                           BreakCase{20.0f, Mathf::Infinity, 0.0f, false},
                                           BreakCase{Mathf::Infinity, Mathf::Infinity, 0.0f, false},
                                           BreakCase{Mathf::Infinity, 2.0f, 5.0f, true},
                                           BreakCase{Mathf::Infinity, 10.0f, 5.0f, false},
                                           BreakCase{Mathf::Infinity, 0.0f, 0.0f, true}));

TEST(HingeJointTest, ChainOfBodiesHangsTogether) {
    Scene scene;
    std::vector<Rigidbody*> links;
    for (int i = 0; i < 5; ++i) {
        // Link i has its top at y = -i, which is the bottom of link i - 1, so the anchors coincide
        // from the start.
        Rigidbody* rb =
            MakeBox("Link" + std::to_string(i), {0, -0.5f - i * 1.0f, 0}, {0.2f, 1.0f, 0.2f}, 0.5f);
        HingeJoint* joint = HingeToWorld(rb, {0, 0.5f, 0}, Vector3::right);
        // Must come before the push_back below, or back() would be this link itself and the joint
        // would connect the body to itself.
        if (i > 0) joint->connectedBody(links.back());
        links.push_back(rb);
    }
    links[0]->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    scene.Step(200);
    // Every anchor still meets its partner.
    for (int i = 1; i < 5; ++i) {
        const Vector3 top = links[i]->transform()->TransformPoint({0, 0.5f, 0});
        const Vector3 bottom = links[i - 1]->transform()->TransformPoint({0, -0.5f, 0});
        EXPECT_LT(Vector3::Distance(top, bottom), 1e-3f) << "joint " << i;
    }
}

// A body carrying two hanging chains (a branching tree) keeps every anchor together while swung.
TEST(HingeJointTest, BranchingTreeHoldsTogether) {
    Scene scene;
    Rigidbody* bar = MakeBox("Bar", {0, 0, 0}, {2.0f, 0.2f, 0.2f});
    HingeJoint* top = HingeToWorld(bar, {0, 0.1f, 0}, Vector3::right);
    (void)top;
    // Keeps what is needed to recompute both world anchors of a joint from the poses alone,
    // without asking the joint.
    struct Link {
        Rigidbody* body;
        Rigidbody* parent;
        Vector3 parentAnchor;
    };
    std::vector<Link> links;
    for (int side = -1; side <= 1; side += 2) {
        Rigidbody* previous = bar;
        Vector3 anchorOnPrevious{0.9f * side, -0.1f, 0};
        for (int i = 0; i < 4; ++i) {
            // The link's centre goes half its length below the anchor. On the first link the
            // anchor is at y = -0.1 and the centre at -0.35; the next anchor follows at -0.6.
            const Vector3 at = previous->transform()->TransformPoint(anchorOnPrevious) - Vector3{0, 0.25f, 0};
            Rigidbody* link = MakeBox("Link", at, {0.1f, 0.5f, 0.1f}, 0.3f);
            auto* joint = link->gameObject()->AddComponent<HingeJoint>();
            joint->autoConfigureConnectedAnchor(false);
            joint->anchor({0, 0.25f, 0});
            // The links turn about z while the bar turns about x, so a swing of the bar loads the
            // axes these hinges lock.
            joint->axis(Vector3::forward);
            joint->connectedAnchor(anchorOnPrevious);
            joint->connectedBody(previous);
            links.push_back({link, previous, anchorOnPrevious});
            previous = link;
            anchorOnPrevious = {0, -0.25f, 0};
        }
    }
    bar->AddTorque({3, 0, 0}, ForceMode::VelocityChange);
    links.back().body->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        scene.Step();
        for (const Link& l : links) {
            const Vector3 a = l.body->position() + l.body->rotation() * Vector3{0, 0.25f, 0};
            const Vector3 b = l.parent->position() + l.parent->rotation() * l.parentAnchor;
            // The worst gap over all steps is kept, so a joint that opens briefly and closes again
            // still fails.
            worst = std::max(worst, Vector3::Distance(a, b));
        }
    }
    EXPECT_LT(worst, 2e-3f);
    // Guards against an empty pass: a tree that never moved would keep its anchors together too.
    EXPECT_GT(Quaternion::Angle(bar->rotation(), Quaternion::identity), 1.0f);  // it did swing
}

TEST(ConfigurableJointTest, YDriveSagsUnderWeightAndLimitsHold) {
    Scene scene;
    Rigidbody* sprung = MakeBox("Sprung", {0, 0, 0});
    auto* joint = sprung->gameObject()->AddComponent<ConfigurableJoint>();
    joint->xMotion(ConfigurableJointMotion::Locked);
    joint->zMotion(ConfigurableJointMotion::Locked);
    joint->angularXMotion(ConfigurableJointMotion::Locked);
    joint->angularYMotion(ConfigurableJointMotion::Locked);
    joint->angularZMotion(ConfigurableJointMotion::Locked);
    joint->yMotion(ConfigurableJointMotion::Free);
    joint->yDrive(JointDrive{200.0f, 30.0f, Mathf::Infinity});

    Rigidbody* limited = MakeBox("Limited", {3, 0, 0});
    auto* stop = limited->gameObject()->AddComponent<ConfigurableJoint>();
    stop->xMotion(ConfigurableJointMotion::Locked);
    stop->zMotion(ConfigurableJointMotion::Locked);
    stop->angularXMotion(ConfigurableJointMotion::Locked);
    stop->angularYMotion(ConfigurableJointMotion::Locked);
    stop->angularZMotion(ConfigurableJointMotion::Locked);
    stop->yMotion(ConfigurableJointMotion::Limited);
    // The body may travel 0.1 m from its rest pose, so under gravity it comes to rest at the lower
    // end, y = -0.1.
    stop->linearLimit(SoftJointLimit{0.1f});

    Rigidbody* capped = MakeBox("Capped", {6, 0, 0});
    auto* weak = capped->gameObject()->AddComponent<ConfigurableJoint>();
    weak->xMotion(ConfigurableJointMotion::Locked);
    weak->zMotion(ConfigurableJointMotion::Locked);
    weak->angularXMotion(ConfigurableJointMotion::Locked);
    weak->angularYMotion(ConfigurableJointMotion::Locked);
    weak->angularZMotion(ConfigurableJointMotion::Locked);
    weak->yMotion(ConfigurableJointMotion::Free);
    // With the drive capped at 5 N, about 4.81 N of the weight stays unbalanced and the 1 kg body
    // keeps falling.
    weak->yDrive(JointDrive{200.0f, 30.0f, 5.0f});  // cannot carry 9.81 N

    // Without gravity a drive target moves the body to it along the joint's y.
    Physics::gravity = Vector3::zero;
    Rigidbody* moved = MakeBox("Moved", {9, 0, 0});
    auto* mover = moved->gameObject()->AddComponent<ConfigurableJoint>();
    mover->xMotion(ConfigurableJointMotion::Locked);
    mover->zMotion(ConfigurableJointMotion::Locked);
    mover->angularXMotion(ConfigurableJointMotion::Locked);
    mover->angularYMotion(ConfigurableJointMotion::Locked);
    mover->angularZMotion(ConfigurableJointMotion::Locked);
    mover->yDrive(JointDrive{50.0f, 10.0f, Mathf::Infinity});
    mover->targetPosition({0, 0.3f, 0});
    scene.Step(300);
    EXPECT_NEAR(moved->position().y, 0.3f, 0.01f);
    Physics::gravity = Vector3{0, -9.81f, 0};

    scene.Step(300);
    // The drive balances the weight at a sag of 9.81 / 200, about 0.049 m, and the tolerance is 5
    // percent of that.
    EXPECT_NEAR(sprung->position().y, -9.81f / 200.0f, 0.05f * 9.81f / 200.0f);
    EXPECT_NEAR(sprung->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(limited->position().y, -0.1f, 2e-3f);
    EXPECT_LT(capped->position().y, -2.0f);
}

TEST(ConfigurableJointTest, ANewMassKeepsTheRestPoseAnAutomaticAnchorWasMadeAt) {
    Scene scene;
    Physics::gravity = Vector3::zero;
    Rigidbody* body = MakeBox("Slider", {0, 2, 0});
    auto* joint = body->gameObject()->AddComponent<ConfigurableJoint>();
    joint->xMotion(ConfigurableJointMotion::Locked);
    joint->zMotion(ConfigurableJointMotion::Locked);
    joint->angularXMotion(ConfigurableJointMotion::Locked);
    joint->angularYMotion(ConfigurableJointMotion::Locked);
    joint->angularZMotion(ConfigurableJointMotion::Locked);
    joint->yDrive(JointDrive{400.0f, 40.0f, Mathf::Infinity});
    joint->targetPosition({0, 1, 0});
    scene.Step(200);
    ASSERT_NEAR(body->position().y, 3.0f, 0.01f);

    // The body is rebuilt with its new mass away from its rest pose; the target stays measured from
    // where the joint was made, so it goes back down to it.
    body->mass(4.0f);
    // Stiffness and damping grow fourfold with the mass, so the body answers the drive as it did
    // before.
    joint->yDrive(JointDrive{1600.0f, 160.0f, Mathf::Infinity});
    joint->targetPosition({0, -1, 0});
    scene.Step(200);
    // Measured from the first rest pose at y = 2, a target of -1 gives 1. A rest pose taken anew
    // at y = 3 when the mass changed would give 2.
    EXPECT_NEAR(body->position().y, 1.0f, 0.01f);

    // A new anchor is a new rest pose for an automatic connected anchor.
    joint->anchor({0, 0.5f, 0});
    joint->targetPosition({0, 0, 0});
    scene.Step(200);
    // The body stays where it was when the anchor changed. Had the connected anchor stayed at
    // world y = 2, the new anchor half a metre above the centre would have pulled the body up to
    // 1.5.
    EXPECT_NEAR(body->position().y, 1.0f, 0.01f);
    Physics::gravity = Vector3{0, -9.81f, 0};
}

}  // namespace
