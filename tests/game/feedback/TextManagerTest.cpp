// Floating texts: what each overload fills in, the elastic rise and the fade with their times,
// the destruction at the end of the fade, and a text switched off mid-way.
#include "FeedbackTestSupport.h"
#include "support/VectorAsserts.h"

#include "engine/assets/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLabel.h"
#include "game/camera/AlignWithCamera.h"
#include "game/feedback/SequenceKiller.h"
#include "game/feedback/TextManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::TextLabel;
using engine::Vector3;

// A frame of 5 ms is short enough to place checks inside the 0.1 s fades; at 60 frames a second a
// check could land a good part of a fade away.
constexpr float kFrame = 1.0f / 200.0f;

// Passes the short frame to the base scene and gives each test a manager whose text template is
// loaded.
class TextManagerTest : public testsupport::FeedbackTest {
protected:
    TextManagerTest() : FeedbackTest({}, kFrame) {}
    void SetUp() override {
        manager = GameObject::Create("Texts")->AddComponent<TextManager>();
        manager->TextGameobjectRef = engine::Assets::Load<engine::Prefab>("prefabs/floating_text.json");
        ASSERT_TRUE(manager->TextGameobjectRef);
    }
    TextManager* manager = nullptr;
};

TEST_F(TextManagerTest, TheShortOverloadsFillInWhiteTheOriginScalePointFourAndNoRotation) {
    // The numbers are duration, delay and speed, and the final flag decides whether the text gets
    // an AlignWithCamera component.
    TextLabel* label = manager->SpawnText("+3", 1.0f, 0.0f, 1.0f, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "+3");
    EXPECT_EQ(label->color(), Color(1, 1, 1, 0));  // white, hidden until it fades in
    engine::Transform* t = label->transform();
    EXPECT_VEC_NEAR(t->position(), Vector3::zero, 1e-6f);
    EXPECT_VEC_NEAR(t->localScale(), Vector3(0.4f, 0.4f, 0.4f), 1e-6f);
    EXPECT_VEC_NEAR(t->eulerAngles(), Vector3::zero, 1e-4f);
    EXPECT_EQ(label->GetComponent<AlignWithCamera>(), nullptr);
    // The killer is attached even in the shortest form; it holds the running sequences so that
    // they can be stopped when the text is switched off.
    EXPECT_NE(label->GetComponent<SequenceKiller>(), nullptr);

    TextLabel* full = manager->SpawnText("-5", Color(1, 0, 0, 1), Vector3(1, 2, 3), Vector3(0.6f, 0.6f, 0.6f),
                                         Vector3(0, 90, 0), 1.0f, 0.0f, 1.0f, true);
    ASSERT_NE(full, nullptr);
    // The red colour was passed with alpha 1 but starts at 0, since the fade-in supplies the alpha
    // later.
    EXPECT_EQ(full->color(), Color(1, 0, 0, 0));
    EXPECT_VEC_NEAR(full->transform()->position(), Vector3(1, 2, 3), 1e-6f);
    EXPECT_VEC_NEAR(full->transform()->localScale(), Vector3(0.6f, 0.6f, 0.6f), 1e-6f);
    EXPECT_NEAR(full->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(full->GetComponent<AlignWithCamera>(), nullptr);
    EXPECT_NE(full->gameObject(), label->gameObject());
    EXPECT_EQ(full->transform()->parent(), nullptr);
}

TEST_F(TextManagerTest, ItPopsUpHoldsRisesAgainAndFades) {
    // Duration 1, delay 0.5, speed 2: the first rise ends at 1.0 s, the second starts at 2.0 s and
    // ends at 2.5 s; the text is visible from 0.6 s and fades out from 2.425 s.
    TextLabel* label = manager->SpawnText("+1", Color::white, Vector3(0, 1, 0), Vector3(0.5f, 0.5f, 0.5f),
                                          1.0f, 0.5f, 2.0f, false);
    ASSERT_NE(label, nullptr);
    engine::Transform* t = label->transform();
    const float start = engine::Time::time;
    // Moves the clock to a time counted from the spawn. Passing the remaining time on each call
    // keeps rounding from adding up over the checks.
    auto at = [&](float s) { RunFor(start + s - engine::Time::time, kFrame); };

    at(0.45f);
    EXPECT_FLOAT_EQ(t->position().y, 1.0f) << "still waiting for its delay";
    EXPECT_FLOAT_EQ(label->color().a, 0.0f);
    at(0.75f);
    EXPECT_GT(t->position().y, 1.0f) << "rising";
    EXPECT_FLOAT_EQ(label->color().a, 1.0f) << "faded in by 0.6 s";
    at(1.01f);
    // The text started at y = 1 with scale 0.5. The first height is 3 scales up, 1 + 1.5 = 2.5,
    // and the second is 6 scales up, 1 + 3 = 4.
    EXPECT_NEAR(t->position().y, 1.0f + 3 * 0.5f, 1e-4f) << "first height";
    at(1.99f);
    EXPECT_NEAR(t->position().y, 2.5f, 1e-4f) << "held";
    at(2.3f);
    // The difference is taken without its sign because an elastic motion can first swing the other
    // way, below 2.5.
    EXPECT_GT(std::abs(t->position().y - 2.5f), 1e-3f) << "the second rise has started";
    at(2.42f);
    EXPECT_FLOAT_EQ(label->color().a, 1.0f);
    at(2.47f);
    EXPECT_LT(label->color().a, 1.0f) << "fading out";
    EXPECT_GT(label->color().a, 0.0f);
    at(2.51f);
    // This has to be read before about 2.525 s, when the fade ends and the text is destroyed along
    // with its transform.
    EXPECT_NEAR(t->position().y, 1.0f + 6 * 0.5f, 1e-4f) << "second height";
}

// The expected times follow delay + 2.05 / speed + duration: speed shortens the animated part but
// neither the delay nor the hold. For duration 1, delay 0.5 and speed 2 that is 0.5 + 1.025 + 1 =
// 2.525 s.
struct LifetimeCase {
    float duration, delay, speed;
    float destroyedAt;  // seconds after the spawn
};

// Puts the three inputs into GoogleTest's failure output, since these cases have no name.
void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << "duration " << c.duration << ", delay " << c.delay << ", speed " << c.speed;
}

class TextLifetimeTest : public TextManagerTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(TextLifetimeTest, TheTextIsDestroyedWhenItsFadeEnds) {
    const LifetimeCase& c = GetParam();
    TextLabel* label =
        manager->SpawnText("+1", Color::white, Vector3::zero, c.duration, c.delay, c.speed, false);
    ASSERT_NE(label, nullptr);
    Ref<GameObject> text(label->gameObject());
    const float start = engine::Time::time;
    // Stops two frames, 10 ms, before the expected end; the second run then goes two frames beyond
    // it. The end is thus pinned to a span of 20 ms.
    RunFor(c.destroyedAt - 2 * kFrame, kFrame);
    EXPECT_TRUE(text) << "alive " << engine::Time::time - start << " s after the spawn";
    RunFor(4 * kFrame, kFrame);
    EXPECT_FALSE(text) << "still there " << engine::Time::time - start << " s after the spawn";
}

// The last row has a duration of 0, so the hold vanishes and the result is 0.25 + 2.05 = 2.3 s.
INSTANTIATE_TEST_SUITE_P(Cases, TextLifetimeTest,
                         ::testing::Values(LifetimeCase{1.0f, 0.5f, 2.0f, 2.525f},  // 0.5+0.1+0.825+1+0.1
                                           LifetimeCase{1.0f, 0.0f, 1.0f, 3.05f},   // 2.05 + duration
                                           LifetimeCase{0.0f, 0.25f, 1.0f, 2.3f}));

TEST_F(TextManagerTest, SwitchedOffMidWayItsSequencesAreKilledAndItIsNotDestroyed) {
    TextLabel* label = manager->SpawnText("+1", Color::white, Vector3::zero, 1.0f, 0.0f, 1.0f, false);
    ASSERT_NE(label, nullptr);
    Ref<GameObject> text(label->gameObject());
    SequenceKiller* killer = label->GetComponent<SequenceKiller>();
    ASSERT_NE(killer, nullptr);
    ASSERT_EQ(killer->sequences.size(), 2u);
    RunFor(0.5f, kFrame);
    EXPECT_TRUE(killer->sequences[0].IsActive());
    // The height is noted while the text is still moving, so any later movement can be detected.
    const float y = label->transform()->position().y;
    text->SetActive(false);
    EXPECT_FALSE(killer->sequences[0].IsActive());
    EXPECT_FALSE(killer->sequences[1].IsActive());
    // With these arguments the text would normally be gone after 3.05 s. Surviving 5 s shows that
    // the killed sequences no longer trigger the destruction.
    RunFor(5.0f, 1.0f / 60.0f);
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(label->transform()->position().y, y);
}

// A speed of 0 would never let the sequences end. The manager logs one message and plays at speed
// 1 instead, which gives 0 + 2.05 + 0 = 2.05 s, between the two checks at 2.0 s and 2.1 s.
TEST_F(TextManagerTest, ASpeedOfZeroPlaysAtTheNormalSpeedSoTheTextStillGoes) {
    engine::LogCapture log;
    TextLabel* label = manager->SpawnText("+1", Color::white, Vector3::zero, 0.0f, 0.0f, 0.0f, false);
    ASSERT_NE(label, nullptr);
    Ref<GameObject> text(label->gameObject());
    EXPECT_EQ(log.Count("speed must be positive"), 1) << log.Text();
    RunFor(2.0f, kFrame);
    EXPECT_TRUE(text);
    RunFor(0.1f, kFrame);
    EXPECT_FALSE(text) << "gone 2.05 s after the spawn, as at speed 1";
}

TEST_F(TextManagerTest, WithoutATemplateOrALabelNothingIsSpawnedAndItSaysWhy) {
    engine::LogCapture log;
    // The ring prefab is a valid template but carries no label, which is a different failure from
    // the empty reference tried below, with its own message.
    manager->TextGameobjectRef = engine::Assets::Load<engine::Prefab>("prefabs/ring_effect.json");
    EXPECT_EQ(manager->SpawnText("+1", 1.0f, 0.0f, 1.0f, false), nullptr);
    EXPECT_EQ(log.Count("has no TextLabel"), 1) << log.Text();
    Tick();
    EXPECT_TRUE(engine::FindObjectsOfType<TextLabel>(true).empty());
    manager->TextGameobjectRef = {};
    EXPECT_EQ(manager->SpawnText("+1", 1.0f, 0.0f, 1.0f, false), nullptr);
    EXPECT_EQ(log.Count("no text template"), 1) << log.Text();
}

TEST_F(TextManagerTest, APerfectTextIsOneOfTheList) {
    // The list is still empty here, and the answer is an empty string instead of an access outside
    // the list.
    EXPECT_EQ(manager->GetPerfectText(), "");
    manager->perfectTexts = {"Perfect!", "Great!", "Sharp!"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(manager->GetPerfectText());
    // Comparing whole sets checks two things: every entry can be drawn, and nothing outside the
    // list comes back. With even odds, missing one of three entries in 200 draws is practically
    // impossible, so no seed is needed.
    EXPECT_EQ(seen, (std::set<std::string>{"Perfect!", "Great!", "Sharp!"}));
}

}  // namespace
