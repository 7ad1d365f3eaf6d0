#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Orvane::Visual::UI {

/// The panel's close button.
class CloseSettingsButton : public engine::GameBehaviour {
    PC_COMPONENT(CloseSettingsButton)
public:
    /// Hides the panel.
    void OnClick();
    /// Listens to the button on its object.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Orvane::Visual::UI
