/*
 * Runs the loading scene and the start-up components frame by frame against a scripted SDK and
 * checks what they show, log and send. LoadLoadingScene resets the SDK and hands it a script
 * before loading scene 0; RunFor then advances game time, and the tests read the bar, the active
 * scene and the remote record. The menu tests run as an iOS device and build their managers on
 * bare objects, driving them through SetMenu or by activating the object. SDK script, MyAB flags
 * and PlayerPrefs outlive a single object, so a case sets what it relies on before its components
 * wake.
 */
#include "support/game/GameSceneTest.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/ScoreManager.h"
#include "game/flow/startup/ABContentVariants.h"
#include "game/flow/startup/CrossPromoManager.h"
#include "game/flow/startup/LoadingController.h"
#include "game/flow/startup/LoadingScreenView.h"
#include "game/flow/startup/MRECInactivityAdsConfig.h"
#include "game/flow/startup/MibbetEvents.h"
#include "game/flow/startup/Preload.h"
#include "game/flow/startup/RemoteConfigsLoader.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

namespace {

using sdk::SdkScript;

// StartupMenuTest runs this before its test bodies. The content variant test depends on it,
// because the flags it switches are the _iOS ones.
void UsePhone() {
    engine::LaunchOptions options;
    options.platform = engine::DeviceProfile::iOS;
    engine::Application::Configure(options);
}

class StartupTest : public testsupport::GameSceneTest {
protected:
    /// Loads the shipped loading scene with an SDK that initialises after `initDelay` seconds.
    LoadingController* LoadLoadingScene(float initDelay) {
        SdkScript script;
        script.initDelaySeconds = initDelay;
        // The reset comes before SetScript and both come before the scene loads, so the components
        // of the scene meet an SDK that already has the requested delay.
        Sdk().Reset();
        Sdk().SetScript(script);
        engine::SceneManager::LoadSceneNow(0);
        auto* controller = engine::FindObjectOfType<LoadingController>();
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value. A missing controller is reported here and the null pointer still goes back to
        // the caller.
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    engine::Image* Bar() {
        // The view is looked up again on each call, so the result follows scene changes and is
        // null when no loading view exists. Don't keep the pointer across a scene load.
        auto* view = engine::FindObjectOfType<LoadingScreenView>();
        return view ? view->_loadingBar.get() : nullptr;
    }
    /// Runs 1/60 s frames until `seconds` of game time have passed since now.
    void RunFor(float seconds) {
        const float end = engine::Time::time + seconds;
        // Frames are whole, so the run rounds up: 0.09 s takes six frames, about 0.1 s, because
        // five reach only 0.083 s. The 1e-4 margin keeps float rounding from adding a frame when
        // the end falls right on one.
        while (engine::Time::time < end - 1e-4f)
            Tick(1);
    }
};

TEST_F(StartupTest, TheBarStartsEmptyAndIsHalfFullAfterOneSecond) {
    // An SDK still busy at one second keeps the screen up, so the bar can be read then.
    LoadingController* controller = LoadLoadingScene(2.0f);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(Bar(), nullptr);
    // The capture starts after the scene load, so the single message counted below must be logged
    // while the first frames run.
    engine::LogCapture cap;
    RunFor(0.09f);
    // Six frames have passed, about 0.1 s, and no step has reached the bar yet.
    EXPECT_EQ(Bar()->fillAmount(), 0.0f);
    EXPECT_EQ(cap.Count("LOADING MAIN SCENE..."), 1);
    RunFor(0.86f);  // 0.95 s: nine steps
    // Nine steps for 0.45 make 0.05 a step, which gives the 0.5 expected after the tenth.
    EXPECT_NEAR(Bar()->fillAmount(), 0.45f, 1e-4f);
    RunFor(0.05f);
    Tick(2);  // the step at the second, then the bar's next frame
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_NEAR(Bar()->fillAmount(), 0.5f, 1e-4f);
}

// The game scene follows once the SDK is up and one second has passed, whichever comes last.
TEST_F(StartupTest, TheGameSceneLoadsAfterBothTheSdkAndTheMinimumWait) {
    struct Case {
        float initDelay;
        float stillLoadingAt;
        float loadedBy;
    };
    // Delays of 0 and 0.5 s end inside the one-second minimum, so both cases share the window from
    // 0.9 to 1.3 s. A delay of 2.5 s outlasts the minimum and moves the window to 2.4 to 2.8 s.
    const Case cases[] = {{0.0f, 0.9f, 1.3f}, {0.5f, 0.9f, 1.3f}, {2.5f, 2.4f, 2.8f}};
    for (const Case& c : cases) {
        LoadLoadingScene(c.initDelay);
        const float start = engine::Time::time;
        RunFor(c.stillLoadingAt);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0) << c.initDelay;
        ASSERT_NE(Bar(), nullptr);
        // Runs just the remainder, measured from `start`: once 0.9 s have passed, a limit of 1.3 s
        // leaves about 0.4 s. Passing loadedBy itself would add the two runs together.
        RunFor(c.loadedBy - (engine::Time::time - start));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1) << c.initDelay;
        EXPECT_EQ(engine::FindObjectOfType<LoadingController>(), nullptr) << c.initDelay;
    }
}

TEST_F(StartupTest, AnSdkThatNeverFinishesKeepsTheScreenUpWithTheBarStoppedPastOne) {
    // With a delay of -1 the SDK does not become ready, which the last check confirms through
    // sdkReady.
    LoadingController* controller = LoadLoadingScene(-1.0f);
    RunFor(3.0f);
    const float atThree = controller->LoadingProgress();
    EXPECT_GT(atThree, 1.0f);
    // Progress halts at the first step that takes it past 1, so it can overshoot by one step at
    // most; the 1e-4 allows for the error of summing floats.
    EXPECT_LE(atThree, 1.0f + LoadingController::PERCENT_PER_STEP + 1e-4f);
    RunFor(7.0f);
    // Exact equality is meant here: seven more seconds must not add a step.
    EXPECT_EQ(controller->LoadingProgress(), atThree);
    // The raw progress lies above 1, yet the image must read exactly full.
    EXPECT_EQ(Bar()->fillAmount(), 1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_FALSE(controller->sdkReady());
}

TEST_F(StartupTest, TheRemoteRecordIsKeptByOneLoaderThatOutlivesTheLoadingScene) {
    LoadLoadingScene(0.0f);
    // Set after LoadLoadingScene because that helper resets the SDK, and before the first frame
    // runs, so the record is in place when the loader asks for it.
    Sdk().SetRemoteRecords(
        engine::Json{{"ABTestRemoteConfig", {{"DebugString", "Remote B"}, {"Zoning", true}}}});
    RunFor(1.5f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(RemoteConfigsLoader::ABTestRemoteConfig.DebugString, "Remote B");
    EXPECT_TRUE(RemoteConfigsLoader::ABTestRemoteConfig.Zoning);
    // The JSON has no ZoningLevelNumber, so the field keeps its default of 5 while the two given
    // fields are replaced.
    EXPECT_EQ(RemoteConfigsLoader::ABTestRemoteConfig.ZoningLevelNumber, 5);
    RemoteConfigsLoader* loader = RemoteConfigsLoader::Instance();
    ASSERT_NE(loader, nullptr);
    // A second loader (the loading scene shown again) gives way to the first.
    engine::GameObject::Create("Second")->AddComponent<RemoteConfigsLoader>();
    // Gives the second loader a frame to go away. The count and the pointer are both checked,
    // since one surviving loader could also be the wrong one.
    Tick(1);
    EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigsLoader>().size(), 1u);
    EXPECT_EQ(RemoteConfigsLoader::Instance(), loader);
}

TEST_F(StartupTest, TheShippedRecordReadsAsItsDefaults) {
    const ABTestRemoteConfig shipped = Sdk().GetRemoteConfig<ABTestRemoteConfig>();
    EXPECT_EQ(shipped.DebugString, "Default");
    EXPECT_FALSE(shipped.NewContent);
    EXPECT_EQ(shipped.ZoningLevelNumber, 5);
    const MRECInactivityAdsConfig mrec = Sdk().GetRemoteConfig<MRECInactivityAdsConfig>();
    // The text uses capitalised booleans and writes 12 without decimals. The second record below
    // shows that ShowDelay prints InactityScreenMrecDuration, with 7.5 keeping its fraction.
    EXPECT_EQ(mrec.ToString(), "IsEnabled = False, ShowDelay = 12");
    MRECInactivityAdsConfig on;
    on.IsEnabled = true;
    on.InactityScreenMrecDuration = 7.5f;
    EXPECT_EQ(on.ToString(), "IsEnabled = True, ShowDelay = 7.5");
}

TEST_F(StartupTest, TheLoadingBackgroundFollowsTheInAppPurchaseFlag) {
    for (const bool purchases : {true, false}) {
        SdkScript script;
        script.inAppPurchases = purchases;
        Sdk().SetScript(script);
        engine::GameObject* bg = engine::GameObject::Create("Bg");
        engine::GameObject* plain = engine::GameObject::Create("Plain");
        engine::GameObject* holder = engine::GameObject::Create("View");
        // The holder is inactive while the component is added, so the view does not wake before
        // both backgrounds are assigned. Activating it afterwards makes the choice under the
        // script set above.
        holder->SetActive(false);
        auto* view = holder->AddComponent<LoadingScreenView>();
        view->_bg = bg;
        view->_bgChina = plain;
        holder->SetActive(true);
        EXPECT_EQ(bg->activeSelf(), purchases);
        EXPECT_EQ(plain->activeSelf(), !purchases);
    }
}

TEST_F(StartupTest, PreloadCyclesItsDotsAndCopesWithAShortLabel) {
    engine::SceneManager::LoadSceneNow(0);
    engine::GameObject* go = engine::GameObject::Create("Preload");
    auto* label = go->AddComponent<engine::Text>();
    label->text("Loading");
    auto* preload = go->AddComponent<Preload>();
    preload->loadingText = label;
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        // Setting the timer by hand makes one Update equal one dot step, whatever the frame time
        // is.
        preload->timer = 1.0f;  // past 1 / frequency
        preload->Update();
        seen.push_back(label->text());
    }
    // The cycle has four states: one, two, three dots, then the bare label. The fifth update must
    // start again with one dot.
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
    // Someone shortens the label while the dots run: only what is there goes.
    preload->dotCount = 3;
    // The label holds two characters while dotCount claims three, so cutting three off the end
    // would run past the start of the string. The label must end up empty and the count back at 0.
    label->text("..");
    preload->timer = 1.0f;
    preload->Update();
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(preload->dotCount, 0);
}

class StartupMenuTest : public StartupTest {
protected:
    void SetUp() override { UsePhone(); }
};

TEST_F(StartupMenuTest, GamesAreReportedWithTheirLevelLabel) {
    struct Case {
        int storedLevel;
        Menu end;
        std::string label;
        bool complete;
    };
    // With an interval of 5, level 10 falls on a multiple and is labelled "Bonus 10", whereas
    // level 3 keeps its plain number. The cases also cover both endings, won and lost.
    const Case cases[] = {{10, Menu::GameWon, "Bonus 10", true}, {3, Menu::GameOver, "3", false}};
    for (const Case& c : cases) {
        // The level is stored before the managers exist, so they find it when they start.
        engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::levelNumber, c.storedLevel);
        auto* menus = engine::GameObject::Create("Menu")->AddComponent<MenuManager>();
        auto* events = engine::GameObject::Create("Events")->AddComponent<MibbetEvents>();
        events->showLogs = true;
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
        levels->interval = 5;
        engine::GameObject::Create("Score")->AddComponent<ScoreManager>();
        Tick(1);
        // Drops whatever the managers sent while starting, so that exactly two events remain to be
        // counted: the start and the end of this game.
        Sdk().Reset();
        engine::LogCapture cap;
        menus->SetMenu(Menu::Game, 0, 0);
        ScoreManager::instance->AddScore(40);
        menus->SetMenu(c.end, 0, 0);
        const auto& events_ = Sdk().analyticsEvents();
        ASSERT_EQ(events_.size(), 2u) << c.label;
        EXPECT_EQ(events_[0].name, "game_started");
        EXPECT_EQ(std::get<std::string>(*events_[0].Find("level")), c.label);
        EXPECT_EQ(events_[1].name, "game_finished");
        EXPECT_EQ(std::get<std::string>(*events_[1].Find("level")), c.label);
        EXPECT_EQ(std::get<bool>(*events_[1].Find("level_complete")), c.complete);
        // std::get throws on another alternative, so these lines also pin the types: strings for
        // the level, a bool for completion, an int64_t for the score.
        EXPECT_EQ(std::get<int64_t>(*events_[1].Find("score")), ScoreManager::instance->score());
        EXPECT_EQ(cap.Count("ON GAME STARTED :\nLevel = " + c.label), 1);
        const std::string ending = c.complete ? "ON GAME WON :\nScore = " : "ON GAME OVER :\nScore = ";
        EXPECT_EQ(
            cap.Count(ending + std::to_string(ScoreManager::instance->score()) + " / Level = " + c.label), 1);
        // The next case creates managers of the same types, so these must be gone at once and not
        // at the end of a frame.
        for (engine::GameObject* go : {menus->gameObject(), events->gameObject(), levels->gameObject(),
                                       ScoreManager::instance->gameObject()})
            engine::Object::DestroyImmediate(go);
    }
}

TEST_F(StartupMenuTest, CrossPromotionShowsOnTheStartScreenOnly) {
    auto* menus = engine::GameObject::Create("Menu")->AddComponent<MenuManager>();
    engine::GameObject::Create("Promo")->AddComponent<CrossPromoManager>();
    Tick(1);
    // Entering the game first makes the Start step below a real change of menu, and clearing the
    // calls afterwards leaves just those of the steps.
    menus->SetMenu(Menu::Game, 0, 0);
    Sdk().ClearCalls();
    // Start appears twice, so the promotion must also come back after the shop has hidden it.
    const std::pair<Menu, bool> steps[] = {
        {Menu::Start, true}, {Menu::Shop, false}, {Menu::Start, true}, {Menu::Game, false}};
    for (const auto& [menu, visible] : steps) {
        menus->SetMenu(menu, 0, 0);
        EXPECT_EQ(Sdk().crossPromoVisible(), visible);
        EXPECT_EQ(Sdk().calls().back().kind,
                  visible ? sdk::AdKind::CrossPromoShow : sdk::AdKind::CrossPromoHide);
    }
}

TEST_F(StartupMenuTest, ContentVariantsReplaceTheLevelManagersContentWhenTheirFlagIsOn) {
    // The checks compare pointers, so the variants need Level objects of their own; equal content
    // would not count as a replacement.
    const engine::Asset<Level> variantLevel("levels/variant.json", std::make_shared<Level>());
    const engine::Asset<Level> variantBonus("levels/variant_bonus.json", std::make_shared<Level>());
    for (const bool on : {true, false}) {
        MyAB::Reset();
        MyAB::NewContent_iOS = on;
        MyAB::BonusLevel_iOS = on;
        MyAB::PaperAB_iOS = on;
        engine::GameObject* shown = engine::GameObject::Create("Shown");
        shown->SetActive(false);
        engine::GameObject* hidden = engine::GameObject::Create("Hidden");
        engine::GameObject* go = engine::GameObject::Create("Levels");
        // Kept inactive until the variants have their content, because they apply it on waking.
        go->SetActive(false);
        auto* levels = go->AddComponent<LevelManager>();
        auto* content = go->AddComponent<AB_NewContent>();
        content->levels = {variantLevel};
        content->proceduralLevel = variantLevel;
        auto* bonus = go->AddComponent<AB_BonusLevel>();
        bonus->bonusLevel = variantBonus;
        auto* paper = go->AddComponent<AB_PaperAB_EnableDisable>();
        // The empty reference stands for an unassigned slot and has to be skipped without stopping
        // the enabling of `shown`.
        paper->toEnable = {engine::Ref<engine::GameObject>(shown), engine::Ref<engine::GameObject>()};
        paper->toDisable = {engine::Ref<engine::GameObject>(hidden)};
        // A variant whose flag is off leaves the manager alone even when woken last.
        auto* shorter = go->AddComponent<AB_ShorterLevels_ReplaceLevels>();
        // MyAB::Reset leaves this variant's flag off. If it were applied all the same, its empty
        // list would replace the levels and the size check below would fail.
        shorter->levels = {};
        go->SetActive(true);
        EXPECT_EQ(levels->levels.size() == 1u && levels->levels[0].get() == variantLevel.get(), on);
        EXPECT_EQ(levels->proceduralLevel.get() == variantLevel.get(), on);
        EXPECT_EQ(levels->bonusLevel.get() == variantBonus.get(), on);
        EXPECT_EQ(shown->activeSelf(), on);
        EXPECT_EQ(hidden->activeSelf(), !on);
        engine::Object::DestroyImmediate(go);
        engine::Object::DestroyImmediate(shown);
        engine::Object::DestroyImmediate(hidden);
    }
}

}  // namespace
