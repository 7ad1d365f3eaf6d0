#include "BehavioursTestSupport.h"

#include "engine/render/TrailRenderer.h"
#include "game/behaviours/FadeTrailBySpeed.h"

#include <vector>

namespace behaviourstest {
namespace {

using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;

/// Frames of 0.1 s.
class FadeTrailBySpeedTest : public BehavioursTest {
protected:
    void SetUp() override {
        go = MakeObject("Comet", Vector3(0, 0, 0));
        trail = go->AddComponent<engine::TrailRenderer>();
        trail->colorGradient(
            Gradient({{engine::Color::red, 0}, {engine::Color::yellow, 1}}, {{1.0f, 0}, {0.5f, 1}}));
        fade = go->AddComponent<FadeTrailBySpeed>();
        // Speeds 2..10 over a straight curve; fades 0.2..1.
        fade->minSpeed = 2;
        fade->maxSpeed = 10;
        fade->minFade = 0.2f;
        fade->maxFade = 1;
        Tick(1, 0.1f);  // Start
    }
    /// Moves the object by `step` along x, then runs a frame of 0.1 s.
    void MoveAndTick(float step) {
        go->transform()->position(go->transform()->position() + Vector3(step, 0, 0));
        Tick(1, 0.1f);
    }
    void ExpectAlphas(float first, float last) {
        const Gradient& g = trail->colorGradient();
        ASSERT_EQ(g.alphaKeys().size(), 2u);
        EXPECT_NEAR(g.alphaKeys()[0].alpha, first, 1e-5f);
        EXPECT_NEAR(g.alphaKeys()[1].alpha, last, 1e-5f);
        ASSERT_EQ(g.colorKeys().size(), 2u);
        EXPECT_EQ(g.colorKeys()[0].color, engine::Color::red);
        EXPECT_EQ(g.colorKeys()[1].color, engine::Color::yellow);
    }

    engine::GameObject* go = nullptr;
    engine::TrailRenderer* trail = nullptr;
    FadeTrailBySpeed* fade = nullptr;
};

TEST_F(FadeTrailBySpeedTest, AtRestTheAlphaKeysTakeTheFadeOfTheLowestSpeed) {
    Tick(3, 0.1f);
    EXPECT_NEAR(fade->FadeAt(0.0f), 0.2f, 1e-6f);
    ExpectAlphas(0.2f, 0.1f);
}

TEST_F(FadeTrailBySpeedTest, TheFadeFollowsTheSpeedOfEachFrame) {
    struct Case {
        float step;  // per 0.1 s frame
        float fade;
    };
    // 6 units/s is halfway along the curve; past maxSpeed the curve holds its last value; the fade
    // is always applied to the starting gradient, never to the faded one.
    for (const Case c :
         {Case{0.6f, 0.6f}, Case{1.0f, 1.0f}, Case{5.0f, 1.0f}, Case{0.2f, 0.2f}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.step);
        MoveAndTick(c.step);
        ExpectAlphas(c.fade, c.fade * 0.5f);
    }
}

TEST_F(FadeTrailBySpeedTest, AnOffTrailIsLeftAloneButTheObjectIsStillFollowed) {
    MoveAndTick(1.0f);
    ExpectAlphas(1.0f, 0.5f);
    trail->enabled(false);
    MoveAndTick(0.6f);
    ExpectAlphas(1.0f, 0.5f);
    // Back on after a jump made while off: the jump is not counted as speed.
    go->transform()->position(Vector3(100, 0, 0));
    Tick(1, 0.1f);
    trail->enabled(true);
    Tick(1, 0.1f);
    ExpectAlphas(0.2f, 0.1f);
}

TEST_F(FadeTrailBySpeedTest, AFrameWithoutTimeChangesNothing) {
    MoveAndTick(0.6f);
    go->transform()->position(Vector3(50, 0, 0));
    Tick(1, 0.0f);
    ExpectAlphas(0.6f, 0.3f);
}

TEST_F(FadeTrailBySpeedTest, AFlatCurveLeavesTheTrailAsItIsAndSaysSo) {
    engine::LogCapture cap;
    fade->fadeCurve = engine::AnimationCurve::Linear(0, 0.5f, 1, 0.5f);
    MoveAndTick(0.6f);
    MoveAndTick(0.6f);
    ExpectAlphas(0.2f, 0.1f);  // as the first (resting) frame left it
    EXPECT_EQ(cap.Count("FadeTrailBySpeed: the fade curve gives no fade"), 1) << cap.Text();
}

}  // namespace
}  // namespace behaviourstest
