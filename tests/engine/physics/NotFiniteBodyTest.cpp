// A body the simulation leaves with a position or velocity that is not a number or infinite is
// caught when the step is read back: logged once with its object's name and held kinematic at
// its last finite pose, while the rest of the world goes on.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One NaN or infinite component is enough to make the whole vector count as not finite.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One way to spoil a body. `breakIt` runs between two steps, so the bad value is already in place
// when the next step starts, and `what` names the case in failure messages.
struct BreakCase {
    const char* what;
    std::function<void(Rigidbody*)> breakIt;
};

TEST(NotFiniteBodyTest, ABrokenBodyIsHeldAtItsLastFinitePoseAndTheOthersGoOn) {
    // The bad value enters by four routes: straight into either velocity, through the transform
    // instead of the body, and as a force that only turns into a bad velocity once the step
    // integrates it.
    const BreakCase cases[] = {
        {"a velocity that is not a number",
         [](Rigidbody* rb) {
             rb->velocity({kNaN, 0, 0});
         }},
        {"an angular velocity that is not a number",
         [](Rigidbody* rb) {
             rb->angularVelocity({0, kNaN, 0});
         }},
        {"a push to an infinite position",
         [](Rigidbody* rb) {
             rb->transform()->position({0, kInf, 0});
         }},
        {"an infinite force",
         [](Rigidbody* rb) {
             rb->AddForce({kInf, 0, 0});
         }},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Rigidbody* broken = MakeBox("Piece", {0, 5, 0});
        // Ten units from a one-unit box, so the two never touch and this one's fall shows only
        // whether the world keeps stepping.
        Rigidbody* other = MakeBox("Other", {10, 5, 0});
        scene.Step(5);
        // Read after the last good step and before the break, so this is the pose the body has to
        // come back to.
        const Vector3 held = broken->transform()->position();
        ASSERT_TRUE(Finite(held));
        // Five steps of 0.02 s drop the box by about 0.06 at normal gravity, far above the 1e-4
        // tolerance below, so being put back at the starting pose could not pass for being held
        // here.
        ASSERT_LT(held.y, 5.0f) << "it was falling";
        LogCapture log;
        c.breakIt(broken);
        scene.Step();
        EXPECT_TRUE(broken->wasNotFinite());
        EXPECT_TRUE(broken->isKinematic());
        EXPECT_TRUE(broken->gameObject()->activeSelf());
        EXPECT_NEAR(Vector3::Distance(broken->transform()->position(), held), 0.0f, 1e-4f);
        EXPECT_NEAR(broken->velocity().magnitude(), 0.0f, 1e-6f);
        EXPECT_NEAR(broken->angularVelocity().magnitude(), 0.0f, 1e-6f);
        // Taken after the step that caught the broken body, so the later comparison covers only
        // the ten steps that follow.
        const float otherY = other->transform()->position().y;
        scene.Step(10);
        EXPECT_NEAR(Vector3::Distance(broken->transform()->position(), held), 0.0f, 1e-4f) << "stays put";
        EXPECT_TRUE(Finite(broken->transform()->position()));
        EXPECT_FALSE(other->wasNotFinite());
        EXPECT_LT(other->transform()->position().y, otherY) << "the rest of the world still falls";
        // Eleven steps have run since the break, so a count of one also shows that the message is
        // not repeated while the body stays held.
        EXPECT_EQ(log.Count("PHYSICS: [Piece] Rigidbody: position or velocity is no longer finite; held "
                            "kinematic at its last finite pose"),
                  1)
            << log.Text();
    }
}

TEST(NotFiniteBodyTest, ABodyThatNeverHadAFinitePoseIsSwitchedOff) {
    Scene scene;
    // Infinite from the start, so no step ever reads back a finite pose to fall back on. The
    // object is then deactivated, where the cases above stay active and become kinematic.
    Rigidbody* lost = MakeBox("Lost", {kInf, 0, 0});
    Rigidbody* other = MakeBox("Other", {0, 5, 0});
    // Starts before the first step, since that step may already log the message.
    LogCapture log;
    scene.Step(3);
    EXPECT_TRUE(lost->wasNotFinite());
    EXPECT_FALSE(lost->gameObject()->activeSelf());
    EXPECT_EQ(
        log.Count("PHYSICS: [Lost] Rigidbody: position or velocity is no longer finite; no finite pose to "
                  "hold it at, switched off"),
        1)
        << log.Text();
    EXPECT_TRUE(Finite(other->transform()->position()));
    EXPECT_LT(other->transform()->position().y, 5.0f);
}

}  // namespace
