#pragma once

#include "engine/assets/EnumNames.h"

/// The coarse phase of the game scene; every fine MenuType belongs to exactly one of these.
enum class Menu { Start = 0, Game = 1, Ending = 2, GameOver = 3, GameWon = 4, Shop = 5 };

PC_ENUM_NAMES(Menu, "Start", "Game", "Ending", "GameOver", "GameWon", "Shop")
