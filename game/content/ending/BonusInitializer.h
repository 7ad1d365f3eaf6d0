#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// Placed in a bonus level: when it wakes, the random heights and the rainbow colouring of the
/// level's objects start their sequences afresh.
class BonusInitializer : public engine::GameBehaviour {
    PC_COMPONENT(BonusInitializer)
public:
    /// Clears the shared start flags of RandomHeight and Rainbownizer.
    void Awake() override;

    void Reflect(engine::Visitor& v);
};
