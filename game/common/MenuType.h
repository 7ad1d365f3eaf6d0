#pragma once

#include "engine/assets/EnumNames.h"

#include <string_view>

/// The fine phase of the game scene, the state MenuManager holds.
enum class MenuType {
    START = 0,
    GAME = 1,
    GAME_BONUS = 2,
    ENDING = 3,
    GAME_OVER = 4,
    GAME_OVER_REVIVE = 5,
    GAME_WON = 6,
    GAME_WON_MULTIPLIER = 7,
    SHOP = 8,
};

PC_ENUM_NAMES(MenuType, "START", "GAME", "GAME_BONUS", "ENDING", "GAME_OVER", "GAME_OVER_REVIVE", "GAME_WON",
              "GAME_WON_MULTIPLIER", "SHOP")

/// Number of MenuType members (their values run from 0 to kMenuTypeCount - 1).
inline constexpr int kMenuTypeCount = 9;

/// The member's name as written in code and data ("GAME_OVER"), or "" for a value that is no member.
inline std::string_view MenuTypeName(MenuType type) {
    return PcEnumNames(static_cast<const MenuType*>(nullptr)).NameOf(static_cast<int>(type));
}

/// Looks a member up by its exact name; false (and `type` untouched) when no member has it.
inline bool TryParseMenuType(std::string_view name, MenuType& type) {
    int value = 0;
    if (!PcEnumNames(static_cast<const MenuType*>(nullptr)).ValueOf(name, value)) return false;
    type = static_cast<MenuType>(value);
    return true;
}
