#include "game/ui/settings/SoundToggle.h"

#include "engine/ui/Toggle.h"
#include "game/ui/hud/FeedbackSwitches.h"
#include "game/ui/settings/PlayerPrefsUtils.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(SoundToggle)

void SoundToggle::Refresh() {
    IsActive(true);
    // Showing the stored state is not a change: nothing is written when the panel opens.
    if (engine::Toggle* toggle = _toggle.get())
        toggle->SetIsOnWithoutNotify(PlayerPrefsUtils::GetBool(_soundPlayerPrefKey, true));
}

void SoundToggle::OnButtonClicked(bool isSelected) {
    PlayerPrefsUtils::SetBool(_soundPlayerPrefKey, isSelected);
    SetSoundSystem(isSelected);
}

void SoundToggle::SetSoundSystem(bool isActive) {
    hud::SetSoundOn(isActive);
}

}  // namespace Orvane::Visual::UI
