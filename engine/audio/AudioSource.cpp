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
    if (value.get() != clip_.get()) Stop();
    clip_ = std::move(value);
}

bool AudioSource::Refused() {
    const std::string who = gameObject() ? gameObject()->name() : std::string("?");
    const auto refuse = [&](std::string_view fault, const std::string& message) {
        Debug::LogOnce(LogLevel::Warning, Fmt("audio-refused:{}:{}", static_cast<const void*>(this), fault),
                       Fmt("AUDIO: [{}] {}; nothing plays", who, message));
        return true;
    };
    if (!clip_) return refuse("clip", "no clip to play");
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
    if (Refused()) return;
    delayLeft_ = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
    state_ = delayLeft_ > 0.0f ? State::Delayed : State::Playing;
    time_ = 0.0f;
    lastAdvance_ = Time::time;
    seekPending = true;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0f;
    delayLeft_ = 0.0f;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    pausedFrom_ = state_;
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = pausedFrom_;
    lastAdvance_ = Time::time;
}

void AudioSource::time(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    seekPending = true;
}

void AudioSource::Advance(float now) {
    float passed = std::max(0.0f, now - lastAdvance_);
    lastAdvance_ = now;
    if (state_ == State::Stopped || state_ == State::Paused) return;
    if (!clip_ || !(pitch_ > 0.0f) || !std::isfinite(pitch_)) {
        // A pitch made invalid while playing: the play ends rather than reach the device.
        if (clip_) Refused();
        Stop();
        return;
    }
    if (state_ == State::Delayed) {
        delayLeft_ -= passed;
        if (delayLeft_ > 0.0f) return;
        passed = -delayLeft_;
        delayLeft_ = 0.0f;
        state_ = State::Playing;
        time_ = 0.0f;
    }
    const float length = clip_->length();
    time_ += passed * pitch_;
    if (time_ >= length) {
        if (loop_ && length > 0.0f) {
            time_ = std::fmod(time_, length);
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
    lastAdvance_ = Time::time;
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
