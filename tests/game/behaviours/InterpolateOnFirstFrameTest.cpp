/*
 * Checks a component that hides the jump of an object placed during physics: the Transform slides
 * to the new pose until the next physics step while the Rigidbody is there at once. Tests call
 * Init with a pose and a priority, then run frames shorter than a step to see the slide or whole
 * steps to end it. The component removes itself when the slide ends, so a null result from Find is
 * the sign of completion. Timing matters throughout: most tests run a few steps first so that the
 * slide starts on a step boundary.
 */
#include "BehavioursTestSupport.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/InterpolateOnFirstFrame.h"

namespace behaviourstest {
namespace {

/// Places the body once, from inside a physics step, as a paper section does when it is relinked.
class StepPlacer : public engine::GameBehaviour {
public:
    engine::Ref<InterpolateOnFirstFrame> target;
    Vector3 position;
    Quaternion rotation;
    bool done = false;
    void FixedUpdate() override {
        // Stays idle until a test sets the target, which lets the clock settle beforehand. The
        // done flag keeps later steps from placing the body again and restarting the slide.
        if (done || !target) return;
        target->Init(position, rotation, 0);
        done = true;
    }
};

class InterpolateOnFirstFrameTest : public BehavioursTest {
protected:
    /// A body (gravity off) at the origin, with or without a Rigidbody, and the smoother on it.
    InterpolateOnFirstFrame* Make(bool withBody) {
        engine::GameObject* go = MakeObject("Section");
        // Gravity would pull the body away during the steps and spoil the position checks. The
        // body is added before the smoother because rb is expected to be set as soon as Make
        // returns.
        if (withBody) go->AddComponent<engine::Rigidbody>()->useGravity(false);
        return go->AddComponent<InterpolateOnFirstFrame>();
    }
    // Looks the component up again through its object, since a pointer kept from Make may no
    // longer be valid once the smoother has removed itself.
    static InterpolateOnFirstFrame* Find(engine::GameObject* go) {
        return go->GetComponent<InterpolateOnFirstFrame>();
    }

    const Vector3 end{4, 0, 0};
    const Quaternion endRotation = Quaternion::Euler(0, 90, 0);
};

class InterpolateSlideTest : public InterpolateOnFirstFrameTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(InterpolateSlideTest, TransformSlidesToThePlacedPoseByTheNextStepWhileTheBodyIsThereAtOnce) {
    const bool withBody = GetParam();
    InterpolateOnFirstFrame* smoother = Make(withBody);
    engine::GameObject* go = smoother->gameObject();
    EXPECT_EQ(smoother->rb.get() != nullptr, withBody);
    Step(3);  // the frame clock is on a step boundary now
    smoother->Init(end, endRotation, 0);
    EXPECT_FALSE(smoother->stop);

    // Four frames of a quarter step: the slide shows 1/4, 2/4, 3/4, and the step ends it.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Tick(1, engine::Time::fixedDeltaTime / 4);
        ASSERT_NE(Find(go), nullptr);
        EXPECT_NEAR(smoother->rate, frame / 4.0f, 1e-3f);
        // With the end at x = 4, the three frames show x = 1, 2 and 3.
        EXPECT_VEC_NEAR(go->transform()->position(), end * (frame / 4.0f), 1e-3f);
        // Uses the same fraction as the position, so both must follow one rate.
        EXPECT_ROT_NEAR(go->transform()->rotation(),
                        Quaternion::Lerp(Quaternion::identity, endRotation, frame / 4.0f));
        if (withBody) {
            auto* body = go->GetComponent<engine::Rigidbody>();
            EXPECT_VEC_NEAR(body->position(), end, 1e-5f);
            EXPECT_ROT_NEAR(body->rotation(), endRotation);
        }
    }
    // The fourth quarter completes a fixed step, which ends the slide and removes the component.
    Tick(1, engine::Time::fixedDeltaTime / 4);
    EXPECT_EQ(Find(go), nullptr);
    EXPECT_VEC_NEAR(go->transform()->position(), end, 1e-5f);
    EXPECT_ROT_NEAR(go->transform()->rotation(), endRotation);

    // The world took the placed pose, not the shown one, and the body stays there.
    Step(5);
    EXPECT_VEC_NEAR(go->transform()->position(), end, 1e-4f);
    EXPECT_ROT_NEAR(go->transform()->rotation(), endRotation);
}

INSTANTIATE_TEST_SUITE_P(Interpolate, InterpolateSlideTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithBody" : "TransformOnly");
                         });

struct PriorityCase {
    int first, second;
    // The later placement wins unless its priority is lower, so equal priorities go to the second
    // call.
    bool secondWins;
};

class InterpolatePriorityTest : public InterpolateOnFirstFrameTest,
                                public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(InterpolatePriorityTest, ALowerPriorityInTheSameStepIsIgnored) {
    const PriorityCase c = GetParam();
    InterpolateOnFirstFrame* smoother = Make(true);
    engine::GameObject* go = smoother->gameObject();
    Step(2);
    // The two ends lie on different axes, so a blend of them could not pass for either one.
    const Vector3 firstEnd{0, 3, 0}, secondEnd{0, 0, 5};
    smoother->Init(firstEnd, Quaternion::identity, c.first);
    // No frame runs between the two calls, so both belong to the same step and compete by
    // priority.
    smoother->Init(secondEnd, Quaternion::identity, c.second);
    const Vector3 expected = c.secondWins ? secondEnd : firstEnd;
    EXPECT_EQ(smoother->priority, c.secondWins ? c.second : c.first);
    Step(1);
    EXPECT_EQ(Find(go), nullptr);
    EXPECT_VEC_NEAR(go->transform()->position(), expected, 1e-5f);
    EXPECT_VEC_NEAR(go->GetComponent<engine::Rigidbody>()->position(), expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Interpolate, InterpolatePriorityTest,
                         ::testing::Values(PriorityCase{1, 0, false}, PriorityCase{1, 1, true},
                                           PriorityCase{0, 1, true}, PriorityCase{10, -1, false}));

TEST_F(InterpolateOnFirstFrameTest, APlacementMadeDuringAStepWaitsForTheNextStep) {
    // Made first, the placer's FixedUpdate runs before the smoother's in the same step.
    engine::GameObject* other = MakeObject("Placer");
    auto* placer = other->AddComponent<StepPlacer>();
    InterpolateOnFirstFrame* smoother = Make(true);
    engine::GameObject* go = smoother->gameObject();
    placer->position = end;
    placer->rotation = endRotation;
    Step(2);
    placer->target = smoother;

    const float half = engine::Time::fixedDeltaTime / 2;
    // Two halves make one whole step. The placement happens at the end of that time, so no part of
    // the slide has elapsed yet and the rate must still be 0. The smoother's own FixedUpdate in
    // this step must not count as the next step and end the slide.
    Tick(2, half);  // the second frame runs the step that places the body
    ASSERT_TRUE(placer->done);
    ASSERT_NE(Find(go), nullptr);
    EXPECT_NEAR(smoother->rate, 0.0f, 1e-3f);
    EXPECT_VEC_NEAR(go->transform()->position(), Vector3::zero, 1e-3f);
    Tick(1, half);
    ASSERT_NE(Find(go), nullptr);
    // Half a step after the placement the object is halfway, at x = 2.
    EXPECT_VEC_NEAR(go->transform()->position(), end * 0.5f, 1e-3f);
    Tick(1, half);
    EXPECT_EQ(Find(go), nullptr);
    Step(3);
    EXPECT_VEC_NEAR(go->transform()->position(), end, 1e-4f);
    EXPECT_VEC_NEAR(go->GetComponent<engine::Rigidbody>()->position(), end, 1e-4f);
}

TEST_F(InterpolateOnFirstFrameTest, StopEndsTheSlideAndAPlacementOnTheWayOutIsShownAsItIs) {
    InterpolateOnFirstFrame* smoother = Make(true);
    engine::GameObject* go = smoother->gameObject();
    Step(2);
    smoother->Init(end, endRotation, 0);
    smoother->Stop();
    EXPECT_TRUE(smoother->stop);
    // Stop only marks the component for removal; it can still be called until a frame runs, which
    // the second Init below relies on.
    EXPECT_TRUE(smoother->IsDestroyPending());
    const Vector3 later{0, 0, -2};
    smoother->Init(later, Quaternion::identity, 0);
    // Checked before any frame: with no slide left to run, the Transform must take the new pose
    // immediately.
    EXPECT_VEC_NEAR(go->transform()->position(), later, 1e-5f);
    Tick(1, engine::Time::fixedDeltaTime / 2);
    EXPECT_EQ(Find(go), nullptr);
    // Further steps would reveal a body still holding the first pose, because it would carry the
    // Transform back there.
    Step(3);
    EXPECT_VEC_NEAR(go->transform()->position(), later, 1e-4f);
}

}  // namespace
}  // namespace behaviourstest
