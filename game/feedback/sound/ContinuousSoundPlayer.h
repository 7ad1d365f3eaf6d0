#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Visitor;
}  // namespace engine

class ContinuousSound;

/// One clip of a ContinuousSound, on a child object with its own audio source. Idle until picked;
/// then it fades in, plays steadily, starts the next player as it begins to fade out, and goes
/// idle again at the end of its clip.
class ContinuousSoundPlayer : public engine::GameBehaviour {
    PC_COMPONENT(ContinuousSoundPlayer)
public:
    /// The source on this object; taken on wake.
    engine::Ref<engine::AudioSource> audioSource() const { return audioSource_; }
    /// The nearest ContinuousSound among the parents; taken on wake.
    engine::Ref<ContinuousSound> continuousSound;
    /// Fade lengths of the current play, seconds.
    float durationFadeIN = 0.0f;
    float durationFadeOUT = 0.0f;
    /// Inside the fade-in / fade-out this frame (the fade-out flag is set once the next player has
    /// been started).
    bool isFaddingIN = false;
    bool isFaddingOUT = false;
    /// Idle: the per-frame update does nothing.
    bool stop = true;

    /// Half the clip's length (the longest fade a play can hold), seconds; 0 without a clip.
    float maxFade() const;

    /// Plays the clip from its start, fading in over `fadeIN` and out over `fadeOUT` seconds.
    void Play(float fadeIN, float fadeOUT);
    /// Stops the source and goes idle.
    void Stop();
    /// Plays again once the current play has faded out (the bed's only player follows itself).
    void RestartWhenDone(float fadeIN, float fadeOUT);

    void Reflect(engine::Visitor& v) {}

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> audioSource_;
    bool restartPending_ = false;
    float restartFadeIn_ = 0.0f;
    float restartFadeOut_ = 0.0f;
};
