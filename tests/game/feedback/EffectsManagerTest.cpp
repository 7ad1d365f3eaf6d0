// Ring effects: where and how CreateCircle places a ring, its colours, the ring drawn each frame
// and its end, and the debug key.
#include "FeedbackTestSupport.h"
#include "support/VectorAsserts.h"

#include "engine/assets/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/feedback/CircleLineEffect.h"
#include "game/feedback/EffectsManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Gives each test a manager with the ring template already assigned. The scene is asked for input
// because one test feeds a key press.
class EffectsManagerTest : public testsupport::FeedbackTest {
protected:
    EffectsManagerTest() : FeedbackTest({.input = true}) {}
    void SetUp() override {
        manager = GameObject::Create("Effects")->AddComponent<EffectsManager>();
        manager->circleLineEffectRef = engine::Assets::Load<engine::Prefab>("prefabs/ring_effect.json");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
        // template.
        ASSERT_TRUE(manager->circleLineEffectRef);
    }
    // Compares channel by channel with a small tolerance; the text in `what` tells which colour
    // was wrong when several are checked in one test.
    static void ExpectColor(const Color& a, const Color& b, const char* what) {
        EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
        EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
        EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
        EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
    }
    EffectsManager* manager = nullptr;
};

TEST_F(EffectsManagerTest, TheRingSitsAtThePointFacingTheDirectionAtTheSceneRoot) {
    // The direction has length 2 on purpose: the ring's forward axis must come out as the unit
    // vector (0, 0, -1).
    CircleLineEffect* ring = manager->CreateCircle(Vector3(1, 2, 3), Vector3(0, 0, -2));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->transform()->parent(), nullptr);
    EXPECT_VEC_NEAR(ring->transform()->position(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_VEC_NEAR(ring->transform()->forward(), Vector3(0, 0, -1), 1e-5f);
    ExpectColor(ring->colorInit, Color(1, 1, 1, 1), "white by default");
}

TEST_F(EffectsManagerTest, TheColourTakesOnlyRedGreenAndBlueTheAlphasStayTheTemplates) {
    // The alpha of 0.3 differs from both template alphas, 1 at the start and 0 at the target, so
    // it would be noticed if it leaked into either.
    CircleLineEffect* ring = manager->CreateCircle(Vector3::zero, Vector3::forward, Color(1, 0, 0, 0.3f));
    ASSERT_NE(ring, nullptr);
    ExpectColor(ring->colorInit, Color(1, 0, 0, 1), "colorInit");
    ExpectColor(ring->colorTarget, Color(1, 0, 0, 0), "colorTarget");
    // Timings are changed before the first frame, since the ring starts playing then. The fade now
    // covers 0.1 s to 0.3 s, and the later check at about 0.2 s falls in its middle.
    ring->delayColor = 0.1f;
    ring->durationColor = 0.2f;
    Ref<engine::LineRenderer> line = ring->line;
    ASSERT_TRUE(line);
    Tick();
    ExpectColor(line->startColor(), Color(1, 0, 0, 1), "starts red and opaque");
    ExpectColor(line->endColor(), Color(1, 0, 0, 1), "both ends");
    RunFor(0.2f);
    EXPECT_LT(line->startColor().a, 1.0f);
    EXPECT_GT(line->startColor().a, 0.0f);
    EXPECT_NEAR(line->startColor().r, 1.0f, 1e-5f);
}

TEST_F(EffectsManagerTest, EachFrameTheLineIsARingOfTheAnimatedRadiusAndWidth) {
    CircleLineEffect* ring = manager->CreateCircle(Vector3(0, 1, 0), Vector3::right);
    ASSERT_NE(ring, nullptr);
    // Linear easing makes the radius predictable: 2 units in 0.5 s is 4 per second, so about a
    // quarter of a second gives roughly 1. The bounds 0.8 and 1.3 leave room for a frame more or
    // less.
    ring->radiusInit = 0.0f;
    ring->radiusTarget = 2.0f;
    ring->durationRadius = 0.5f;
    ring->easeRadius = engine::Ease::Linear;
    ring->widthInit = 1.0f;
    ring->widthTarget = 0.0f;
    ring->durationWidth = 0.5f;
    ring->easeWidth = engine::Ease::Linear;
    ring->resolution = 16;
    engine::LineRenderer* line = ring->line.get();
    ASSERT_NE(line, nullptr);
    RunFor(0.25f + 1.0f / 60.0f);
    EXPECT_TRUE(ring->isPlaying);
    ASSERT_EQ(line->positionCount(), 16);
    // The points are local, which is why their distance from zero equals the radius even though
    // the ring stands at (0, 1, 0).
    EXPECT_FALSE(line->useWorldSpace());
    EXPECT_GT(ring->radius, 0.8f);
    EXPECT_LT(ring->radius, 1.3f);
    for (int i = 0; i < 16; ++i) {
        const Vector3 p = line->GetPosition(i);
        EXPECT_NEAR(p.magnitude(), ring->radius, 1e-4f) << "point " << i;
        EXPECT_FLOAT_EQ(p.z, 0.0f) << "around the local forward axis";
    }
    // Point 0 at angle 0, point 4 a quarter turn on; the last one short of closing the circle.
    EXPECT_VEC_NEAR(line->GetPosition(0), Vector3(ring->radius, 0, 0), 1e-4f);
    // Sixteen points are 22.5 degrees apart, so point 4 lies at 90 degrees, on the local y axis.
    EXPECT_VEC_NEAR(line->GetPosition(4), Vector3(0, ring->radius, 0), 1e-4f);
    EXPECT_NEAR(line->widthMultiplier(), ring->width, 1e-6f);
    // Equal curve values at both ends show that the line does not taper; the animated width is
    // carried by the multiplier.
    EXPECT_NEAR(line->widthCurve().Evaluate(0.0f), line->widthCurve().Evaluate(1.0f), 1e-6f);
}

TEST_F(EffectsManagerTest, TheRingIsDestroyedWhenItsLongestTweenEnds) {
    // `life` is the largest sum of delay and duration among the three tweens. In the second row
    // these are 0.5, 0.3 + 0.4 = 0.7 and 0.2 + 0.2 = 0.4, so the width decides. Each row lets a
    // different tween finish last.
    struct {
        float delayRadius, durationRadius, delayWidth, durationWidth, delayColor, durationColor, life;
    } const cases[] = {
        {0.0f, 0.5f, 0.0f, 0.0f, 0.2f, 0.2f, 0.5f},  // the radius
        {0.0f, 0.5f, 0.3f, 0.4f, 0.2f, 0.2f, 0.7f},  // the width
        {0.0f, 0.5f, 0.0f, 0.6f, 0.5f, 0.4f, 0.9f},  // the colour
    };
    for (const auto& c : cases) {
        CircleLineEffect* ring = manager->CreateCircle(Vector3::zero, Vector3::forward);
        ASSERT_NE(ring, nullptr);
        ring->delayRadius = c.delayRadius;
        ring->durationRadius = c.durationRadius;
        ring->delayWidth = c.delayWidth;
        ring->durationWidth = c.durationWidth;
        ring->delayColor = c.delayColor;
        ring->durationColor = c.durationColor;
        // The ring pointer must not be used once the ring has ended, so its life is followed
        // through a Ref.
        Ref<GameObject> object(ring->gameObject());
        Tick();  // starts and plays
        // Checks two frames before the expected end and then two frames after it, which leaves
        // room for rounding in the summed frame times.
        RunFor(c.life - 2.0f / 60.0f);
        EXPECT_TRUE(object) << "life " << c.life;
        RunFor(4.0f / 60.0f);
        EXPECT_FALSE(object) << "life " << c.life;
    }
}

TEST_F(EffectsManagerTest, PlayRunsOnceAndDisablingKillsTheTweens) {
    CircleLineEffect* ring = manager->CreateCircle(Vector3::zero, Vector3::forward);
    ASSERT_NE(ring, nullptr);
    ring->durationRadius = 1.0f;
    Tick();
    ASSERT_TRUE(ring->isPlaying);
    // Keeps the handle of the running tween. If a second Play built a new one, the comparison
    // below would differ.
    const engine::Tween first = ring->radiusTween;
    ring->Play();
    EXPECT_EQ(ring->radiusTween, first) << "a second Play while playing does nothing";
    EXPECT_TRUE(ring->radiusTween.IsActive());
    // No frame runs between switching off and the checks, so the tweens must be killed by the
    // deactivation itself.
    ring->gameObject()->SetActive(false);
    EXPECT_FALSE(ring->radiusTween.IsActive());
    EXPECT_FALSE(ring->widthTween.IsActive());
}

TEST_F(EffectsManagerTest, NotPlayingOnAwakeItWaitsForPlay) {
    CircleLineEffect* ring = manager->CreateCircle(Vector3::zero, Vector3::forward);
    ASSERT_NE(ring, nullptr);
    // Clearing the flag after CreateCircle still works because the ring does not begin to play
    // until its first frame.
    ring->playOnAwake = false;
    Ref<GameObject> object(ring->gameObject());
    RunFor(2.0f);
    ASSERT_TRUE(object);
    EXPECT_FALSE(ring->isPlaying);
    ring->Play();
    EXPECT_TRUE(ring->isPlaying);
    // The same 2 s that left the waiting ring untouched is enough to finish it once Play was
    // called, so the earlier survival was not a matter of too little time.
    RunFor(2.0f);
    EXPECT_FALSE(object);
}

TEST_F(EffectsManagerTest, TheDebugKeySpawnsATestRingBehindTheOrigin) {
    // The key is down for one frame and up for the next. Finding exactly one ring shows that the
    // release frame adds none.
    engine::InputState::FeedKey(engine::KeyCode::C, true);
    Tick();
    engine::InputState::FeedKey(engine::KeyCode::C, false);
    Tick();
    const auto rings = engine::FindObjectsOfType<CircleLineEffect>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_VEC_NEAR(rings[0]->transform()->position(), Vector3(0, 0, -5), 1e-6f);
    EXPECT_VEC_NEAR(rings[0]->transform()->forward(), Vector3::forward, 1e-6f);
}

TEST_F(EffectsManagerTest, ATemplateWithoutARingSpawnsNothingAndSaysSo) {
    // The capture has to exist before the call whose message it counts.
    engine::LogCapture log;
    manager->circleLineEffectRef = engine::Assets::Load<engine::Prefab>("prefabs/floating_text.json");
    EXPECT_EQ(manager->CreateCircle(Vector3::zero, Vector3::forward), nullptr);
    EXPECT_EQ(log.Count("has no CircleLineEffect"), 1) << log.Text();
    // A frame runs before the search so that a copy of the wrong template that was marked for
    // destruction has time to go.
    Tick();
    EXPECT_TRUE(engine::FindObjectsOfType<engine::TextLabel>().empty());
}

}  // namespace
