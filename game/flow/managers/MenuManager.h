#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/common/Menu.h"
#include "game/common/MenuType.h"
#include "game/common/SceneHook.h"
#include "game/flow/managers/MenuDelay.h"

#include <limits>
#include <vector>

namespace engine {
class Visitor;
}

/// The game scene's one state machine: holds the current MenuType, derives the coarse Menu,
/// keeps the per-type interface delays, puts the end-of-level interstitial before the end
/// screens, shows cross-promotion on the start screen only, and raises the four change events
/// (new value first, old value second) every other part reacts to.
///
/// The engine has no edit mode, so a manager in a running engine always behaves as playing; the
/// edit-time upkeep of `menuDelays` is run by tools and tests through EditorUpdate() and the
/// list functions below.
class MenuManager : public engine::GameBehaviour {
    PC_COMPONENT(MenuManager)
public:
    /// Passed as a delay to SetMenu: use the delay configured for the target type.
    static constexpr float kDelayOfType = std::numeric_limits<float>::quiet_NaN();

    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<MenuManager> instance;

    /// Whether the level being played is a bonus level. The level manager plugs itself in here
    /// when it wakes; while nothing is plugged in, no level is a bonus level.
    static inline SceneHook<bool()> isBonusLevelHook;

    // The types of each Menu; a type belongs to the first of these lists that holds it.
    /// Types of Menu::Start.
    std::vector<MenuType> Start_MENU_TYPES{MenuType::START};
    /// Types of Menu::Game.
    std::vector<MenuType> Game_MENU_TYPES{MenuType::GAME, MenuType::GAME_BONUS};
    /// Types of Menu::Ending.
    std::vector<MenuType> Ending_MENU_TYPES{MenuType::ENDING};
    /// Types of Menu::GameOver.
    std::vector<MenuType> GameOver_MENU_TYPES{MenuType::GAME_OVER, MenuType::GAME_OVER_REVIVE};
    /// Types of Menu::GameWon.
    std::vector<MenuType> GameWon_MENU_TYPES{MenuType::GAME_WON, MenuType::GAME_WON_MULTIPLIER};
    /// Types of Menu::Shop.
    std::vector<MenuType> Shop_MENU_TYPES{MenuType::SHOP};

    /// Per-type delays, one record per member in MenuType order (scene data).
    std::vector<MenuDelay> menuDelays;

    /// The current type; already the new one while an end-of-level interstitial shows.
    MenuType currentMenuType() const { return currentMenuType_; }
    void currentMenuType(MenuType value) { currentMenuType_ = value; }
    /// The type before the last completed change.
    MenuType oldMenuType() const { return oldMenuType_; }
    void oldMenuType(MenuType value) { oldMenuType_ = value; }
    /// GetMenu(currentMenuType()).
    Menu currentMenu() const { return GetMenu(currentMenuType_); }
    /// GetMenu(oldMenuType()).
    Menu oldMenu() const { return GetMenu(oldMenuType_); }
    /// Seconds of game time since the last completed change.
    float menuTime() const;

    /// (current, old) Menu, raised third.
    engine::Event<Menu, Menu> onMenuChange;
    /// (current, old, showDelay, hideDelay) Menu, raised fourth.
    engine::Event<Menu, Menu, float, float> onMenuChangeAdvanced;
    /// (current, old) MenuType, raised first.
    engine::Event<MenuType, MenuType> onMenuTypeChange;
    /// (current, old, showDelay, hideDelay) MenuType, raised second.
    engine::Event<MenuType, MenuType, float, float> onMenuTypeChangeAdvanced;

    /// False until the first change has been completed.
    bool isInit = false;
    /// Game time (seconds) of the last completed change.
    float lastMenuChangeTime = 0.0f;

    /// Changes to the type `menu` stands for now; a NaN delay takes the target type's own delay.
    void SetMenu(Menu menu, float showDelay = kDelayOfType, float hideDelay = kDelayOfType);
    /// Changes to `newMenu` with that type's own delays (0 when it has no record).
    void SetMenuType(MenuType newMenu);
    /// Changes to `newMenu` with the given delays; the end-of-level menus wait for the interstitial.
    void SetMenuType(MenuType newMenu, float showDelay, float hideDelay);

    /// The Menu the first type list containing `menuType` belongs to (logs and answers Start for none).
    Menu GetMenu(MenuType menuType) const;

    /// The type SetMenu(Start) would choose.
    MenuType Get_START() const;
    /// GAME_BONUS in a bonus level, else GAME.
    MenuType Get_GAME() const;
    /// The type SetMenu(Ending) would choose.
    MenuType Get_ENDING() const;
    /// GAME_OVER_REVIVE while a rewarded video is available, else GAME_OVER.
    MenuType Get_GAME_OVER() const;
    /// GAME_WON_MULTIPLIER while a rewarded video is available, else GAME_WON.
    MenuType Get_GAME_WON() const;
    /// The type SetMenu(Shop) would choose.
    MenuType Get_SHOP() const;

    /// The first record named after `menuType`, or null.
    MenuDelay* GetMenuDelay(MenuType menuType);
    /// Same lookup as GetMenuDelay.
    MenuDelay* GetMenuSetting(MenuType menuType);
    /// Whether a record named after `menuType` exists.
    bool isThisMenuTypeSettingExist(MenuType menuType) const;

    /// Debug: raises only the two type events for `newMenu` (with its record's delays) and makes it
    /// the old type; the current type, the menu events, ads and cross-promotion are untouched.
    void DebugMenu(MenuType newMenu);

    /// Edit-time upkeep of `menuDelays`, in order: remove duplicates, add missing, sort.
    void EditorUpdate();
    /// Removes every record whose name was already seen earlier in the list.
    void RemoveDuplicatedMenuSettings();
    /// Appends a record (delays 0) for each member without one, in value order.
    void AddMenuSettings();
    /// One record per member in value order (menuType re-parsed), then unknown names in their order.
    void SortMenuSettings();
    /// Removes records whose name is no member, logging which ones went.
    void RemoveGhostMenuDelays();

    void Awake() override;
    void Start() override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

private:
    static bool Contains(const std::vector<MenuType>& list, MenuType type);
    const MenuDelay* FindDelay(MenuType menuType) const;
    MenuType ChooseType(Menu menu) const;
    /// Raises the events of the change to the current type and completes it.
    void CompleteChange(float showDelay, float hideDelay);

    MenuType currentMenuType_ = MenuType::START;
    MenuType oldMenuType_ = MenuType::START;
};
