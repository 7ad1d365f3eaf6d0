#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/ui/settings/ToggleHandler.h"

#include <string>

namespace Orvane::Visual::UI {

/// The panel's haptics row. It shows and writes its own key, "HapticActive" (the start screen's
/// vibration button keeps "hapticDisable" alone), and switching it switches haptics.
class HapticToggle : public ToggleHandler {
    PC_COMPONENT(HapticToggle)
public:
    std::string _hapticPlayerPrefKey = "HapticActive";

    /// In use; the toggle shows the stored "HapticActive" (on when missing).
    void Refresh() override;
    /// Stores the choice under "HapticActive" and switches haptics.
    void OnButtonClicked(bool isSelected) override;
    /// Switches haptics only.
    void SetHapticSystem(bool isActive);
};

}  // namespace Orvane::Visual::UI
