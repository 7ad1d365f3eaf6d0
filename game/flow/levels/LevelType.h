#pragma once

#include "engine/assets/EnumNames.h"

/// How a level uses its list of sections.
enum class LevelType {
    /// Hand-made: the sections in order.
    GAME = 0,
    /// Procedural: sections picked from the list as a pool, with a seeded draw.
    PROCEDURAL = 1,
};

PC_ENUM_NAMES(LevelType, "GAME", "PROCEDURAL")
