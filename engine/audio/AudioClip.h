#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: interleaved PCM samples in -1..1, their channel count and sample rate.
/// Clips are shared (Asset<AudioClip>) and never change once made.
class AudioClip {
public:
    AudioClip() = default;
    /// A clip of `frames` × `channels` interleaved samples at `frequency` samples per second.
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    /// Number of channels (1 mono, 2 stereo).
    int channels() const { return channels_; }
    /// Sample rate, samples per second per channel.
    int frequency() const { return frequency_; }
    /// Number of sample frames (samples per channel).
    int64_t samples() const;
    /// Length in seconds at pitch 1.
    float length() const;
    /// The interleaved samples.
    const std::vector<float>& data() const { return data_; }
    /// A number no other clip of this process has (the sound device keys its buffers on it).
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    uint64_t id_ = 0;
};

/// Reads a sound file (WAV, FLAC, Ogg Vorbis: whatever libsndfile reads) into a clip named after
/// the file; none, with a short reason in `error`, when it cannot be read.
std::shared_ptr<AudioClip> ReadAudioFile(const std::string& path, std::string& error);
/// Writes a clip as WAV, 16-bit PCM (or 32-bit float samples when `exact`); false with a reason
/// when it cannot be written.
bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error, bool exact = false);

/// Clips load from sound files under the assets folder, or, for ".json" paths, are rendered
/// from the game's sound recipes (SoundRecipe), through a cache of renderings in the data folder
/// when the run has one.
template <>
struct AssetLoader<AudioClip> {
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
};

}  // namespace engine
