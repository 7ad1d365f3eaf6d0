/*
 * Drives the two ending counters through their setters, the menu and a key pickup, and reads back
 * the label text and scale. Each counter sits on its own label object and reaches the rest of the
 * game through statics: its instance, and for the multiplier the hook the score calls. SetUp makes
 * the menu manager first, then the labels, then the counters. Time moves only by Tick, at sixty
 * frames a second, so frame counts stand for points in an animation: 3 frames are 0.05 s.
 */
#include "EndingTestSupport.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ending/EndingKeysManager.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/content/ending/KeyPickup.h"
#include "game/flow/levels/Checkpoint.h"
#include "game/flow/managers/ScoreManager.h"

namespace endingtest {
namespace {

/// The two screen counters under a parent rectangle, each with its label, made after the menu
/// manager (they listen to it from their wake).
class EndingCountersTest : public EndingTest {
protected:
    void SetUp() override {
        menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
        GameObject* panel = GameObject::Create("Counters");
        panel->AddComponent<engine::RectTransform>();
        multiplierLabel = MakeLabel(panel, "Multiplier");
        keysLabel = MakeLabel(panel, "Keys");
        multiplier = Wake<EndingMultiplicatorManager>(multiplierLabel);
        keys = Wake<EndingKeysManager>(keysLabel);
        Tick(1);
    }

    static engine::Text* MakeLabel(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Text>();
    }

    /// The counter T on the label's object, given its label before it wakes.
    template <typename T>
    static T* Wake(engine::Text* label) {
        GameObject* go = label->gameObject();
        // A component added to an active object would wake at once, before its label is set.
        // Switching the object off holds the wake back until the label is in place.
        go->SetActive(false);
        T* counter = go->AddComponent<T>();
        counter->text = label;
        go->SetActive(true);
        return counter;
    }

    // The x axis alone stands for the whole scale.
    static float ScaleOf(const engine::Text* label) { return label->transform()->localScale().x; }

    MenuManager* menu = nullptr;
    engine::Text* multiplierLabel = nullptr;
    engine::Text* keysLabel = nullptr;
    EndingMultiplicatorManager* multiplier = nullptr;
    EndingKeysManager* keys = nullptr;
};

TEST_F(EndingCountersTest, TheCountersWakeReadingOneAndNoKeys) {
    EXPECT_EQ(EndingMultiplicatorManager::instance.get(), multiplier);
    EXPECT_EQ(EndingKeysManager::instance.get(), keys);
    EXPECT_EQ(multiplierLabel->text(), "x1");
    EXPECT_EQ(keysLabel->text(), "<sprite=0>0");
    // Nobody sets the parent here, so the counter has to find the rectangle above its label by
    // itself when it wakes.
    EXPECT_EQ(multiplier->parent.get(),
              multiplierLabel->transform()->parent()->GetComponent<engine::RectTransform>());
    EXPECT_EQ(ScaleOf(multiplierLabel), 1.0f);
    EXPECT_EQ(ScaleOf(keysLabel), 1.0f) << "no pulse on wake";
}

TEST_F(EndingCountersTest, ANewMultiplierReadsInItsShortestFormWithAPulse) {
    const struct {
        float value;
        const char* text;
    } rows[] = {{1.5f, "x1.5"}, {2.0f, "x2"}, {3.0f, "x3"}, {0.1f, "x0.1"}, {12.25f, "x12.25"}};
    // The text carries no trailing zeros and no rounding noise: 2.0 reads x2, and 0.1f reads x0.1
    // although the stored float is slightly above 0.1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        multiplier->multiplicator(row.value);
        EXPECT_EQ(multiplierLabel->text(), row.text);
        EXPECT_EQ(multiplier->multiplicator(), row.value);
        Tick(3);  // 0.05 s: at the top of the pulse
        EXPECT_NEAR(ScaleOf(multiplierLabel), 1.3f, 0.02f);
        Tick(13);  // 0.2 s more: back
        EXPECT_NEAR(ScaleOf(multiplierLabel), 1.0f, 1e-3f);
    }
    // The last row left the value at 12.25, so a SetText that also stored its argument would be
    // seen as 5.
    multiplier->SetText(5.0f);
    EXPECT_EQ(multiplierLabel->text(), "x5");
    EXPECT_EQ(multiplier->multiplicator(), 12.25f) << "SetText only writes";
}

TEST_F(EndingCountersTest, KeysPulseWhenCountedButNotWhenTheGoalIsSet) {
    // The goal is kept apart from the count: the label goes on showing 0 and not 3.
    keys->maxKeyCount(3);
    EXPECT_EQ(keysLabel->text(), "<sprite=0>0");
    // Three frames in is where a pulse peaks, so a scale of exactly 1 here means that none was
    // started.
    Tick(3);
    EXPECT_EQ(ScaleOf(keysLabel), 1.0f);
    keys->keyCount(2);
    EXPECT_EQ(keysLabel->text(), "<sprite=0>2");
    Tick(3);
    EXPECT_NEAR(ScaleOf(keysLabel), 1.3f, 0.02f);
    Tick(13);
    // One key on top of the two set above reaches the goal of 3, and the goal itself stays as it
    // was.
    keys->AddKey();
    EXPECT_EQ(keys->keyCount(), 3);
    EXPECT_EQ(keysLabel->text(), "<sprite=0>3");
    EXPECT_EQ(keys->maxKeyCount(), 3);
}

TEST_F(EndingCountersTest, WinningTheTowerGrowsTheCountersOtherChangesPutThemBack) {
    // The counters react to the step from Ending to GameWon, so the menu has to pass through
    // Ending first. The end of this test shows the same win without it.
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    menu->SetMenu(Menu::Ending, 0.0f, 0.0f);
    menu->SetMenu(Menu::GameWon, 0.0f, 0.0f);
    Tick(12);  // 0.2 s: still waiting
    EXPECT_NEAR(ScaleOf(multiplierLabel), 1.0f, 1e-4f);
    Tick(48);  // 0.8 s in all: grown
    EXPECT_NEAR(ScaleOf(multiplierLabel), 1.5f, 1e-3f);
    EXPECT_NEAR(ScaleOf(keysLabel), 1.5f, 1e-3f);
    // No frame runs between this change and the checks, so the scale must be put back at once and
    // not eased.
    menu->SetMenu(Menu::Start, 0.0f, 0.0f);
    EXPECT_EQ(ScaleOf(multiplierLabel), 1.0f);
    EXPECT_EQ(ScaleOf(keysLabel), 1.0f);

    // Won straight from play (not in the tower): no growth.
    menu->SetMenu(Menu::Game, 0.0f, 0.0f);
    menu->SetMenu(Menu::GameWon, 0.0f, 0.0f);
    Tick(60);
    EXPECT_EQ(ScaleOf(multiplierLabel), 1.0f);
}

TEST_F(EndingCountersTest, AKeyPickupAddsOneKeyOnceAndShrinksAway) {
    GameObject* key = GameObject::Create("Key");
    auto* checkpoint = key->AddComponent<Checkpoint>();
    key->AddComponent<KeyPickup>();
    // The event finds its listener by object and method name, so the pickup needs no code link to
    // the checkpoint.
    checkpoint->onEnter.Add(key, "", "AddKey");
    Tick(1);
    checkpoint->onEnter.Invoke();
    EXPECT_EQ(keys->keyCount(), 1);
    EXPECT_EQ(keysLabel->text(), "<sprite=0>1");
    checkpoint->onEnter.Invoke();
    EXPECT_EQ(keys->keyCount(), 1) << "one key per pickup";
    // The pickup destroys its object, so its life is followed through a reference that turns null
    // instead of the raw pointer.
    const engine::Ref<GameObject> alive(key);
    Tick(9);  // 0.15 s of 0.2
    ASSERT_TRUE(alive.get());
    EXPECT_LT(key->transform()->localScale().x, 0.9f);
    // Eighteen frames in all make 0.3 s, well past the 0.2 s of the shrink.
    Tick(9);
    EXPECT_FALSE(alive.get()) << "gone once shrunk";
}

TEST_F(EndingCountersTest, ScoreReadsTheMultiplierOnlyWhileTheCounterLives) {
    multiplier->multiplicator(3.0f);
    ASSERT_TRUE(ScoreManager::endingMultiplicatorHook);
    EXPECT_EQ(ScoreManager::endingMultiplicatorHook(), 3.0f);
    engine::Object::Destroy(multiplier->gameObject());
    // The destruction needs a frame to take effect. The counter must then withdraw its hook, or
    // the score would call into an object that is gone.
    Tick(1);
    EXPECT_FALSE(ScoreManager::endingMultiplicatorHook);
    EXPECT_EQ(EndingMultiplicatorManager::instance.get(), nullptr);
}

}  // namespace
}  // namespace endingtest
