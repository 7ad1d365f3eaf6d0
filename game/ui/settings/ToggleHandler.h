#pragma once

#include "game/ui/settings/SettingsHandler.h"

namespace engine {
class Toggle;
}

namespace Orvane::Visual::UI {

/// A settings row with an on/off toggle.
class ToggleHandler : public SettingsHandler {
public:
    /// The toggle on the handler's object; taken when it initialises.
    engine::Ref<engine::Toggle> _toggle;

    /// Binds the toggle's changes to OnButtonClicked.
    void Initialize() override;
    /// The row is in use.
    void Refresh() override;
    /// The player switched the toggle.
    virtual void OnButtonClicked(bool isSelected) {}

    void OnDestroy() override;
};

}  // namespace Orvane::Visual::UI
