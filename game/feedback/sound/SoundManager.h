#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/common/SoundPlayer.h"
#include "game/feedback/sound/AudioSourceAndTime.h"

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Visitor;
}  // namespace engine

struct SoundEffect;

/// Every sound of the game goes through here. Each play copies the template object (which carries
/// an audio source), places it, plays the clip and destroys the copy when the clip has ended. Per
/// clip the manager remembers the latest accepted play, so that a caller can cap how often one
/// clip starts (maxFrequency, plays per second; 0 for no cap). The player's on/off choice is kept
/// under "soundDisable" in the preference store.
///
/// Plays that would reach the device with a pitch of 0 or less, a volume that is not a number or
/// no clip are refused (no source, no record; logged once per fault).
class SoundManager : public SoundPlayer {
    PC_COMPONENT(SoundManager)
public:
    /// The manager of the running scene; none before one wakes and once it is destroyed.
    static inline engine::Ref<SoundManager> instance;

    /// Template carrying one audio source; its spatial settings come from the scene.
    engine::Ref<engine::GameObject> audioSourceObject;
    /// The latest accepted play per distinct clip; never shrinks.
    std::vector<AudioSourceAndTime> soundAndTimes;

    /// True while sound is on ("soundDisable" reads 0; a missing key reads 0).
    bool soundEnable() const;
    /// Stores the choice and sets the listener volume to 1 (on) or 0 (off) at once.
    void soundEnable(bool value);

    // Effects: one slot per group, in group order; a slot is null when that group's play was
    // refused or dropped. The overload without a position plays at the main camera and attaches
    // the sounds to it.
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect);
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect,
                                                const engine::Vector3& position);
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect,
                                                const engine::Vector3& position, float volume);
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect,
                                                const engine::Vector3& position, float volume, float pitch);
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect,
                                                const engine::Vector3& position, float volume, float pitch,
                                                float delay);
    std::vector<engine::AudioSource*> PlaySound(const SoundEffect* soundEffect,
                                                const engine::Vector3& position, float volume, float pitch,
                                                float delay, float maxFrequency);

    // Bare clips: the source, or null when sound is off, the play was dropped by the cap or
    // refused.
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound);
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound,
                                   const engine::Vector3& position);
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound,
                                   const engine::Vector3& position, float volume);
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound,
                                   const engine::Vector3& position, float volume, float pitch);
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound,
                                   const engine::Vector3& position, float volume, float pitch, float delay);
    engine::AudioSource* PlaySound(const engine::Asset<engine::AudioClip>& sound,
                                   const engine::Vector3& position, float volume, float pitch, float delay,
                                   float maxFrequency);

    /// The strip's sound records: a SoundEffect or a clip, played beside the camera.
    void PlaySound(const engine::AssetHandle& sound) override;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    void Awake() override;
    void OnDestroy() override;

private:
    /// Re-parents each played source under the main camera so that it follows it.
    static void AttachToCamera(engine::AudioSource* source);
    static engine::Vector3 CameraPosition();
};
