#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// The win screen's "no thanks": the next level without the multiplied reward.
class NoThanksButton : public engine::GameBehaviour {
    PC_COMPONENT(NoThanksButton)
public:
    /// Sets up the next level.
    void OnClick();
};
