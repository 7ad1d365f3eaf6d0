#include "PaperJointsTestSupport.h"

#include "engine/core/Format.h"
#include "game/paper/joints/HingeJointOffsetFixer.h"
#include "game/paper/joints/MyHingeJointSpring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace paperjointstest {
namespace {

class HingeSpringTest : public PaperJointsTest {
protected:
    /// A kinematic front section at `frontPosition`/`frontRotation` and a dynamic back section
    /// bent by `bend` degrees about the hinge axis (local x), hinged in that pose.
    void MakeChain(const Vector3& frontPosition, const Quaternion& frontRotation, float bend) {
        front = MakeBody("Front", frontPosition, frontRotation, 1.0f, true);
        Vector3 position;
        Quaternion rotation;
        BehindPose(frontPosition, frontRotation, Vector3::right, bend, position, rotation);
        back = MakeBody("Back", position, rotation);
        joint = Hinge(back, front);
    }

    engine::Rigidbody* front = nullptr;
    engine::Rigidbody* back = nullptr;
    engine::HingeJoint* joint = nullptr;
};

// The force for a section bent by `bend` about the hinge axis, moving with `alongT` across the
// hinge and `alongU` away from it: −bend·spring·t − (v·t)·damper·t.
TEST(MyHingeJointSpringForce, PullsTheBendBackAndDampsTheSwingAcrossTheHinge) {
    struct Case {
        const char* name;
        Vector3 frontEuler;
        Vector3 localAxis;
        float bend, alongT, alongU, spring, damper;
    };
    const Case cases[] = {
        {"straight", {0, 0, 0}, {1, 0, 0}, 0, 0, 0, 5, 2},
        {"straight and turned", {30, -70, 15}, {1, 0, 0}, 0, 0, 0, 5, 2},
        {"straight, other axis", {0, 40, 0}, {0, 1, 0}, 0, 0, 0, 5, 2},
        {"straight, pulled away from the hinge", {10, 20, 0}, {1, 0, 0}, 0, 0, 3, 5, 2},
        {"bent", {0, 0, 0}, {1, 0, 0}, 10, 0, 0, 5, 0},
        {"bent the other way", {0, 0, 0}, {1, 0, 0}, -25, 0, 0, 2, 0},
        {"bent and turned", {-20, 110, 35}, {1, 0, 0}, 40, 0, 0, 0.5f, 0},
        {"bent about up", {0, 0, 0}, {0, 1, 0}, 30, 0, 0, 1, 0},
        {"swinging with t", {0, 0, 0}, {1, 0, 0}, 0, 2, 0, 0, 3},
        {"swinging against t", {15, 0, 0}, {1, 0, 0}, 0, -2, 0, 0, 3},
        {"bent and swinging back", {0, 0, 0}, {1, 0, 0}, 20, -4, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion frontRotation = Quaternion::Euler(c.frontEuler);
        const Vector3 frontPosition{1, 2, 3};
        const Vector3 axis = frontRotation * c.localAxis;
        const Vector3 connectedToHinge = frontRotation * Vector3(0, 0, -0.5f);
        const Vector3 hinge = frontPosition + connectedToHinge;
        const Vector3 arm = Quaternion::AngleAxis(c.bend, axis) * connectedToHinge;
        // A positive turn about the axis moves the section along axis × arm.
        const Vector3 t = Vector3::Cross(axis, arm).normalized();
        const Vector3 u = arm.normalized();
        const Vector3 velocity = t * c.alongT + u * c.alongU;

        const Vector3 force = MyHingeJointSpring::GetForce(hinge, hinge + arm, connectedToHinge, axis,
                                                           velocity, c.spring, c.damper);
        const Vector3 expected = t * (-c.bend * c.spring - c.alongT * c.damper);
        EXPECT_VEC_NEAR(force, expected, 2e-3f * (1.0f + expected.magnitude()));
    }
}

TEST_F(HingeSpringTest, StraightChainAtRestGetsNoForce) {
    MakeChain({0, 1, 0}, Quaternion::Euler(25, -40, 10), 0);
    auto* spring = back->gameObject()->AddComponent<MyHingeJointSpring>();
    spring->spring = 50;
    spring->damper = 10;
    const Vector3 start = back->position();
    Step(100);
    EXPECT_VEC_NEAR(back->position(), start, 1e-4f);
    EXPECT_LT(back->velocity().magnitude(), 1e-4f);
    EXPECT_LT(back->angularVelocity().magnitude(), 1e-4f);
    EXPECT_EQ(spring->joint.get(), joint);
    EXPECT_EQ(spring->rb.get(), back);
}

// Swings a bent section for 2 s: the spring brings it back in line, the damper settles it.
TEST_F(HingeSpringTest, SpringStraightensABentSectionAndTheDamperSettlesIt) {
    struct Case {
        const char* name;
        float bend, spring, damper;
        float finalMin, finalMax;  // range of the bend over the last 0.7 s, degrees
    };
    const Case cases[] = {
        {"no spring keeps the bend", 20, 0, 0, 19.5f, 20.5f},
        // Undamped, the swing keeps (and, integrated per step, slowly gains) its size.
        {"undamped keeps swinging", 20, 1, 0, -35.0f, 35.0f},
        {"damped settles", 20, 1, 10, -1.0f, 1.0f},
        {"damped settles from below", -20, 1, 10, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeChain({0, 0, 0}, Quaternion::Euler(0, 30, 0), c.bend);
        auto* spring = back->gameObject()->AddComponent<MyHingeJointSpring>();
        spring->spring = c.spring;
        spring->damper = c.damper;
        Step(130);
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 70; ++i) {
            Step();
            const float bend = Bend(back->transform(), front->transform());
            low = std::min(low, bend);
            high = std::max(high, bend);
        }
        EXPECT_GE(low, c.finalMin);
        EXPECT_LE(high, c.finalMax);
        if (c.spring > 0 && c.damper == 0) {
            EXPECT_GT(high - low, 30.0f) << "still swinging";
        }
        engine::Object::DestroyImmediate(back->gameObject());
        engine::Object::DestroyImmediate(front->gameObject());
    }
}

// The fixer reads the bend in the plane its hinge turns in: a section also turned off the hinge
// axis (twisted about its forward or skewed about its up) reads the same bend, so the joint's own
// error there never re-bases the hinge on it.
TEST_F(HingeSpringTest, OffsetFixerReadsTheBendAboutTheHingeAxisOnly) {
    struct Case {
        float bend;     // about the hinge axis (x), degrees
        Vector3 knock;  // Euler angles of a turn off the axis applied after the bend
    };
    const Case cases[] = {
        {0, {0, 3, 0}},    {0, {0, 0, 4}},    {20, {0, 3, 0}},
        {-15, {0, -5, 0}}, {-15, {0, 0, -3}}, {30, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Fmt("bend {} knock ({}, {}, {})", c.bend, c.knock.x, c.knock.y, c.knock.z));
        const Quaternion front = Quaternion::Euler(0, 30, 0);
        const Quaternion own =
            front * Quaternion::AngleAxis(-c.bend, Vector3::right) * Quaternion::Euler(c.knock);
        const Vector3 axis = own * Vector3::right;
        // (A knock tilts the plane the bend is read in: the reading moves by its square, not by it.)
        EXPECT_NEAR(HingeJointOffsetFixer::GetBend(own, front, axis), c.bend, 0.1f);
    }
}

// The fixer's check after one step: a mismatch above `tolerance` re-bases the hinge on the
// current pose and aims its spring at the current bend.
TEST_F(HingeSpringTest, OffsetFixerRebasesOnlyBeyondTolerance) {
    struct Case {
        const char* name;
        float restBend;   // bend when the hinge was set up
        float movedBend;  // bend after code moved the section (NaN: not moved)
        float target;     // spring target before the step
        bool connected;
        float expectedTarget;
    };
    const float unmoved = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"straight", 0, unmoved, 0, true, 0},
        {"within tolerance", 0.05f, unmoved, 0, true, 0},
        {"moved by code after a straight set-up", 0, 30, 0, true, 0},
        {"moved the other way", 0, -12, 0, true, 0},
        {"set up bent", 20, unmoved, 0, true, -20},
        {"set up bent the other way", -15, unmoved, 0, true, 15},
        {"target already matches", 20, unmoved, -20, true, -20},
        {"stale target", 0, unmoved, 7, true, 0},
        {"no connected body", 20, unmoved, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeChain({0, 0, 0}, Quaternion::Euler(0, -50, 0), c.restBend);
        if (!c.connected) joint->connectedBody(nullptr);
        engine::JointSpring s;
        s.targetPosition = c.target;
        joint->spring(s);
        back->gameObject()->AddComponent<HingeJointOffsetFixer>();  // default tolerance 0.1
        if (!std::isnan(c.movedBend)) {
            Step();  // the hinge is built on the set-up pose
            Vector3 position;
            Quaternion rotation;
            BehindPose(front->position(), front->rotation(), Vector3::right, c.movedBend, position, rotation);
            back->position(position);
            back->rotation(rotation);
        }
        Step();
        EXPECT_NEAR(joint->spring().targetPosition, c.expectedTarget, 1e-2f);
        engine::Object::DestroyImmediate(back->gameObject());
        engine::Object::DestroyImmediate(front->gameObject());
    }
}

// A hinge set up on a bent pose holds that bend with its own spring; with the fixer the same
// spring pulls the section in line with the one in front.
TEST_F(HingeSpringTest, OffsetFixerMakesTheHingeSpringStraightenTheChain) {
    struct Case {
        bool withFixer;
        float expectedBend;
        float tolerance;
    };
    const Case cases[] = {{false, 25, 1}, {true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withFixer ? "with fixer" : "without fixer");
        MakeChain({0, 0, 0}, Quaternion::Euler(0, 20, 0), 25);
        engine::JointSpring s;
        s.spring = 10;
        s.damper = 3.5f;  // about critical for these sections
        joint->spring(s);
        joint->useSpring(true);
        if (c.withFixer) back->gameObject()->AddComponent<HingeJointOffsetFixer>();
        Step(300);
        EXPECT_NEAR(Bend(back->transform(), front->transform()), c.expectedBend, c.tolerance);
        engine::Object::DestroyImmediate(back->gameObject());
        engine::Object::DestroyImmediate(front->gameObject());
    }
}

}  // namespace
}  // namespace paperjointstest
