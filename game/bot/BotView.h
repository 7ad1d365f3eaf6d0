#pragma once

#include "game/content/gates/GateType.h"

#include <vector>

/// What the bot sees of the level on one frame, the way a player reads the screen: where the
/// head is and how it moves, the strip's length, and the things ahead of it (solid obstacles,
/// water, gates with their signs and numbers, pickups, the tower's boxes). Plain data, so that the
/// pilot's choices are a function of this view alone. Positions are world space.
struct BotView {
    /// An axis-aligned volume the head must not enter (a saw, a spike, a beam, the floor).
    struct Solid {
        float zMin = 0, zMax = 0, yMin = 0, yMax = 0;
        /// Moves on its own (a guillotine's blade): its whole travel is kept clear.
        bool moving = false;
        /// What it is, for the report of a loss ("spike", "blade", "guillotine", "solid").
        const char* kind = "solid";
    };
    /// Deadly water: the head must stay above `top` over [zMin, zMax].
    struct Water {
        float zMin = 0, zMax = 0, top = 0;
    };
    /// A gate's opening and what it does to the strip.
    struct Gate {
        float z = 0, yMin = 0, yMax = 0;
        GateType type = GateType::ADDITION;
        int value = 0;
    };
    /// Something worth flying through (a pickup, a valued box of the tower).
    struct Pickup {
        float z = 0, y = 0;
    };

    bool hasHead = false;
    /// The head's position and velocity.
    float headY = 0, headZ = 0, headVy = 0, headVz = 0;
    /// Sections of the strip (its logical length over its section length).
    int sections = 0;
    /// Height of the ground right below the head (the top of the first solid the ray meets);
    /// none found leaves it at `groundMissing`.
    float groundY = 0;
    bool groundMissing = true;
    /// Highest the flight allows before it turns the nose down (the current section's top plus
    /// the controller's height limit).
    float ceilingY = 15;
    /// The tower's row has begun: fly on through the boxes.
    bool inEnding = false;

    std::vector<Solid> solids;
    std::vector<Water> water;
    std::vector<Gate> gates;
    std::vector<Pickup> pickups;
};
