// The shipped screens build without a warning, their references resolve, and pressing through
// them by path does what a player expects.
#include "HudTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/ui/MenuElement.h"
#include "game/ui/hud/BestScoreText.h"
#include "game/ui/hud/MoneyText.h"
#include "game/ui/hud/ReviveButton.h"
#include "game/ui/hud/ScoreText.h"
#include "game/ui/multiplier/GamifiedMultiplierManager.h"
#include "game/ui/multiplier/MultiplierSelector.h"
#include "game/ui/settings/PopUpSettings.h"

#include <string>

using namespace hudtest;

namespace {

// Builds the real screens prefab with the menu, money and score managers already in place. The
// tests address objects by their path below the prefab's root, so renaming or moving an object in
// the data breaks the test that names it.
class ScreensDataTest : public HudTest {
protected:
    void SetUp() override {
        // The menu manager makes its first change on the first frame, after the screens woke.
        menu = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        Make<MoneyManager>("Money");
        Make<ScoreManager>("Score");
        // The capture starts just before the prefab is loaded and ends after the first frame, so
        // the text covers loading, waking and starting the screens.
        engine::LogCapture log;
        ui = engine::Instantiate(engine::Assets::Load<engine::Prefab>("prefabs/ui/game_ui.json"));
        ASSERT_NE(ui, nullptr);
        Tick();
        warnings = log.Text();
    }

    // Gives null for a path that leads nowhere, which the check for the six screens relies on.
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = ui->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The path must exist and its object must carry a CanvasGroup, as neither is checked here.
    float AlphaOf(const std::string& path) const {
        return Find(path)->GetComponent<engine::CanvasGroup>()->alpha();
    }

    // Paths in the tests start below the root, while the event system is given the root's name as
    // well, so it is put in front here.
    bool Click(const std::string& path) const {
        return engine::EventSystem::current()->Click(ui->name() + "/" + path);
    }

    engine::GameObject* ui = nullptr;
    std::string warnings;
};

TEST_F(ScreensDataTest, TheScreensBuildQuietlyWithEveryCounterWired) {
    EXPECT_EQ(warnings, "");
    for (const char* path :
         {"StartScreen", "GameHud", "RevivePanel", "RetryPanel", "WinPanel", "SettingsPopUp"})
        EXPECT_NE(Find(path), nullptr) << path;
    // These are assertions that stop the test, because the lines after them read through the same
    // instances.
    ASSERT_TRUE(ScoreText::instance);
    ASSERT_TRUE(MoneyText::instance);
    ASSERT_TRUE(BestScoreText::instance);
    EXPECT_TRUE(ScoreText::instance->text);
    EXPECT_TRUE(MoneyText::instance->text);
    auto* revive = Find("RevivePanel/Offer")->GetComponent<ReviveButton>();
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->timerImage);
    EXPECT_TRUE(revive->timerText);
    GamifiedMultiplierManager* multiplier = GamifiedMultiplierManager::Instance().get();
    ASSERT_NE(multiplier, nullptr);
    EXPECT_TRUE(multiplier->animator);
    EXPECT_TRUE(multiplier->_multiplierText);
    EXPECT_TRUE(multiplier->_multiplierReardText);
    EXPECT_TRUE(multiplier->_multiplierUI);
    // The sweep must be off until a win starts it.
    EXPECT_FALSE(multiplier->animator->enabled());
}

// Four frames, one second at the usual quarter-second step, are enough for the fades to end, so
// each alpha is checked at exactly 0 or 1. The HUD's score is visible in Game and hidden again by
// the revive offer.
TEST_F(ScreensDataTest, EachMenuShowsItsScreen) {
    Tick(4);
    EXPECT_FLOAT_EQ(AlphaOf("StartScreen/Title"), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf("GameHud/Score"), 0.0f);
    menu->SetMenu(Menu::Game);
    Tick(4);
    EXPECT_FLOAT_EQ(AlphaOf("StartScreen/Title"), 0.0f);
    EXPECT_FLOAT_EQ(AlphaOf("GameHud/Score"), 1.0f);
    menu->SetMenuType(MenuType::GAME_OVER_REVIVE);
    Tick(4);
    EXPECT_FLOAT_EQ(AlphaOf("RevivePanel/Offer"), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf("GameHud/Score"), 0.0f);
}

// Both presses go through the event system by path, so the test covers the wiring in the data as
// well as the pop-up's code. Closing is checked after two frames, when the panel object itself has
// been switched off.
TEST_F(ScreensDataTest, TheSettingsButtonOpensThePanelAndItsCloseButtonShutsIt) {
    Tick(4);
    auto* popUp = Orvane::Visual::UI::PopUpSettings::Instance().get();
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->isShown());
    EXPECT_TRUE(Click("StartScreen/SettingsButton/Face"));
    EXPECT_TRUE(popUp->isShown());
    Tick(2);
    EXPECT_TRUE(Click("SettingsPopUp/Panel/Card/Header/Close"));
    Tick(2);
    EXPECT_FALSE(popUp->isShown());
    EXPECT_FALSE(Find("SettingsPopUp/Panel")->activeSelf());
}

// In Game the background must let the pointer through as well as stop reacting, since a hidden
// group that still blocked raycasts would go on catching presses.
TEST_F(ScreensDataTest, TheBackgroundTakesPressesOnlyWhereItIsShown) {
    Tick(4);
    const auto* background = Find("Background")->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(background->blocksRaycasts());
    menu->SetMenu(Menu::Game);
    Tick(4);
    EXPECT_FALSE(background->blocksRaycasts());
    EXPECT_FALSE(background->interactable());
}

}  // namespace
