#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/ui/settings/ToggleHandler.h"

#include <string>

namespace Orvane::Visual::UI {

/// The panel's sound row. It shows and writes its own key, "SoundActive" (the start screen's
/// sound button keeps "soundDisable" alone), and switching it switches the sound.
class SoundToggle : public ToggleHandler {
    PC_COMPONENT(SoundToggle)
public:
    std::string _soundPlayerPrefKey = "SoundActive";

    /// In use; the toggle shows the stored "SoundActive" (on when missing).
    void Refresh() override;
    /// Stores the choice under "SoundActive" and switches the sound.
    void OnButtonClicked(bool isSelected) override;
    /// Switches the sound only.
    void SetSoundSystem(bool isActive);
};

}  // namespace Orvane::Visual::UI
