#include "FlowTestSupport.h"

#include "engine/core/Time.h"
#include "game/flow/managers/Tools.h"

#include <cmath>
#include <limits>

using namespace flowtest;
using sdk::AdKind;

namespace {

// Passed as a delay, NaN means "use the target type's record"; any other number, negative ones
// included, is taken as given.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Builds the four lines a full change must produce, in the order the manager raises them. Menu
// names come from the manager's own GetMenu, so editing its type lists changes the expectation
// too. Delays are compared as formatted text, so they must be the very floats the manager passes
// on.
std::vector<std::string> Change(MenuType current, MenuType old, float show, float hide, MenuManager& m) {
    return {
        "type " + NameOf(current) + " " + NameOf(old),
        engine::Fmt("typeAdv {} {} {} {}", NameOf(current), NameOf(old), show, hide),
        "menu " + NameOf(m.GetMenu(current)) + " " + NameOf(m.GetMenu(old)),
        engine::Fmt("menuAdv {} {} {} {}", NameOf(m.GetMenu(current)), NameOf(m.GetMenu(old)), show, hide),
    };
}

class MenuManagerTest : public FlowTest {};

TEST_F(MenuManagerTest, FirstChangeOnStartRaisesAllFourEventsWithStartStart) {
    MenuManager* m = MakeMenuManager({{MenuType::START, 0.5f, 0.25f}, {MenuType::GAME, 1.0f, 2.0f}});
    auto* listener = Make<MenuListener>("Listener");
    // The listener has to subscribe before the first Tick, because the first change is raised from
    // the manager's Start.
    listener->Listen(m);
    EXPECT_EQ(MenuManager::instance.get(), m);
    EXPECT_FALSE(m->isInit);
    EXPECT_EQ(m->menuDelays[0].menuManager.get(), m);

    Tick();  // Start runs
    EXPECT_EQ(listener->lines,
              (std::vector<std::string>{"type START START", "typeAdv START START 0.5 0.25",
                                        "menu Start Start", "menuAdv Start Start 0.5 0.25"}));
    EXPECT_TRUE(m->isInit);
    // Old and current types are equal once a change is complete; they differ only while one is
    // pending.
    EXPECT_EQ(m->oldMenuType(), MenuType::START);
    EXPECT_FLOAT_EQ(m->lastMenuChangeTime, engine::Time::time);
    EXPECT_EQ(Sdk().CountCalls(AdKind::CrossPromoShow), 1);
    EXPECT_EQ(Sdk().CountCalls(AdKind::Interstitial), 0);
    EXPECT_TRUE(Sdk().crossPromoVisible());
}

// Covers both entry points, because SetMenu first derives a type and only then can the manager see
// that it is already current. GameOver, for instance, resolves to GAME_OVER_REVIVE while a
// rewarded video is available.
TEST_F(MenuManagerTest, SettingTheCurrentTypeDoesNothingAtAll) {
    struct Row {
        MenuType type;
        bool viaSetMenu;
        Menu menu;
    };
    const Row rows[] = {
        {MenuType::START, true, Menu::Start},
        {MenuType::START, false, Menu::Start},
        {MenuType::GAME, true, Menu::Game},
        {MenuType::SHOP, false, Menu::Shop},
        {MenuType::GAME_OVER_REVIVE, true, Menu::GameOver},
        {MenuType::GAME_WON, false, Menu::GameWon},
    };
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    for (const Row& row : rows) {
        if (m->currentMenuType() != row.type) m->SetMenuType(row.type, 0, 0);
        ASSERT_EQ(m->currentMenuType(), row.type);
        // Moves the clock on by 0.25 s after the change, so that a wrongly renewed time stamp
        // would differ from the saved one.
        Tick();
        listener->lines.clear();
        Sdk().ClearCalls();
        const float stamp = m->lastMenuChangeTime;

        if (row.viaSetMenu)
            m->SetMenu(row.menu, kNaN, kNaN);
        else
            m->SetMenuType(row.type);
        EXPECT_TRUE(listener->lines.empty()) << NameOf(row.type);
        EXPECT_TRUE(Sdk().calls().empty()) << NameOf(row.type) << ": no interstitial, no cross-promotion";
        EXPECT_EQ(m->lastMenuChangeTime, stamp);
        EXPECT_EQ(m->oldMenuType(), row.type);
    }
}

// Only Game depends on the bonus level, and only GameOver and GameWon on the rewarded video. The
// other rows set these flags as well, to show they have no effect there. The value 17 is no known
// menu and falls back to START.
TEST_F(MenuManagerTest, SetMenuChoosesTheTypeFromTheLevelAndTheRewardedVideo) {
    struct Row {
        Menu menu;
        bool rewardedAvailable;
        bool bonusLevel;
        MenuType expected;
    };
    const Row rows[] = {
        {Menu::Start, true, true, MenuType::START},
        {Menu::Game, true, false, MenuType::GAME},
        {Menu::Game, false, true, MenuType::GAME_BONUS},
        {Menu::Ending, true, true, MenuType::ENDING},
        {Menu::GameOver, true, false, MenuType::GAME_OVER_REVIVE},
        {Menu::GameOver, false, true, MenuType::GAME_OVER},
        {Menu::GameWon, true, false, MenuType::GAME_WON_MULTIPLIER},
        {Menu::GameWon, false, false, MenuType::GAME_WON},
        {Menu::Shop, false, false, MenuType::SHOP},
        {static_cast<Menu>(17), true, true, MenuType::START},
    };
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    auto* level = Make<LevelManagerStandIn>("Level");
    for (const Row& row : rows) {
        // Leave from a type that is none of the expected ones (ENDING leads to ENDING itself).
        const MenuType from = row.expected == MenuType::SHOP ? MenuType::ENDING : MenuType::SHOP;
        // The previous row may have left the manager in the very type this row expects, and then
        // SetMenu would do nothing and raise no events. The lines are cleared afterwards so that
        // this step is not counted.
        m->SetMenuType(from, 0, 0);
        listener->lines.clear();
        level->isBonusLevel = row.bonusLevel;
        Sdk().SetRewardedAvailable(row.rewardedAvailable);

        m->SetMenu(row.menu, 0.0f, 0.0f);
        EXPECT_EQ(m->currentMenuType(), row.expected) << static_cast<int>(row.menu);
        EXPECT_EQ(listener->lines, Change(row.expected, from, 0, 0, *m)) << static_cast<int>(row.menu);
    }
    // The bonus-level hook is asked at each call, so flipping the flag changes the answer without
    // a menu change.
    level->isBonusLevel = false;
    EXPECT_EQ(m->Get_GAME(), MenuType::GAME);
    level->isBonusLevel = true;
    EXPECT_EQ(m->Get_GAME(), MenuType::GAME_BONUS);
}

TEST_F(MenuManagerTest, WithoutALevelManagerNoLevelIsABonusLevel) {
    MenuManager* m = MakeStartedMenuManager();
    {
        auto* level = Make<LevelManagerStandIn>("Level");
        level->isBonusLevel = true;
        EXPECT_EQ(m->Get_GAME(), MenuType::GAME_BONUS);
        // Destroying at once removes the hook's owner before the next query, which then falls back
        // to GAME. The inner scope keeps the dead pointer out of reach.
        engine::Object::DestroyImmediate(level->gameObject());
    }
    EXPECT_EQ(m->Get_GAME(), MenuType::GAME);
}

TEST_F(MenuManagerTest, BonusLevelStillReportsGameToMenuListeners) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    Make<LevelManagerStandIn>("Level")->isBonusLevel = true;
    m->SetMenu(Menu::Game, kNaN, kNaN);
    // The helper creates records by enum value, so 2 must be the value of GAME_BONUS. That gives a
    // show delay of 0.1 × 3 = 0.3 and a hide delay of 0.05 × 3 = 0.15, taken from the bonus record
    // and not from that of GAME.
    const float show = ShowDelayOf(2), hide = HideDelayOf(2);
    EXPECT_EQ(listener->lines, Change(MenuType::GAME_BONUS, MenuType::START, show, hide, *m));
    EXPECT_EQ(listener->lines[2], "menu Game Start");
}

TEST_F(MenuManagerTest, NaNDelaysTakeTheTargetTypesRecordOneByOne) {
    struct Row {
        float show, hide;
        float expectedShow, expectedHide;
    };
    const float recShow = ShowDelayOf(static_cast<int>(MenuType::SHOP));
    const float recHide = HideDelayOf(static_cast<int>(MenuType::SHOP));
    // Each delay is resolved separately: {NaN, 0} takes the record's show delay but keeps the hide
    // delay 0. In the last row −1 passes through unchanged, so a negative value does not select
    // the record.
    const Row rows[] = {
        {kNaN, kNaN, recShow, recHide}, {kNaN, 0.0f, recShow, 0.0f},   {0.0f, kNaN, 0.0f, recHide},
        {0.75f, 1.5f, 0.75f, 1.5f},     {-1.0f, kNaN, -1.0f, recHide},
    };
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    for (const Row& row : rows) {
        m->SetMenu(Menu::Shop, row.show, row.hide);
        EXPECT_EQ(listener->lines,
                  Change(MenuType::SHOP, MenuType::START, row.expectedShow, row.expectedHide, *m))
            << row.show << " " << row.hide;
        // Back to START between rows, since asking for the shop while it is already current would
        // raise nothing.
        m->SetMenu(Menu::Start, 0, 0);
        listener->lines.clear();
    }
}

TEST_F(MenuManagerTest, ATypeWithoutARecordDefaultsToZeroDelays) {
    MenuManager* m = MakeMenuManager({{MenuType::START, 0.5f, 0.5f}});
    auto* listener = Make<MenuListener>("Listener");
    listener->Listen(m);
    Tick();
    listener->lines.clear();

    // ENDING has no record, so its NaN show delay becomes 0 while the explicit 0.25 is kept.
    m->SetMenu(Menu::Ending, kNaN, 0.25f);
    EXPECT_EQ(listener->lines, Change(MenuType::ENDING, MenuType::START, 0.0f, 0.25f, *m));
    listener->lines.clear();
    // With no delays given, both fall back to the record, and without one to 0.
    m->SetMenuType(MenuType::SHOP);
    EXPECT_EQ(listener->lines, Change(MenuType::SHOP, MenuType::ENDING, 0.0f, 0.0f, *m));
    EXPECT_EQ(m->GetMenuDelay(MenuType::SHOP), nullptr);
    EXPECT_FALSE(m->isThisMenuTypeSettingExist(MenuType::SHOP));
    ASSERT_NE(m->GetMenuSetting(MenuType::START), nullptr);
    EXPECT_EQ(m->GetMenuSetting(MenuType::START), m->GetMenuDelay(MenuType::START));
}

TEST_F(MenuManagerTest, TheInterstitialLeavesTheChangeHalfDoneUntilItsCallback) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    m->SetMenu(Menu::Game, kNaN, kNaN);
    const float gameStart = m->lastMenuChangeTime;
    listener->lines.clear();
    Sdk().ClearCalls();
    sdk::SdkScript script;
    // Holds the ad's callback back until CompleteAllPending, which makes the half-done state
    // observable.
    script.completion = sdk::SdkScript::Completion::Never;
    Sdk().SetScript(script);

    m->SetMenu(Menu::GameOver, kNaN, 0.0f);
    ASSERT_EQ(Sdk().CountCalls(AdKind::Interstitial, "gameEnd"), 1);
    EXPECT_TRUE(Sdk().calls().back().ignoreConditions);
    EXPECT_EQ(Sdk().CountCalls(AdKind::CrossPromoHide), 1);
    // Before the callback the current type has already moved and the cross-promotion is hidden,
    // but the old type still names the game and no listener has heard anything.
    EXPECT_EQ(m->currentMenuType(), MenuType::GAME_OVER_REVIVE);
    EXPECT_EQ(m->currentMenu(), Menu::GameOver);
    EXPECT_EQ(m->oldMenuType(), MenuType::GAME);
    EXPECT_EQ(m->oldMenu(), Menu::Game);
    EXPECT_TRUE(listener->lines.empty());

    Tick(4);
    // The stamp still dates from the start of the game, so the menu time goes on counting through
    // the ad: four frames of 0.25 s make 1 s.
    EXPECT_FLOAT_EQ(m->menuTime(), engine::Time::time - gameStart);
    EXPECT_GE(m->menuTime(), 1.0f);
    EXPECT_TRUE(listener->lines.empty());

    Sdk().CompleteAllPending();
    const float show = ShowDelayOf(static_cast<int>(MenuType::GAME_OVER_REVIVE));
    // The NaN show delay ends up as the record of GAME_OVER_REVIVE, the type being entered,
    // although the events come four frames later.
    EXPECT_EQ(listener->lines, Change(MenuType::GAME_OVER_REVIVE, MenuType::GAME, show, 0.0f, *m));
    EXPECT_EQ(m->oldMenuType(), MenuType::GAME_OVER_REVIVE);
    EXPECT_FLOAT_EQ(m->menuTime(), 0.0f);
}

TEST_F(MenuManagerTest, TheCallbackReportsTheTypesAsTheyAreWhenItRuns) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    m->SetMenu(Menu::Game, 0, 0);
    listener->lines.clear();
    sdk::SdkScript script;
    script.completion = sdk::SdkScript::Completion::Never;
    Sdk().SetScript(script);

    m->SetMenu(Menu::GameWon, 0.5f, 0.5f);
    m->SetMenu(Menu::Start, 0, 0);  // a reset while the ad shows completes at once
    // The old type is still GAME because the GameWon change has not finished, so GameWon never
    // shows up in the events.
    EXPECT_EQ(listener->lines, Change(MenuType::START, MenuType::GAME, 0, 0, *m));
    listener->lines.clear();
    Sdk().CompleteAllPending();
    // The late callback keeps the delays of its own request, 0.5 and 0.5, but reads the types
    // anew. Both are START by then, so listeners hear START to START.
    EXPECT_EQ(listener->lines, Change(MenuType::START, MenuType::START, 0.5f, 0.5f, *m));
}

TEST_F(MenuManagerTest, TheReviveSwitchGoesThroughTheInterstitialAndReportsGameOverTwice) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    m->SetMenu(Menu::Game, 0, 0);
    m->SetMenu(Menu::GameOver, 0, 0);
    ASSERT_EQ(m->currentMenuType(), MenuType::GAME_OVER_REVIVE);
    listener->lines.clear();
    Sdk().ClearCalls();

    // The types differ, so this is a real change with its own ad, even though both types belong to
    // the GameOver menu. The menu events therefore name GameOver as new and old.
    m->SetMenuType(MenuType::GAME_OVER, 0, 0);
    EXPECT_EQ(Sdk().CountCalls(AdKind::Interstitial, "gameEnd"), 1);
    EXPECT_EQ(listener->lines, Change(MenuType::GAME_OVER, MenuType::GAME_OVER_REVIVE, 0, 0, *m));
    EXPECT_EQ(listener->lines[2], "menu GameOver GameOver");
}

TEST_F(MenuManagerTest, CrossPromotionShowsOnTheStartScreenOnly) {
    MenuManager* m = MakeStartedMenuManager();
    const std::pair<Menu, AdKind> steps[] = {
        {Menu::Game, AdKind::CrossPromoHide},  {Menu::GameOver, AdKind::CrossPromoHide},
        {Menu::Start, AdKind::CrossPromoShow}, {Menu::Shop, AdKind::CrossPromoHide},
        {Menu::Start, AdKind::CrossPromoShow},
    };
    // Comparing the whole sequence also pins the order: on GameOver the cross-promotion is hidden
    // before the interstitial is requested. The show call from Start is absent because the helper
    // clears the record.
    std::vector<AdKind> expected;
    for (const auto& [menu, kind] : steps) {
        m->SetMenu(menu, 0, 0);
        expected.push_back(kind);
        if (menu == Menu::GameOver) expected.push_back(AdKind::Interstitial);
    }
    std::vector<AdKind> seen;
    for (const sdk::SdkCall& call : Sdk().calls())
        seen.push_back(call.kind);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(Sdk().crossPromoVisible());
}

TEST_F(MenuManagerTest, ACallbackAfterTheManagerIsGoneIsIgnored) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    sdk::SdkScript script;
    script.completion = sdk::SdkScript::Completion::Never;
    Sdk().SetScript(script);
    m->SetMenu(Menu::GameOver, 0, 0);
    // The ad is still pending when its manager goes. The listener sits on its own object and
    // survives, so it would record any event the late callback raised.
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_FALSE(MenuManager::instance);
    Sdk().CompleteAllPending();
    EXPECT_TRUE(listener->lines.empty());
}

TEST_F(MenuManagerTest, GetMenuFollowsTheListsAndReportsStrayTypes) {
    // The manager has not been started, so the type lists must already be filled before its first
    // frame.
    MenuManager* m = MakeMenuManager({});
    const std::pair<MenuType, Menu> rows[] = {
        {MenuType::START, Menu::Start},        {MenuType::GAME, Menu::Game},
        {MenuType::GAME_BONUS, Menu::Game},    {MenuType::ENDING, Menu::Ending},
        {MenuType::GAME_OVER, Menu::GameOver}, {MenuType::GAME_OVER_REVIVE, Menu::GameOver},
        {MenuType::GAME_WON, Menu::GameWon},   {MenuType::GAME_WON_MULTIPLIER, Menu::GameWon},
        {MenuType::SHOP, Menu::Shop},
    };
    engine::LogCapture cap;
    for (const auto& [type, menu] : rows)
        EXPECT_EQ(m->GetMenu(type), menu) << NameOf(type);
    EXPECT_TRUE(cap.entries().empty());

    // A type found in none of the lists gives Start and one log entry, whereas the nine lookups
    // above log nothing.
    EXPECT_EQ(m->GetMenu(static_cast<MenuType>(42)), Menu::Start);
    EXPECT_EQ(cap.Count("It shouldn't have happened :/"), 1);

    // The first list that holds a type wins.
    m->Shop_MENU_TYPES.push_back(MenuType::GAME);
    EXPECT_EQ(m->GetMenu(MenuType::GAME), Menu::Game);
    m->Game_MENU_TYPES.clear();
    EXPECT_EQ(m->GetMenu(MenuType::GAME), Menu::Shop);
}

// The events carry the requested type and its recorded delays, with START as the old type.
// Afterwards the current type is still START but the old type holds GAME_WON, and neither the time
// stamp nor the ads are touched.
TEST_F(MenuManagerTest, DebugMenuRaisesOnlyTheTypeEvents) {
    MenuListener* listener = nullptr;
    MenuManager* m = MakeStartedMenuManager(&listener);
    const float stamp = m->lastMenuChangeTime;
    m->DebugMenu(MenuType::GAME_WON);
    const int won = static_cast<int>(MenuType::GAME_WON);
    EXPECT_EQ(listener->lines, (std::vector<std::string>{"type GAME_WON START",
                                                         engine::Fmt("typeAdv GAME_WON START {} {}",
                                                                     ShowDelayOf(won), HideDelayOf(won))}));
    EXPECT_EQ(m->currentMenuType(), MenuType::START);
    EXPECT_EQ(m->oldMenuType(), MenuType::GAME_WON);
    EXPECT_EQ(m->lastMenuChangeTime, stamp);
    EXPECT_TRUE(Sdk().calls().empty());
}

TEST_F(MenuManagerTest, MenuTimeCountsGameTimeSinceTheLastChange) {
    MenuManager* m = MakeStartedMenuManager();
    Tick(3);
    // The helper's Tick made the first change, so three frames of 0.25 s since then give 0.75 s.
    EXPECT_FLOAT_EQ(m->menuTime(), 0.75f);
    m->SetMenu(Menu::Game, 0, 0);
    EXPECT_FLOAT_EQ(m->menuTime(), 0.0f);
    Tick(2);
    EXPECT_FLOAT_EQ(m->menuTime(), 0.5f);
}

TEST_F(MenuManagerTest, ToolsWinsTheLevelUnlessTheStartScreenShows) {
    MenuManager* m = MakeStartedMenuManager();
    auto* tools = Make<Tools>("Tools");
    // Without a rewarded video, winning leads to GAME_WON and not to GAME_WON_MULTIPLIER.
    Sdk().SetRewardedAvailable(false);
    tools->GameWon();
    EXPECT_EQ(m->currentMenuType(), MenuType::START);
    EXPECT_EQ(Sdk().CountCalls(AdKind::Interstitial), 0);

    m->SetMenu(Menu::Game, 0, 0);
    tools->GameWon();
    EXPECT_EQ(m->currentMenuType(), MenuType::GAME_WON);
    EXPECT_EQ(m->oldMenuType(), MenuType::GAME_WON);  // the stand-in SDK completes at once
    EXPECT_EQ(Sdk().CountCalls(AdKind::Interstitial, "gameEnd"), 1);

    engine::Object::DestroyImmediate(m->gameObject());
    tools->GameWon();  // no manager: nothing to do, nothing to crash
}

}  // namespace
