#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

/// A mono clip of `seconds` of a quiet 440 Hz tone at 1000 samples per second (short clips,
/// exact lengths).
inline engine::Asset<engine::AudioClip> Tone(const std::string& name, float seconds, int rate = 1000) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / rate));
    return engine::Asset<engine::AudioClip>(
        "test:" + name, std::make_shared<engine::AudioClip>(name, std::move(samples), 1, rate));
}

}  // namespace audiotest
