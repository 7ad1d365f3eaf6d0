#pragma once

#include "engine/assets/Hook.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class Visitor;
}  // namespace engine

/// A trigger volume that fires its hook the first time the paper strip enters it, then removes
/// itself (gates are collected this way, once each).
class Checkpoint : public engine::GameBehaviour {
    PC_COMPONENT(Checkpoint)
public:
    /// Fired when the strip first enters the volume.
    engine::Hook onEnter;
    /// Whether the hook has fired.
    bool triggered = false;

    /// Fires onEnter for a collider of a paper section (found among its ancestors), once.
    void OnTriggerEnter(engine::Collider* other) override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};
