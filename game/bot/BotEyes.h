#pragma once

#include "game/bot/BotView.h"

/// Reads the level ahead of the player's strip from the scene, as a player sees it: the
/// colliders of the main path's sections within a look-ahead distance, classified by what they
/// are (gate, water, pickup, obstacle), and the ground below the head by a ray cast down. Fills
/// nothing (hasHead false) without a strip.
class BotEyes {
public:
    /// How far ahead of the head things are read (world units along z).
    static constexpr float kLookAhead = 22.0f;
    /// How far behind the head solids are still read (the strip trails behind it).
    static constexpr float kLookBehind = 2.0f;
    /// Half the width of the corridor the strip flies in (x distance from the head).
    static constexpr float kCorridorHalfWidth = 0.9f;

    /// This frame's view.
    static BotView Look();
};
