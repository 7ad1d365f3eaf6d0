// The synthesiser and the shipped recipes: every recipe renders to the length it declares,
// within −1 dBFS, without a click at either end; the renderer's sweeps, loudness and echo do
// what a recipe says.
#include "support/TempDir.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SoundLayer;
using engine::SoundRecipe;
using engine::SoundWave;

// Largest absolute sample in the half-open range from `from` to `to`. The end is clamped to the
// sample count, so the default covers the whole clip; an empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

/// Frequency estimated from upward zero crossings between two times (seconds).
double CrossingFrequency(const AudioClip& clip, double from, double to) {
    // Samples are indexed directly by time, which fits mono clips such as the ones rendered here.
    const auto& s = clip.data();
    const size_t a = static_cast<size_t>(from * clip.frequency()),
                 b = static_cast<size_t>(to * clip.frequency());
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    // Each crossing stands for one period. Over a window of 0.2 s one crossing more or less shifts
    // the result by 5 Hz, so callers need a tolerance.
    return crossings / (to - from);
}

// Mean square of the loudest 50 ms, in decibels relative to full scale. The windows overlap, each
// starting a quarter window after the last: at 16000 samples per second they are 800 samples long
// and 200 apart. A steady full-scale sine has a mean square of 0.5 and so gives about -3 dB.
// Silence, or a clip shorter than one window, gives minus infinity.
double LoudestWindowDb(const AudioClip& clip) {
    const auto& s = clip.data();
    const size_t window = static_cast<size_t>(clip.frequency() / 20);
    double best = 0.0;
    for (size_t start = 0; start + window <= s.size(); start += window / 4) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, sum / window);
    }
    return 10.0 * std::log10(best);
}

// Paths are returned relative to the assets folder, the form Assets::Load is given. They are
// sorted because a directory is listed in no particular order.
std::vector<std::string> ShippedRecipes() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fs::path(engine::Assets::root()) / "sounds" / "clips"))
        if (entry.path().extension() == ".json")
            out.push_back("sounds/clips/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SoundRecipes, EveryShippedRecipeRendersCleanlyToItsLength) {
    const std::vector<std::string> recipes = ShippedRecipes();
    // Without a minimum count, an empty or misplaced folder would let the loop below pass without
    // testing anything.
    ASSERT_GE(recipes.size(), 20u);
    for (const std::string& path : recipes) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        SoundRecipe recipe;
        std::string error;
        // The recipe is read on its own, apart from the loaded clip, so that the length and sample
        // rate it declares can be compared with what was rendered.
        ASSERT_TRUE(engine::detail::ReadRecordFile(
            path, "SoundRecipe",
            [](void* o, engine::Visitor& v) { static_cast<SoundRecipe*>(o)->Reflect(v); }, &recipe, error))
            << error;
        EXPECT_TRUE(log.entries().empty()) << log.Text();  // no unknown or mistyped field
        const engine::Asset<AudioClip> clip = engine::Assets::Load<AudioClip>(path);
        ASSERT_TRUE(clip);
        const auto& s = clip->data();
        EXPECT_EQ(clip->samples(), std::llround(recipe.length * recipe.sampleRate));
        EXPECT_NEAR(clip->length(), recipe.length, 1e-4f);
        // Peaks at most −1 dBFS, and not silent.
        EXPECT_LE(Peak(s), std::pow(10.0f, -1.0f / 20.0f));
        EXPECT_GT(Peak(s), 0.05f);
        // No click: the clip starts and ends at zero and rises or falls no faster than a full-scale
        // ramp over one millisecond.
        const size_t ms = static_cast<size_t>(clip->frequency() / 1000);
        // The first limit in the loop is 0 as well. At 16000 samples per second a millisecond is
        // 16 samples, so sample 4 from either end may reach 4/16 = 0.25.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        for (size_t i = 0; i < ms; ++i) {
            const float limit = static_cast<float>(i) / static_cast<float>(ms);
            EXPECT_LE(std::fabs(s[i]), limit) << "sample " << i << " from the start";
            EXPECT_LE(std::fabs(s[s.size() - 1 - i]), limit) << "sample " << i << " from the end";
        }
    }
}

TEST(SoundRecipes, EffectsShareOneLoudnessAndTheAmbientBedsSitUnderThem) {
    std::vector<double> effects;
    for (const std::string& path : ShippedRecipes()) {
        const double db = LoudestWindowDb(*engine::Assets::Load<AudioClip>(path));
        if (path.find("ambient") != std::string::npos)
            EXPECT_LT(db, -20.0) << path;
        else
            effects.push_back(db);
    }
    // For an empty list minmax_element returns the end iterator, which must not be dereferenced.
    ASSERT_FALSE(effects.empty());
    const auto [low, high] = std::minmax_element(effects.begin(), effects.end());
    EXPECT_LT(*high - *low, 4.5) << "loudest 50 ms of the effects spread from " << *low << " to " << *high
                                 << " dB";
}

// The fixed rate of 16000 is relied on by the tests that turn times into sample positions.
SoundRecipe OneLayer(SoundLayer layer, float length = 1.0f) {
    SoundRecipe r;
    r.length = length;
    r.sampleRate = 16000;
    r.layers.push_back(layer);
    return r;
}

TEST(SoundRecipes, OscillatorsSoundAtTheirFrequencyAndSweepsEndWhereTheyAim) {
    struct Case {
        SoundWave wave;
        float frequency, frequencyEnd;
        double early, late;  // expected frequency near the start and near the end
    };
    // A frequencyEnd of 0 means no sweep. The last row climbs by a constant ratio, 200 times 4 to
    // the power t over the second. Its expected values are taken at the middle of each window: t =
    // 0.1 gives about 230 Hz and t = 0.9 about 696 Hz.
    const Case cases[] = {
        {SoundWave::Sine, 500, 0, 500, 500},
        {SoundWave::Square, 300, 0, 300, 300},
        {SoundWave::Saw, 250, 0, 250, 250},
        {SoundWave::Triangle, 400, 0, 400, 400},
        {SoundWave::Sine, 200, 800, 200 * std::pow(4.0, 0.1), 800 / std::pow(4.0, 0.1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        SoundLayer layer;
        layer.wave = c.wave;
        layer.frequency = c.frequency;
        layer.frequencyEnd = c.frequencyEnd;
        layer.attack = 0.01f;
        layer.release = 0.01f;
        layer.sustain = 1.0f;
        const auto clip = engine::RenderSoundRecipe(OneLayer(layer), "osc");
        // The 8 percent leaves room for the counting step of 5 Hz: at 250 Hz it allows 20 Hz, or
        // four crossings.
        EXPECT_NEAR(CrossingFrequency(*clip, 0.0, 0.2), c.early, c.early * 0.08);
        EXPECT_NEAR(CrossingFrequency(*clip, 0.8, 1.0), c.late, c.late * 0.08);
    }
}

TEST(SoundRecipes, LoudnessIsSetByTheRecipeNotByTheLayersLevel) {
    SoundLayer layer;
    layer.sustain = 1.0f;
    SoundRecipe quiet = OneLayer(layer), loud = OneLayer(layer);
    // The two levels are a factor of 60 apart, about 36 dB, yet both renderings must come out at
    // the loudness of the recipe.
    quiet.layers[0].volume = 0.05f;
    loud.layers[0].volume = 3.0f;
    quiet.loudness = loud.loudness = -20.0f;
    EXPECT_NEAR(LoudestWindowDb(*engine::RenderSoundRecipe(quiet, "q")), -20.0, 0.3);
    EXPECT_NEAR(LoudestWindowDb(*engine::RenderSoundRecipe(loud, "l")), -20.0, 0.3);
    // A target the peaks cannot reach stops at the ceiling.
    loud.loudness = 0.0f;
    // With samples limited to full scale, a mean square of 0 dB would need every sample in the
    // window at full scale, so the peak ceiling decides the gain here.
    EXPECT_NEAR(Peak(engine::RenderSoundRecipe(loud, "l")->data()), engine::kSoundPeakCeiling, 1e-4f);
}

TEST(SoundRecipes, TheEchoRepeatsTheSoundAfterItsTime) {
    SoundLayer blip;
    blip.duration = 0.05f;
    blip.attack = 0.005f;
    blip.release = 0.02f;
    SoundRecipe dry = OneLayer(blip, 0.5f), wet = OneLayer(blip, 0.5f);
    wet.echo.time = 0.2f;
    wet.echo.mix = 0.5f;
    const auto a = engine::RenderSoundRecipe(dry, "dry"), b = engine::RenderSoundRecipe(wet, "wet");
    // Samples 3200 to 4000. The blip lasts only 0.05 s, so the dry clip is silent there and
    // whatever the wet clip holds is its echo.
    const size_t at = static_cast<size_t>(0.2 * 16000), end = static_cast<size_t>(0.25 * 16000);
    EXPECT_LT(Peak(a->data(), at, end), 1e-6f);
    EXPECT_GT(Peak(b->data(), at, end), 0.1f);
}

TEST(SoundRecipes, RenderingIsDeterministicAndAWavRoundTrips) {
    SoundLayer noise;
    noise.wave = SoundWave::Noise;
    noise.lowPass = 2000;
    const SoundRecipe r = OneLayer(noise, 0.3f);
    const auto a = engine::RenderSoundRecipe(r, "n"), b = engine::RenderSoundRecipe(r, "n");
    // Noise is the wave that would show an unseeded random source, so the samples are compared for
    // exact equality.
    EXPECT_EQ(a->data(), b->data());

    testsupport::TempDir dir("wav");
    std::string error;
    ASSERT_TRUE(engine::WriteWavFile(dir / "n.wav", *a, error)) << error;
    const auto back = engine::ReadAudioFile(dir / "n.wav", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name(), "n");
    EXPECT_EQ(back->frequency(), 16000);
    // Has to hold before the loop, which indexes both clips by the same position.
    ASSERT_EQ(back->samples(), a->samples());
    // One step of a 16-bit sample is 1/32768, so the tolerance allows slightly more than one step
    // of rounding.
    for (size_t i = 0; i < a->data().size(); ++i)
        ASSERT_NEAR(back->data()[i], a->data()[i], 1.0f / 32000.0f) << i;
}

TEST(SoundRecipes, ARunWithADataFolderRendersEachRecipeOnceIntoItsCache) {
    testsupport::TempDir data("sound-cache");
    // Only the data folder is moved to the temporary directory; the assets root is passed back
    // unchanged so the shipped recipes are still found.
    engine::Application::SetFolders(data.path(), engine::Assets::root());
    const fs::path cache = fs::path(data.path()) / "sound-cache";
    // The cache folder is made by hand so that an outdated file for the same recipe can be placed
    // in it before the first load.
    fs::create_directories(cache);
    std::ofstream(cache / "coin-0000000000000000.wav") << "a rendering of an older recipe";

    const auto rendered = engine::Assets::Load<AudioClip>("sounds/clips/coin.json");
    ASSERT_TRUE(rendered);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);  // the stale one is gone, the new one stored, no partial file left
    EXPECT_TRUE(files[0].filename().string().starts_with("coin-"));
    EXPECT_EQ(files[0].extension(), ".wav");

    // Later loads read the stored rendering back, exactly (it is stored as floats) ...
    engine::Assets::Clear();
    const auto cached = engine::Assets::Load<AudioClip>("sounds/clips/coin.json");
    ASSERT_TRUE(cached);
    // The first clip is still held by `rendered`, so its address cannot have been reused and a
    // different pointer proves a new object.
    EXPECT_NE(cached.get(), rendered.get());
    EXPECT_EQ(cached->name(), "coin");
    EXPECT_EQ(cached->frequency(), rendered->frequency());
    EXPECT_EQ(cached->data(), rendered->data());
    // ... and do not render: what the cache holds is what loads.
    std::string error;
    // The stored file is overwritten with content the recipe could not produce, 100 equal samples
    // at another rate. If the next load rendered again, the coin sound would come back in place of
    // the marker.
    ASSERT_TRUE(engine::WriteWavFile(
        files[0].string(), AudioClip("marker", std::vector<float>(100, 0.25f), 1, 8000), error, true))
        << error;
    engine::Assets::Clear();
    const auto marker = engine::Assets::Load<AudioClip>("sounds/clips/coin.json");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->data(), std::vector<float>(100, 0.25f));
}

TEST(SoundRecipes, AMissingSoundFileLoadsAsNoneWithAReason) {
    std::string error;
    EXPECT_FALSE(engine::ReadAudioFile("/nonexistent/sound.wav", error));
    // The reason has to name the path, so that a log line is enough to find the file.
    EXPECT_NE(error.find("/nonexistent/sound.wav"), std::string::npos);
}

}  // namespace
