/*
 * Reads and flips the sound and haptic switches through their managers, falling back to the stored
 * flags when a manager is absent.
 */
#include "game/ui/hud/FeedbackSwitches.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/flow/managers/MyConstants.h"

namespace hud {

using Keys = MyConstants::PlayerPrefNames;

bool SoundOn() {
    if (SoundManager* sound = SoundManager::instance.get()) return sound->soundEnable();
    // The flag stores the opposite of the answer: 0 means on and 1 means off.
    return engine::PlayerPrefs::GetInt(Keys::soundDisable) == 0;
}

void SetSoundOn(bool on) {
    if (SoundManager* sound = SoundManager::instance.get())
        sound->soundEnable(on);
    else
        engine::PlayerPrefs::SetInt(Keys::soundDisable, on ? 0 : 1);
}

bool HapticOn() {
    if (HapticManager* haptics = HapticManager::instance.get()) return haptics->hapticEnable();
    return engine::PlayerPrefs::GetInt(Keys::hapticDisable) == 0;
}

// The fallback inverts the value on writing, matching the test for 0 in HapticOn.
void SetHapticOn(bool on) {
    if (HapticManager* haptics = HapticManager::instance.get())
        haptics->hapticEnable(on);
    else
        engine::PlayerPrefs::SetInt(Keys::hapticDisable, on ? 0 : 1);
}

}  // namespace hud
