#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Format.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <sndfile.h>

namespace engine {

namespace {

std::atomic<uint64_t> nextClipId{1};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)),
      id_(nextClipId.fetch_add(1)) {}

int64_t AudioClip::samples() const {
    return static_cast<int64_t>(data_.size()) / channels_;
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples()) / frequency_);
}

std::shared_ptr<AudioClip> ReadAudioFile(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = Fmt("cannot read sound file \"{}\": {}", path, sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    if (read < 0) read = 0;
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples),
                                       info.channels, info.samplerate);
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
    SF_INFO info{};
    info.channels = clip.channels();
    info.samplerate = clip.frequency();
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = Fmt("cannot write sound file \"{}\": {}", path, sf_strerror(nullptr));
        return false;
    }
    const sf_count_t written = sf_writef_float(file, clip.data().data(), clip.samples());
    sf_close(file);
    if (written != clip.samples()) {
        error = Fmt("short write to \"{}\"", path);
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(const std::string& path, std::string& error) {
    if (path.ends_with(".json")) {
        SoundRecipe recipe;
        if (!detail::ReadRecordFile(
                path, "SoundRecipe", [](void* o, Visitor& v) { static_cast<SoundRecipe*>(o)->Reflect(v); },
                &recipe, error))
            return nullptr;
        return RenderSoundRecipe(recipe, std::filesystem::path(path).stem().string());
    }
    return ReadAudioFile(Assets::FullPath(path), error);
}

}  // namespace engine
