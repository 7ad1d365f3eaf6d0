#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// A key lying in a level. Its trigger's hook calls AddKey: the key counter gains one key and the
/// key shrinks away.
class KeyPickup : public engine::GameBehaviour {
    PC_COMPONENT(KeyPickup)
public:
    /// Seconds the key takes to shrink away once picked up.
    float shrinkDuration = 0.2f;
    /// Picked up already (a second call adds nothing).
    bool picked = false;

    /// One key more on the counter (skipped without one); the key then goes.
    void AddKey();

    void Reflect(engine::Visitor& v);
};
