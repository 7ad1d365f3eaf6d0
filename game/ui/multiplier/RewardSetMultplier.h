#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// Beside the selector animation: passes each value the selector reaches to the multiplier
/// manager.
class RewardSetMultplier : public engine::GameBehaviour {
    PC_COMPONENT(RewardSetMultplier)
public:
    /// Selects `multi` on the multiplier manager (nothing without one).
    void changeMultplier(int multi);
};
