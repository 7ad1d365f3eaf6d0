/*
 * Makes AudioClips by decoding a sound file with libsndfile or by rendering a recipe, chosen by
 * the path's ending. The recipe route hashes the recipe's text into a file name and looks for a
 * stored WAV of that name; failing that it renders the clip and tries to store it. Stored
 * renderings come back through the same reader as ordinary sound files.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <unistd.h>

namespace engine {

namespace {

// Starts at 1 so that a numbered clip differs from a default-constructed one, whose id stays 0.
std::atomic<uint64_t> nextClipId{1};

/// Changes whenever the synthesiser would render a recipe differently, so cached clips of an
/// older renderer are never used.
constexpr std::string_view kRendererVersion = "papercut-synth-1";

/// FNV-1a over the recipe's text and the renderer version.
uint64_t RecipeHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (char c : std::string(kRendererVersion) + text) {
        // Plain char may be signed; without the cast, bytes above 127 would sign-extend and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

/// Renders a recipe, or reads its earlier rendering from the data folder's "sound-cache" (the
/// first launch renders and stores every clip; later launches only read them).
std::shared_ptr<AudioClip> LoadRecipe(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(path).stem().string();
    fs::path cached;
    // With no data path, cached stays empty, which also skips the store after rendering.
    if (const std::string& data = Application::persistentDataPath(); !data.empty()) {
        std::ifstream in(Assets::FullPath(path), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A recipe that cannot be opened sets failbit without eofbit, so no cache name is made
        // from its empty text.
        if (in || in.eof()) {
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(RecipeHash(text)));
            cached = fs::path(data) / "sound-cache" / (name + "-" + hash + ".wav");
            std::error_code ec;
            if (fs::is_regular_file(cached, ec)) {
                std::string ignored;
                // An unreadable cached file is no error: the reason is dropped and the recipe is
                // rendered afresh.
                if (auto clip = ReadAudioFile(cached.string(), ignored)) {
                    // ReadAudioFile names the clip after the cached file, hash included, so the
                    // recipe's own name is put back.
                    clip->name(name);
                    return clip;
                }
            }
        }
    }
    SoundRecipe recipe;
    if (!detail::ReadRecordFile(
            path, "SoundRecipe", [](void* o, Visitor& v) { static_cast<SoundRecipe*>(o)->Reflect(v); },
            &recipe, error))
        return nullptr;
    std::shared_ptr<AudioClip> clip = RenderSoundRecipe(recipe, name);
    if (!cached.empty()) {
        std::error_code ec;
        fs::create_directories(cached.parent_path(), ec);
        // Older renderings of the same recipe go; a failed write only costs a render next time.
        // The file is written under a temporary name and renamed, so a run stopped mid-write
        // never leaves a short clip under the final name.
        for (const auto& entry : fs::directory_iterator(cached.parent_path(), ec))
            if (entry.path().filename().string().starts_with(name + "-") && entry.path() != cached)
                fs::remove(entry.path(), ec);
        // The process id keeps two running copies from writing the same partial file.
        const fs::path partial = cached.string() + Fmt(".{}.partial", ::getpid());
        std::string ignored;
        // Float samples spare the cached clip the rounding of 16-bit PCM; a short write returns
        // false and is never renamed into place.
        if (WriteWavFile(partial.string(), *clip, ignored, true)) fs::rename(partial, cached, ec);
        if (ec || fs::exists(partial)) fs::remove(partial, ec);
    }
    return clip;
}

}  // namespace

// Channels and frequency are raised to at least 1 because samples() and length() divide by them.
// The atomic counter keeps ids distinct when clips are made on several threads.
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
    // Divides in double because a float holds every whole number only up to 16777216, about 380
    // seconds of frames at 44100 Hz.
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
    // A file that yields fewer frames than its header announced gives a shorter clip, not one
    // padded with zeros.
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples),
                                       info.channels, info.samplerate);
}

bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string& error, bool exact) {
    SF_INFO info{};
    info.channels = clip.channels();
    info.samplerate = clip.frequency();
    info.format = SF_FORMAT_WAV | (exact ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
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
    if (path.ends_with(".json")) return LoadRecipe(path, error);
    return ReadAudioFile(Assets::FullPath(path), error);
}

}  // namespace engine
