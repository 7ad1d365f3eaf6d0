#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class Visitor;

/// How a spatial source gets quieter with distance.
enum class AudioRolloffMode { Logarithmic, Linear };
PC_ENUM_NAMES(AudioRolloffMode, "Logarithmic", "Linear")

/// Plays one clip in the world. Its play position, its delay and whether it has ended follow
/// game time (Time::time), in windowed and headless runs alike: the audio system advances every
/// playing source once per frame, and the sound device only mirrors what game time says.
///
/// A play with no clip, a pitch of 0 or less (or not a number) or a volume that is not a number is
/// refused: nothing plays and one line is logged per source name and fault (the copies of one
/// sound do not repeat it).
class AudioSource : public Behaviour {
    PC_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    /// The clip to play; none for silence.
    const Asset<AudioClip>& clip() const { return clip_; }
    void clip(Asset<AudioClip> value);
    /// Level 0..1 (values outside are clamped when sent to the device).
    float volume() const { return volume_; }
    void volume(float value) { volume_ = value; }
    /// Speed and pitch factor; 1 plays the clip as recorded.
    float pitch() const { return pitch_; }
    void pitch(float value) { pitch_ = value; }
    bool loop() const { return loop_; }
    void loop(bool value) { loop_ = value; }
    /// Starts playing when the object is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool value) { playOnAwake_ = value; }
    /// 0 plays flat (beside the listener), 1 fully placed in the world; the device places sources
    /// at 0.5 or more.
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float value) { spatialBlend_ = value; }
    /// Within minDistance a spatial source plays at full level; beyond maxDistance it fades no
    /// more (world units).
    float minDistance() const { return minDistance_; }
    void minDistance(float value) { minDistance_ = value; }
    float maxDistance() const { return maxDistance_; }
    void maxDistance(float value) { maxDistance_ = value; }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void rolloffMode(AudioRolloffMode value) { rolloffMode_ = value; }

    /// Plays the clip from its start now.
    void Play();
    /// Plays the clip from its start after `delay` seconds of game time.
    void PlayDelayed(float delay);
    /// Stops and rewinds.
    void Stop();
    /// Holds the play position until UnPause.
    void Pause();
    void UnPause();
    /// Playing, or waiting for its delay to pass (a paused source is not playing).
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Delayed; }
    /// Play position in seconds of the clip; 0 when stopped.
    float time() const { return time_; }
    /// Moves the play position (clamped into the clip).
    void time(float seconds);

    /// The serialised settings, in declaration order.
    void Reflect(Visitor& v);

    void OnEnable() override;
    void OnDisable() override;

    /// The audio system's bookkeeping.
    enum class State { Stopped, Delayed, Playing, Paused };
    State state() const { return state_; }
    /// Moves the source on to game time `now`: spends its delay, advances the position by the
    /// time passed × pitch, wraps (loop) or stops at the clip's end.
    void Advance(float now);
    /// The device's voice for this source (0 for none), whether the device must seek to time(),
    /// and whether the voice is held paused.
    uint32_t voice = 0;
    bool seekPending = false;
    bool voicePaused = false;

private:
    bool Refused();
    /// Starts a stretch of steady pitch at game time `now` and position `offset`.
    void Rebase(float now, float offset);

    Asset<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;

    // The play position is measured from the game clock, not summed frame by frame, so that it
    // reaches the clip's end on the same frame as anything else timed by the clock: at game time
    // t it is segmentOffset_ + (t − segmentStart_) × segmentPitch_.
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    float startAt_ = 0.0f;
    float segmentStart_ = 0.0f;
    float segmentOffset_ = 0.0f;
    float segmentPitch_ = 1.0f;
    float time_ = 0.0f;
    float lastAdvance_ = 0.0f;
    bool registered_ = false;
};

}  // namespace engine
