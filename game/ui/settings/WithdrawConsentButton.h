#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/ui/settings/SettingsHandler.h"

namespace Orvane::Visual::UI {

/// The panel's privacy row: a press opens the consent settings and closes the panel.
class WithdrawConsentButton : public SettingsHandler {
    PC_COMPONENT(WithdrawConsentButton)
public:
    /// Listens to the button on its object.
    void Initialize() override;
    /// In use.
    void Refresh() override;
    /// Opens the consent settings and hides the panel.
    void OnClick();
    void OnDestroy() override;
};

}  // namespace Orvane::Visual::UI
