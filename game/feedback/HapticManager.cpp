// Haptics with a rate cap and priorities. The wait window is a single (timeToWait,
// currenyPriority) pair replaced by every haptic that plays: until timeToWait (inclusive) only a
// strictly higher priority gets through; after it anything does. The switch is never cached:
// every request reads the preference store, so a toggle elsewhere takes effect at once.
#include "game/feedback/HapticManager.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MyConstants.h"

#include <algorithm>

PC_REGISTER_COMPONENT(HapticManager)

using engine::PlayerPrefs;
using haptics::HapticKind;
using haptics::Vibration;
using Keys = MyConstants::PlayerPrefNames;

void HapticManager::Reflect(engine::Visitor& v) {
    v.Field("maxFrequencyIOS", maxFrequencyIOS);
    v.Field("maxFrequencyAndroid", maxFrequencyAndroid);
}

bool HapticManager::hapticEnable() const {
    return PlayerPrefs::GetInt(Keys::hapticDisable) == 0;
}

void HapticManager::hapticEnable(bool value) {
    PlayerPrefs::SetInt(Keys::hapticDisable, value ? 0 : 1);
    if (value)
        Vibration::InitializeHapticEngine();
    else
        Vibration::ReleaseHapticEngine();
}

void HapticManager::Vibrate(HapticKind type, int priority, float requestWait) {
    if (PlayerPrefs::GetInt(Keys::hapticDisable) != 0) return;
    const float now = engine::Time::time;
    if (now <= timeToWait && currenyPriority >= priority) return;
    currenyPriority = priority;
    const float minimumInterval = maxFrequency > 0.0f ? 1.0f / maxFrequency : 0.0f;
    timeToWait = now + std::max(requestWait, minimumInterval);
    Vibration::Haptic(type);
}

void HapticManager::LightImpact(int priority, float requestWait) {
    Vibrate(HapticKind::LightImpact, priority, requestWait);
}

void HapticManager::MediumImpact(int priority, float requestWait) {
    Vibrate(HapticKind::MediumImpact, priority, requestWait);
}

void HapticManager::HeavyImpact(int priority, float requestWait) {
    Vibrate(HapticKind::HeavyImpact, priority, requestWait);
}

void HapticManager::Awake() {
    instance = this;
    if (PlayerPrefs::GetInt(Keys::hapticInit) == 0) {
        hapticEnable(false);
        PlayerPrefs::SetInt(Keys::hapticInit, 1);
    }
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            maxFrequency = maxFrequencyAndroid;
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            maxFrequency = maxFrequencyIOS;
            break;
        default:
            maxFrequency = engine::Mathf::Infinity;
            break;
    }
}

void HapticManager::Start() {
    if (hapticEnable()) Vibration::InitializeHapticEngine();
}

void HapticManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}
