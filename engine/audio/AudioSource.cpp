/*
 * Tracks where each source is in its clip from game time alone, without asking a device. Play,
 * pause and seek calls change the state and a segment (start time, clip offset, pitch), and
 * Advance derives the position from that segment on each call. Enabling registers the source with
 * the current AudioSystem; disabling stops and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/Visitor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(AudioSource)

AudioSource::~AudioSource() {
    if (registered_)
        if (AudioSystem* system = AudioSystem::current()) system->Unregister(this);
}

void AudioSource::clip(Asset<AudioClip> value) {
    // Assigning the clip already held lets it play on; a different one ends the play.
    if (value.get() != clip_.get()) Stop();
    clip_ = std::move(value);
}

bool AudioSource::Refused() {
    const std::string who = gameObject() ? gameObject()->name() : std::string("?");
    const auto refuse = [&](std::string_view fault, const std::string& message) {
        Debug::LogOnce(LogLevel::Warning, Fmt("audio-refused:{}:{}", who, fault),
                       Fmt("AUDIO: [{}] {}; nothing plays", who, message));
        return true;
    };
    if (!clip_) return refuse("clip", "no clip to play");
    // Written as a negated comparison so that NaN is refused too.
    if (!(pitch_ > 0.0f) || !std::isfinite(pitch_))
        return refuse("pitch", Fmt("pitch {} refused (must be above 0)", pitch_));
    if (std::isnan(volume_)) return refuse("volume", "volume is not a number");
    if (!isActiveAndEnabled()) return refuse("disabled", "the source is disabled");
    return false;
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delay) {
    // A refused call returns before any state changes, so an earlier play is left as it was.
    if (Refused()) return;
    const float wait = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
    startAt_ = Time::time + wait;
    state_ = wait > 0.0f ? State::Delayed : State::Playing;
    Rebase(Time::time, 0.0f);
    // Rebase has just set the segment to start now; a delayed play must count from its due time
    // instead.
    segmentStart_ = startAt_;
    seekPending = true;
}

void AudioSource::Rebase(float now, float offset) {
    segmentStart_ = now;
    segmentOffset_ = offset;
    segmentPitch_ = pitch_;
    time_ = offset;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    pausedFrom_ = state_;
    state_ = State::Paused;
    startAt_ -= Time::time;  // the delay still to wait, while paused
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = pausedFrom_;
    // Pause left only the remaining delay here: due at 12 and paused at 10 gives 2, and resuming
    // at 30 makes it due at 32.
    startAt_ += Time::time;
    if (state_ == State::Delayed)
        segmentStart_ = startAt_;
    else
        Rebase(Time::time, time_);
}

void AudioSource::time(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    const float at = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    if (state_ == State::Playing)
        Rebase(Time::time, at);
    else
        time_ = segmentOffset_ = at;
    seekPending = true;
}

void AudioSource::Advance(float now) {
    if (state_ == State::Stopped || state_ == State::Paused) return;
    if (!clip_ || !(pitch_ > 0.0f) || !std::isfinite(pitch_)) {
        // A pitch made invalid while playing: the play ends rather than reach the device.
        if (clip_) Refused();
        Stop();
        return;
    }
    if (state_ == State::Delayed) {
        if (now < startAt_) return;
        state_ = State::Playing;
        // Counts from the due time, not from this call, so a start due at 10.50 and noticed at
        // 10.52 is already 0.02 seconds in at pitch 1.
        segmentStart_ = startAt_;
        segmentOffset_ = 0.0f;
        segmentPitch_ = pitch_;
    }
    // Rebasing keeps the position reached under the old pitch; otherwise the new pitch would apply
    // to the whole segment and the position would jump.
    if (pitch_ != segmentPitch_) {
        // The new pitch counts from the last frame's position on.
        Rebase(lastAdvance_ > segmentStart_ ? lastAdvance_ : segmentStart_, time_);
    }
    lastAdvance_ = now;
    const float length = clip_->length();
    time_ = segmentOffset_ + (now - segmentStart_) * segmentPitch_;
    if (time_ >= length) {
        // At 2.3 seconds a looping 2-second clip carries on from 0.3. The length test keeps an
        // empty clip away from fmod by zero; it stops instead.
        if (loop_ && length > 0.0f) {
            Rebase(now, std::fmod(time_, length));
        } else {
            Stop();
        }
    }
}

void AudioSource::OnEnable() {
    if (AudioSystem* system = AudioSystem::current()) {
        system->Register(this);
        registered_ = true;
    }
    // Runs at every enable, not just the first; testing the clip here avoids the refusal warning
    // for a source without one.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (registered_)
        if (AudioSystem* system = AudioSystem::current()) system->Unregister(this);
    registered_ = false;
}

void AudioSource::Reflect(Visitor& v) {
    v.Field("clip", clip_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("playOnAwake", playOnAwake_);
    v.Field("spatialBlend", spatialBlend_);
    v.Field("minDistance", minDistance_);
    v.Field("maxDistance", maxDistance_);
    v.Field("rolloffMode", rolloffMode_);
}

}  // namespace engine
