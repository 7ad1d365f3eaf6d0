/*
 * Checks that a body is held still for a while and then gets its own physics settings back. On the
 * first step RigidbodyDelay saves the body's kinematic flag and interpolation, then makes it
 * kinematic without interpolation. After the delay plus the sibling index times the multiplier it
 * restores both and removes itself. A missing component is therefore the sign of a release, and
 * pointers to it must not be used afterwards.
 */
#include "BehavioursTestSupport.h"

#include "engine/assets/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/RigidbodyDelay.h"

#include <vector>

namespace behaviourstest {
namespace {

using engine::RigidbodyInterpolation;

class RigidbodyDelayTest : public BehavioursTest {
protected:
    /// A falling body (gravity on) with a delay on it, as a child of `parent`.
    static RigidbodyDelay* AddHeld(
        engine::GameObject* parent, const std::string& name, float delay, float multiplier,
        bool kinematic = false, RigidbodyInterpolation interpolation = RigidbodyInterpolation::Interpolate) {
        // The children of a row must be added in the intended order, since the sibling index feeds
        // into the delay.
        engine::GameObject* go = MakeChild(parent, name, {0, 10, 0});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic(kinematic);
        rb->interpolation(interpolation);
        auto* hold = go->AddComponent<RigidbodyDelay>();
        hold->delay = delay;
        hold->siblingIndexMultiplier = multiplier;
        return hold;
    }
};

// The settings a body has before it is held, which must also be the ones it has after its release.
struct ReleaseCase {
    bool kinematic;
    RigidbodyInterpolation interpolation;
};

TEST_F(RigidbodyDelayTest, ARowReleasesOneAfterAnotherAndGivesBackEachBodysOwnSettings) {
    const ReleaseCase cases[] = {{false, RigidbodyInterpolation::Interpolate},
                                 {true, RigidbodyInterpolation::None},
                                 {false, RigidbodyInterpolation::None}};
    engine::GameObject* row = MakeObject("Row");
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        RigidbodyDelay* hold =
            AddHeld(row, "Box" + std::to_string(i), 1.0f, 0.5f, cases[i].kinematic, cases[i].interpolation);
        // The bodies are kept and not the delays, because each delay is gone once its body is
        // released.
        bodies.push_back(hold->GetComponent<engine::Rigidbody>());
    }
    Step(1);
    for (int i = 0; i < 3; ++i) {
        auto* hold = bodies[i]->GetComponent<RigidbodyDelay>();
        ASSERT_NE(hold, nullptr);
        EXPECT_TRUE(hold->setted);
        // The saved value is the body's own, although the body itself is already kinematic by now.
        EXPECT_EQ(hold->initIsKinematic, cases[i].kinematic);
        EXPECT_EQ(hold->initInterpolation, cases[i].interpolation);
        EXPECT_TRUE(bodies[i]->isKinematic());
        EXPECT_EQ(bodies[i]->interpolation(), RigidbodyInterpolation::None);
    }

    // Released at 1, 1.5 and 2 s: the third child (index 2) waits 1 + 0.5 × 2.
    const float expected[] = {1.0f, 1.5f, 2.0f};
    // Minus one marks a body not yet released, so only the first frame without the component is
    // recorded.
    float releasedAt[] = {-1, -1, -1};
    const float startedAt = engine::Time::time;
    // At 0.02 s a step this covers 2.5 s, enough for the last release at 2 s.
    for (int frame = 0; frame < 125; ++frame) {
        Step(1);
        for (int i = 0; i < 3; ++i)
            if (releasedAt[i] < 0 && !bodies[i]->GetComponent<RigidbodyDelay>())
                releasedAt[i] = engine::Time::time - startedAt;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        // The tolerance is one and a half steps, as a release can only be seen on a step boundary.
        EXPECT_NEAR(releasedAt[i], expected[i], 0.03f);
        EXPECT_EQ(bodies[i]->isKinematic(), cases[i].kinematic);
        EXPECT_EQ(bodies[i]->interpolation(), cases[i].interpolation);
    }
    // Only the dynamic ones fall, and only since their release.
    EXPECT_LT(bodies[0]->transform()->position().y, bodies[2]->transform()->position().y);
    EXPECT_LT(bodies[2]->transform()->position().y, 10.0f);
    // This body was kinematic from the start, so its release gives that back and it stays at its
    // height.
    EXPECT_FLOAT_EQ(bodies[1]->transform()->position().y, 10.0f);
}

TEST_F(RigidbodyDelayTest, AHeldBodyDoesNotFallBeforeItsTime) {
    engine::GameObject* row = MakeObject("Row");
    // The two spacers push the held body to sibling index 2, so the wait is 1 + 0.5 × 2 = 2 s.
    MakeChild(row, "Spacer0");
    MakeChild(row, "Spacer1");
    RigidbodyDelay* hold = AddHeld(row, "Third", 1.0f, 0.5f);
    engine::Rigidbody* rb = hold->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(hold->ReleaseDelay(), 2.0f);
    Step(99);  // 1.98 s
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 10.0f);
    // Three more steps reach 2.04 s, just past the release.
    Step(3);
    EXPECT_FALSE(rb->isKinematic());
    Step(25);
    EXPECT_LT(rb->transform()->position().y, 9.0f);
}

TEST_F(RigidbodyDelayTest, ACopyOfAHeldObjectKeepsTheOriginalSettings) {
    engine::GameObject* row = MakeObject("Row");
    // A multiplier of zero makes the wait 0.5 s wherever the copy ends up among its siblings.
    RigidbodyDelay* hold = AddHeld(row, "Box", 0.5f, 0.0f);
    Step(1);
    ASSERT_TRUE(hold->GetComponent<engine::Rigidbody>()->isKinematic());
    RigidbodyDelay* copy = engine::Instantiate(hold);
    ASSERT_NE(copy, nullptr);
    engine::Rigidbody* copiedBody = copy->GetComponent<engine::Rigidbody>();
    // The reference must lead to the copy's own body, or the copy would release the original's.
    EXPECT_EQ(copy->rb.get(), copiedBody);
    EXPECT_TRUE(copy->setted);
    // The copied body is already kinematic. Saving its settings afresh would record the held
    // state, and the copy would never fall.
    EXPECT_FALSE(copy->initIsKinematic);
    // Thirty steps are 0.6 s, past the 0.5 s delay.
    Step(30);
    EXPECT_EQ(copiedBody->gameObject()->GetComponent<RigidbodyDelay>(), nullptr);
    EXPECT_FALSE(copiedBody->isKinematic());
    EXPECT_EQ(copiedBody->interpolation(), RigidbodyInterpolation::Interpolate);
}

TEST_F(RigidbodyDelayTest, WithoutABodyItSaysSoAndRemovesItself) {
    engine::LogCapture cap;
    engine::GameObject* go = MakeObject("Bare");
    go->AddComponent<RigidbodyDelay>();
    Step(1);
    EXPECT_TRUE(cap.Contains("BEHAVIOURS: [Bare] RigidbodyDelay: no Rigidbody to hold")) << cap.Text();
    EXPECT_EQ(go->GetComponent<RigidbodyDelay>(), nullptr);
}

}  // namespace
}  // namespace behaviourstest
