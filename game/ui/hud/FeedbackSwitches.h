#pragma once

namespace hud {

/// Whether sound is on: the sound manager's switch, or the stored "soundDisable" flag when the
/// scene has no sound manager.
bool SoundOn();
/// Switches sound through the sound manager (which also stores "soundDisable"), or stores the
/// flag alone without one.
void SetSoundOn(bool on);
/// Whether haptics are on: the haptic manager's switch, or the stored "hapticDisable" flag.
bool HapticOn();
/// Switches haptics through the haptic manager, or stores the flag alone without one.
void SetHapticOn(bool on);

}  // namespace hud
