#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// The win screen's "watch and multiply" button.
class MultiplierButton : public engine::GameBehaviour {
    PC_COMPONENT(MultiplierButton)
public:
    /// Stops the selector and asks for the multiplier video.
    void OnClick();
};
