// The feedback in the flight sandbox as the program starts it, headless: the managers are in the
// scene, and the strip's debug key that adds sections shows a floating "+1" and a ring at the
// tail, which go away on their own.
#include "support/game/SandboxScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/TextLabel.h"
#include "game/GameStartup.h"
#include "game/feedback/CircleLineEffect.h"
#include "game/feedback/EffectsManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/TextManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the whole sandbox scene, feeds the A key as a player would press it, and then searches the
// scene for the labels and rings that appeared. The strip's section count before and after the key
// tells how much feedback to expect. The key state stays down until a release is fed, so a test
// that presses it also has to let it go.
class SandboxFeedbackTest : public testsupport::SandboxScene {
protected:
    // Labels below a TextManager belong to the manager itself and are left out. The pointers are
    // plain ones and go stale once a text is destroyed.
    static std::vector<engine::TextLabel*> FloatingTexts() {
        std::vector<engine::TextLabel*> texts;
        for (engine::TextLabel* label : engine::FindObjectsOfType<engine::TextLabel>())
            if (label->GetComponentInParent<TextManager>() == nullptr) texts.push_back(label);
        return texts;
    }
};

TEST_F(SandboxFeedbackTest, TheSceneHasTheFeedbackManagersWithTheirTemplates) {
    Run(0.1f);
    ASSERT_NE(HapticManager::instance.get(), nullptr);
    ASSERT_NE(EffectsManager::instance.get(), nullptr);
    ASSERT_NE(TextManager::instance.get(), nullptr);
    EXPECT_TRUE(EffectsManager::instance->circleLineEffectRef);
    EXPECT_TRUE(TextManager::instance->TextGameobjectRef);
    EXPECT_FALSE(TextManager::instance->perfectTexts.empty());
}

TEST_F(SandboxFeedbackTest, TheDebugKeyShowsPlusOneAndARingWhereTheSectionGrew) {
    Run(0.5f);
    Paper* paper = Paper::main.get();
    ASSERT_NE(paper, nullptr);
    const size_t before = paper->paperSections.size();
    // Starting from no text, the one found later must come from the key press.
    ASSERT_TRUE(FloatingTexts().empty());

    engine::InputState::FeedKey(engine::KeyCode::A, true);
    Tick();
    // Released after a single frame, since a held key adds a section in every frame.
    engine::InputState::FeedKey(engine::KeyCode::A, false);
    EXPECT_EQ(paper->paperSections.size(), before + 1);
    const engine::Vector3 tail = paper->paperSections.back()->transform()->position();

    const auto texts = FloatingTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text(), "+1");
    const auto rings = engine::FindObjectsOfType<CircleLineEffect>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_LT((rings[0]->transform()->position() - tail).magnitude(), 0.05f);
    // The references turn false when their objects are destroyed, so they can be tested after the
    // texts and rings are gone, when the plain pointers can't be used.
    const engine::Ref<engine::GameObject> text(texts[0]->gameObject()), ring(rings[0]->gameObject());

    Run(0.3f);
    EXPECT_TRUE(ring) << "the ring still expands";
    EXPECT_FLOAT_EQ(texts[0]->color().a, 1.0f) << "the text has faded in";
    Run(3.0f);
    EXPECT_FALSE(text);
    EXPECT_FALSE(ring);
}

TEST_F(SandboxFeedbackTest, HeldDownTheKeyGathersTheSectionsIntoFewerTexts) {
    Run(0.5f);
    Paper* paper = Paper::main.get();
    ASSERT_NE(paper, nullptr);
    const size_t before = paper->paperSections.size();
    engine::InputState::FeedKey(engine::KeyCode::A, true);
    Run(0.5f);
    engine::InputState::FeedKey(engine::KeyCode::A, false);
    // Longer than the 0.2 s between two texts, so the sections still waiting when the key is
    // released get shown before the count.
    Run(0.25f);
    const int added = static_cast<int>(paper->paperSections.size() - before);
    ASSERT_GT(added, 20);
    int shown = 0;
    const auto texts = FloatingTexts();
    for (const engine::TextLabel* label : texts) {
        // Checked before the number is parsed: "+12" adds 12 to the sum.
        ASSERT_EQ(label->text()[0], '+');
        shown += std::stoi(label->text().substr(1));
    }
    EXPECT_EQ(shown, added) << "every section added is counted once";
    EXPECT_GE(texts.size(), 2u);
    // With texts 0.2 s apart, a hold of 0.5 s can show them at 0, 0.2 and 0.4 s, and the remainder
    // at 0.6 s, which makes four.
    EXPECT_LE(texts.size(), 4u) << "at most one text every 0.2 s";
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto* t) { return t->text() == "+1"; }))
        << "the first section shows at once";
}

}  // namespace
