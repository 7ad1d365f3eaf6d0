#pragma once

#include "engine/core/Object.h"
#include "game/bot/BotView.h"

#include <cstdint>
#include <unordered_map>

namespace engine {
class Collider;
}
class Collectable;
class EndingBox;
class Gate;
class Guillotine;

/// Reads the level ahead of the player's strip from the scene, as a player sees it: the
/// colliders of the main path's sections within a look-ahead distance, classified by what they
/// are (gate, water, pickup, obstacle), and the ground below the head by a ray cast down. Fills
/// nothing (hasHead false) without a strip. What each collider is, is worked out once and
/// remembered by its instance id (a collider never changes what it belongs to).
class BotEyes {
public:
    /// How far ahead of the head things are read (world units along z).
    static constexpr float kLookAhead = 22.0f;
    /// How far behind the head solids are still read (the strip trails behind it).
    static constexpr float kLookBehind = 2.0f;
    /// Half the width of the corridor the strip flies in (x distance from the head).
    static constexpr float kCorridorHalfWidth = 0.9f;

    /// This frame's view.
    BotView Look();

private:
    enum class Kind { Ignored, Water, Gate, Pickup, Box, Solid };
    struct Seen {
        Kind kind = Kind::Ignored;
        engine::Ref<Gate> gate;
        engine::Ref<Collectable> pickup;
        engine::Ref<EndingBox> box;
        /// The guillotine whose blade this collider is, or none.
        engine::Ref<Guillotine> guillotine;
        const char* solidKind = "solid";
    };
    const Seen& Classify(engine::Collider& collider);

    std::unordered_map<int64_t, Seen> seen_;
};
