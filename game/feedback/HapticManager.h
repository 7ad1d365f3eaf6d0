#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "services/haptics/Vibration.h"

namespace engine {
class Visitor;
}

/// Turns the game's requests for a vibration into haptics of the device, at most maxFrequency
/// times a second. A request opens a wait window; during it only a request of strictly higher
/// priority gets through (a spike cuts into the wait left by a pickup). The player's switch is
/// kept in the preference store; a first launch starts with haptics off.
class HapticManager : public engine::GameBehaviour {
    PC_COMPONENT(HapticManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<HapticManager> instance;

    /// Cap on an iPhone, vibrations per second.
    float maxFrequencyIOS = 100.0f;
    /// Cap on Android, vibrations per second.
    float maxFrequencyAndroid = 20.0f;
    /// The cap in force, chosen by platform on wake (no cap, +infinity, off the phones).
    float maxFrequency = engine::Mathf::Infinity;
    /// Game-clock seconds until which only a higher priority may vibrate.
    float timeToWait = 0.0f;
    /// Priority of the latest vibration that was let through.
    int currenyPriority = 0;

    /// True when the stored "hapticDisable" is 0.
    bool hapticEnable() const;
    /// Stores the switch ("hapticDisable" 0 when on, 1 when off) and starts or releases the
    /// device's haptic engine.
    void hapticEnable(bool value);

    /// Plays `type` unless haptics are off or a wait of equal or higher priority is running; a
    /// haptic that plays opens a wait of the longer of `requestWait` seconds and 1 / maxFrequency.
    void Vibrate(haptics::HapticKind type, int priority, float requestWait);
    /// Vibrate with the light, medium or heavy impact.
    void LightImpact(int priority, float requestWait);
    void MediumImpact(int priority, float requestWait);
    void HeavyImpact(int priority, float requestWait);

    /// Becomes `instance`; on a first launch switches haptics off and marks "hapticInit"; picks
    /// the cap of the platform.
    void Awake() override;
    /// Starts the haptic engine when haptics are on.
    void Start() override;
    void OnDestroy() override;

    /// The serialised fields, in declaration order: maxFrequencyIOS, maxFrequencyAndroid.
    void Reflect(engine::Visitor& v);
};
