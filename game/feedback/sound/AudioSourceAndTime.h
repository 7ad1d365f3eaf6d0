#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

/// The latest accepted play of one clip: the source that plays it and the game time at which
/// that play starts (call time plus delay). The sound manager's frequency cap measures from it.
struct AudioSourceAndTime {
    /// The source of that play; none once its copy is destroyed.
    engine::Ref<engine::AudioSource> audioSource;
    /// That source's clip: the key of the record (held, so the key stays unique).
    engine::Asset<engine::AudioClip> audioClip;
    /// Game time the play starts, seconds.
    float time = 0.0f;

    AudioSourceAndTime() = default;
    /// A record of `source`'s play starting at `_time` (the clip is taken from the source).
    AudioSourceAndTime(engine::AudioSource* source, float _time)
        : audioSource(source),
          audioClip(source ? source->clip() : engine::Asset<engine::AudioClip>()),
          time(_time) {}
};
