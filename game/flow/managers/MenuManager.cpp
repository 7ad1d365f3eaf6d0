// The menu state machine. A change sets the current type at once; the events, the old type and
// the time stamp follow either at once or, for the end-of-level menus, when the publisher SDK's
// interstitial calls back. The completion reads the manager's types as they are at that moment,
// so a change made while the ad shows is reported by the later completion too.
#include "game/flow/managers/MenuManager.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

PC_REGISTER_COMPONENT(MenuManager)

namespace {

constexpr const char* kImpossibleState = "It shouldn't have happened :/";
constexpr const char* kInterstitialPlacement = "gameEnd";

bool RewardedVideoAvailable() {
    return sdk::PublisherSdk::Instance().IsRewardedVideoAvailable();
}

}  // namespace

// While an interstitial holds back a completion, this still counts from the previous completed
// change.
float MenuManager::menuTime() const {
    return engine::Time::time - lastMenuChangeTime;
}

void MenuManager::Awake() {
    instance = this;
    // Makes both types equal, so the first change does not report an unrelated old type.
    oldMenuType_ = currentMenuType_;
    for (MenuDelay& delay : menuDelays)
        delay.menuManager = this;
}

void MenuManager::Start() {
    // On a fresh manager START is already the current type; the call gets past the repeat check
    // only because isInit is still false, and listeners receive a first (START, START) event.
    SetMenuType(MenuType::START);
}

void MenuManager::Reflect(engine::Visitor& v) {
    v.Field("menuDelays", menuDelays);
}

// --- Changes -------------------------------------------------------------------------------

MenuType MenuManager::ChooseType(Menu menu) const {
    // Game, GameOver and GameWon each stand for one of two types, so the answer depends on the
    // hook or the ad state at the moment of the call.
    switch (menu) {
        case Menu::Start:
            return Get_START();
        case Menu::Game:
            return Get_GAME();
        case Menu::Ending:
            return Get_ENDING();
        case Menu::GameOver:
            return Get_GAME_OVER();
        case Menu::GameWon:
            return Get_GAME_WON();
        case Menu::Shop:
            return Get_SHOP();
    }
    return MenuType::START;
}

void MenuManager::SetMenu(Menu menu, float showDelay, float hideDelay) {
    // Resolved first because delays are recorded per type. SetMenu(Menu::GameWon, 0.5f) with a
    // rewarded video available keeps the 0.5 and takes only the hide delay from the
    // GAME_WON_MULTIPLIER record.
    const MenuType type = ChooseType(menu);
    // NaN compares unequal even to itself, so a comparison with kDelayOfType would never match;
    // isnan is required.
    if (std::isnan(showDelay) || std::isnan(hideDelay)) {
        // A type without a record has no configured delay: 0 rather than passing NaN along.
        const MenuDelay* record = FindDelay(type);
        if (std::isnan(showDelay)) showDelay = record ? record->showDelay : 0.0f;
        if (std::isnan(hideDelay)) hideDelay = record ? record->hideDelay : 0.0f;
    }
    SetMenuType(type, showDelay, hideDelay);
}

void MenuManager::SetMenuType(MenuType newMenu) {
    const MenuDelay* record = FindDelay(newMenu);
    SetMenuType(newMenu, record ? record->showDelay : 0.0f, record ? record->hideDelay : 0.0f);
}

void MenuManager::SetMenuType(MenuType newMenu, float showDelay, float hideDelay) {
    // Once the first change is complete, asking for the current type again does nothing. As the
    // current type is set before the ad, a repeated end-of-level request does not ask for a second
    // interstitial.
    if (newMenu == currentMenuType_ && isInit) return;
    currentMenuType_ = newMenu;

    sdk::PublisherSdk& sdk = sdk::PublisherSdk::Instance();
    if (newMenu == MenuType::START)
        sdk.ShowCrossPromo();
    else
        sdk.HideCrossPromo();

    const Menu menu = GetMenu(currentMenuType_);
    // Tested on the coarse menu, so with the default lists GAME_OVER and GAME_OVER_REVIVE both
    // take the interstitial path.
    if (menu == Menu::GameWon || menu == Menu::GameOver) {
        // The SDK may call back after this manager is gone (scene unloaded meanwhile).
        engine::Ref<MenuManager> self(this);
        sdk.ShowInterstitial(kInterstitialPlacement, true, [self, showDelay, hideDelay] {
            // Only the delays are captured, not the types. If GAME changes to GAME_WON and START
            // is set during the ad, START completes at once as (START, GAME); the callback then
            // raises (START, START) with the GAME_WON delays.
            if (MenuManager* manager = self.get()) manager->CompleteChange(showDelay, hideDelay);
        });
        return;
    }
    CompleteChange(showDelay, hideDelay);
}

void MenuManager::CompleteChange(float showDelay, float hideDelay) {
    // Copies keep the pair the same across all four events, even if a listener changes the menu
    // between them.
    const MenuType current = currentMenuType_;
    const MenuType old = oldMenuType_;
    onMenuTypeChange.Invoke(current, old);
    onMenuTypeChangeAdvanced.Invoke(current, old, showDelay, hideDelay);
    onMenuChange.Invoke(GetMenu(current), GetMenu(old));
    onMenuChangeAdvanced.Invoke(GetMenu(current), GetMenu(old), showDelay, hideDelay);
    // From here the old type equals the current one, so listeners should take the old value from
    // the event. The field is read again, not the copy, to include a change made by a listener.
    oldMenuType_ = currentMenuType_;
    // Stamped after the events, so menuTime() called inside a listener still measures the time
    // spent in the previous menu.
    lastMenuChangeTime = engine::Time::time;
    // Set last: during the events of the first change isInit still reads false.
    isInit = true;
}

void MenuManager::DebugMenu(MenuType newMenu) {
    const MenuDelay* record = FindDelay(newMenu);
    const float showDelay = record ? record->showDelay : 0.0f;
    const float hideDelay = record ? record->hideDelay : 0.0f;
    // The old type moves on with each call: from START, DebugMenu(GAME) and then DebugMenu(SHOP)
    // raise (GAME, START) and (SHOP, GAME).
    onMenuTypeChange.Invoke(newMenu, oldMenuType_);
    onMenuTypeChangeAdvanced.Invoke(newMenu, oldMenuType_, showDelay, hideDelay);
    oldMenuType_ = newMenu;
}

// --- Lookups -------------------------------------------------------------------------------

bool MenuManager::Contains(const std::vector<MenuType>& list, MenuType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// The lists are public and searched on each call, so editing one changes the answer at once,
// including for the type already current.
Menu MenuManager::GetMenu(MenuType menuType) const {
    if (Contains(Start_MENU_TYPES, menuType)) return Menu::Start;
    if (Contains(Game_MENU_TYPES, menuType)) return Menu::Game;
    if (Contains(Ending_MENU_TYPES, menuType)) return Menu::Ending;
    if (Contains(GameOver_MENU_TYPES, menuType)) return Menu::GameOver;
    if (Contains(GameWon_MENU_TYPES, menuType)) return Menu::GameWon;
    if (Contains(Shop_MENU_TYPES, menuType)) return Menu::Shop;
    engine::Debug::LogError(kImpossibleState);
    return Menu::Start;
}

MenuType MenuManager::Get_START() const {
    return MenuType::START;
}

MenuType MenuManager::Get_GAME() const {
    // The hook is tested before the call because it is empty until the level manager plugs in.
    return isBonusLevelHook && isBonusLevelHook() ? MenuType::GAME_BONUS : MenuType::GAME;
}

MenuType MenuManager::Get_ENDING() const {
    return MenuType::ENDING;
}

MenuType MenuManager::Get_GAME_OVER() const {
    // Availability is asked on each call and may change between two calls; SetMenu asks once and
    // uses that type for both the delays and the change.
    return RewardedVideoAvailable() ? MenuType::GAME_OVER_REVIVE : MenuType::GAME_OVER;
}

MenuType MenuManager::Get_GAME_WON() const {
    return RewardedVideoAvailable() ? MenuType::GAME_WON_MULTIPLIER : MenuType::GAME_WON;
}

MenuType MenuManager::Get_SHOP() const {
    return MenuType::SHOP;
}

const MenuDelay* MenuManager::FindDelay(MenuType menuType) const {
    const std::string_view name = MenuTypeName(menuType);
    // Without this check a type that has no name would match a default-constructed record, whose
    // name is empty too.
    if (name.empty()) return nullptr;
    for (const MenuDelay& delay : menuDelays)
        if (delay.menuTypeName == name) return &delay;
    return nullptr;
}

// Casting const away is sound because this method is itself non-const. The pointer refers into
// menuDelays, so do not keep it across a call that adds, sorts or removes records.
MenuDelay* MenuManager::GetMenuDelay(MenuType menuType) {
    return const_cast<MenuDelay*>(FindDelay(menuType));
}

MenuDelay* MenuManager::GetMenuSetting(MenuType menuType) {
    return GetMenuDelay(menuType);
}

bool MenuManager::isThisMenuTypeSettingExist(MenuType menuType) const {
    return FindDelay(menuType) != nullptr;
}

// --- Edit-time upkeep ----------------------------------------------------------------------

void MenuManager::EditorUpdate() {
    // The order matters: duplicates go while the first record of each name can still be kept, and
    // missing records are appended before the sort moves them into place.
    RemoveDuplicatedMenuSettings();
    AddMenuSettings();
    SortMenuSettings();
}

void MenuManager::RemoveDuplicatedMenuSettings() {
    std::unordered_set<std::string> seen;
    std::vector<MenuDelay> kept;
    kept.reserve(menuDelays.size());
    // insert reports false for a name already seen, so of the names A, B, A the first A survives
    // with its delays. The set holds its own copy of the name, which stays valid after the record
    // is moved.
    for (MenuDelay& delay : menuDelays)
        if (seen.insert(delay.menuTypeName).second) kept.push_back(std::move(delay));
    menuDelays = std::move(kept);
}

void MenuManager::AddMenuSettings() {
    // The cast relies on the MenuType values running from 0 to kMenuTypeCount - 1 without gaps.
    for (int i = 0; i < kMenuTypeCount; ++i) {
        const auto type = static_cast<MenuType>(i);
        if (!isThisMenuTypeSettingExist(type)) menuDelays.emplace_back(this, type);
    }
}

void MenuManager::SortMenuSettings() {
    std::vector<MenuDelay> sorted;
    // Marks records already moved into the sorted list, so that neither loop uses a moved-from
    // name.
    std::vector<bool> taken(menuDelays.size(), false);
    sorted.reserve(menuDelays.size());
    for (int i = 0; i < kMenuTypeCount; ++i) {
        const std::string_view name = MenuTypeName(static_cast<MenuType>(i));
        for (size_t j = 0; j < menuDelays.size(); ++j) {
            if (taken[j] || menuDelays[j].menuTypeName != name) continue;
            taken[j] = true;
            sorted.push_back(std::move(menuDelays[j]));
            // The name decides: a stored menuType that disagrees with it is overwritten here.
            TryParseMenuType(sorted.back().menuTypeName, sorted.back().menuType);
            break;
        }
    }
    // Names that match no member keep their order behind the members. A second record of a
    // member (RemoveDuplicatedMenuSettings runs first, so only when called alone) is dropped.
    for (size_t j = 0; j < menuDelays.size(); ++j) {
        MenuType parsed;
        if (!taken[j] && !TryParseMenuType(menuDelays[j].menuTypeName, parsed))
            sorted.push_back(std::move(menuDelays[j]));
    }
    menuDelays = std::move(sorted);
}

void MenuManager::RemoveGhostMenuDelays() {
    std::vector<MenuDelay> kept;
    std::string removed;
    for (MenuDelay& delay : menuDelays) {
        MenuType parsed;
        if (TryParseMenuType(delay.menuTypeName, parsed)) {
            kept.push_back(std::move(delay));
            continue;
        }
        if (!removed.empty()) removed += " / ";
        removed += delay.menuTypeName;
    }
    // Compared before the move, which replaces the list. The counts are used rather than the
    // removed text, since a single record with an empty name would leave that text empty.
    const bool anyRemoved = kept.size() != menuDelays.size();
    menuDelays = std::move(kept);
    if (anyRemoved)
        engine::Debug::Log("The delays of these menus have been deleted : \n" + removed);
    else
        engine::Debug::Log("There are no ghost menus. All menus are in use !");
}

// The level manager's bonus-level answer.
PC_PROCESS_STATE_RESET(Game, "menu manager hooks", [] { MenuManager::isBonusLevelHook.Reset(); });
