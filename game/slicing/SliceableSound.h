#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "game/slicing/SliceReaction.h"

namespace engine {
class Visitor;
}
struct SliceResult;
struct SoundEffect;

/// The sound of a cut. With `rise`, quick successive cuts of rising objects climb in pitch by
/// `rising` per cut and fall back after a pause longer than `maxTime`.
class SliceableSound : public SliceReaction {
    PC_COMPONENT(SliceableSound)
public:
    /// The effect played at the cut; none plays nothing.
    engine::Asset<SoundEffect> soundEffect;
    float volume = 1.0f;
    float pitch = 1.0f;
    /// Relative spread of the played pitch.
    float pitchRandomness = 0.05f;
    bool rise = false;
    float rising = 0.05f;
    float maxPitch = 3.0f;
    /// Seconds: closer cuts repeat the last pitch; cuts up to maxTime apart climb.
    float minTime = 0.01f;
    float maxTime = 0.5f;
    /// Pitch and game time of the last cut sound of any rising object.
    static inline float lastSoundPitch = 1.0f;
    static inline float lastSoundTime = -1e9f;

    void Reflect(engine::Visitor& v);
    /// Slice done: plays the effect at the cut centre with a randomised, optionally rising pitch.
    void OnSliced(const SliceResult& result);
    /// The pitch of a cut at game time `now` before the random spread (updates the shared last
    /// sound when `rise` is set).
    float NextPitch(float now);
    /// The range the played pitch is drawn from: p ± p × pitchRandomness.
    void PitchRange(float p, float& low, float& high) const;
    /// Pitch of the last cut this component handled, random spread included.
    float lastPlayedPitch = 0.0f;

protected:
    void Subscribe(Sliceable& target) override;
};
