#pragma once

#include "engine/assets/Hook.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

/// What the level checker asks of built content: whether a strip is held below a point, which
/// hook calls a hierarchy wires, and the number texts of its table.
class LevelProbe {
public:
    /// How far above and below a point Supported looks, world units.
    static constexpr float kLookAbove = 30.0f;
    static constexpr float kLookBelow = 60.0f;

    /// Whether something below `point` (along `down`, a unit vector) holds a strip — a static top
    /// surface facing up against `down` that no cut takes away — or ends the run (deadly water).
    /// Looks from kLookAbove over the point to kLookBelow under it, through everything in between.
    static bool Supported(const engine::Vector3& point, const engine::Vector3& down);

    /// The calls of every hook field of every component of `root` and its descendants, found
    /// through the components' Reflect.
    static std::vector<engine::HookCall> HookCalls(const engine::GameObject* root);

    /// `value` with `decimals` digits after the point.
    static std::string Fixed(float value, int decimals);
    /// `n` with at least three digits ("007"), so that texts sort in order.
    static std::string Padded(size_t n);
};
