#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// Reserves room in the tweening engine's pools when the game scene starts.
class DotwenManager : public engine::GameBehaviour {
    PC_COMPONENT(DotwenManager)
public:
    /// Tweens to make room for.
    int tweenersCapacity = 500;
    /// Sequences to make room for.
    int sequencesCapacity = 125;

    void Start() override;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};
