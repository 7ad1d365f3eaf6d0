#include "game/ui/settings/HapticToggle.h"

#include "engine/ui/Toggle.h"
#include "game/ui/hud/FeedbackSwitches.h"
#include "game/ui/settings/PlayerPrefsUtils.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(HapticToggle)

void HapticToggle::Refresh() {
    IsActive(true);
    // Showing the stored state is not a change: nothing is written when the panel opens.
    if (engine::Toggle* toggle = _toggle.get())
        toggle->SetIsOnWithoutNotify(PlayerPrefsUtils::GetBool(_hapticPlayerPrefKey, true));
}

void HapticToggle::OnButtonClicked(bool isSelected) {
    PlayerPrefsUtils::SetBool(_hapticPlayerPrefKey, isSelected);
    SetHapticSystem(isSelected);
}

void HapticToggle::SetHapticSystem(bool isActive) {
    hud::SetHapticOn(isActive);
}

}  // namespace Orvane::Visual::UI
