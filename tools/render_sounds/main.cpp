// render_sounds: writes every sound recipe of the game (assets/sounds/clips/*.json) to a WAV
// file, so that a person can listen to them, and prints each one's length, peak and loudness.
//
//   render_sounds OUTDIR [ASSETS]
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Gathers the recipe files, then loads each as a clip, writes it out and measures its samples in a
// single pass. Bad usage returns 2; an empty recipe folder or any failed clip returns 1.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: render_sounds OUTDIR [ASSETS]\n");
        return 2;
    }
    const fs::path out = argv[1];
    // Must come before root() is read and before the first Load, since both depend on the root.
    if (argc == 3) engine::Assets::SetRoot(argv[2]);
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path clips = fs::path(engine::Assets::root()) / "sounds" / "clips";
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::directory_iterator(clips, ec))
        if (entry.path().extension() == ".json") recipes.push_back(entry.path());
    if (ec || recipes.empty()) {
        std::fprintf(stderr, "render_sounds: no recipes in %s\n", clips.c_str());
        return 1;
    }
    // Directory order is unspecified; sorting keeps the report in the same order between runs.
    std::sort(recipes.begin(), recipes.end());
    int failures = 0;
    for (const fs::path& recipe : recipes) {
        const std::string asset = "sounds/clips/" + recipe.filename().string();
        const engine::Asset<engine::AudioClip> clip = engine::Assets::Load<engine::AudioClip>(asset);
        std::string error;
        const fs::path wav = out / (recipe.stem().string() + ".wav");
        // A clip that did not load short-circuits the test, so it is never dereferenced. A failure
        // is counted and the remaining recipes still run.
        if (!clip || !engine::WriteWavFile(wav.string(), *clip, error)) {
            std::fprintf(stderr, "render_sounds: %s: %s\n", asset.c_str(),
                         clip ? error.c_str() : "does not load");
            ++failures;
            continue;
        }
        float peak = 0.0f;
        double sum = 0.0;
        for (float s : clip->data()) {
            peak = std::max(peak, std::fabs(s));
            sum += static_cast<double>(s) * s;
        }
        // The divisor of at least 1 keeps an empty clip from dividing by zero.
        const double rms = std::sqrt(sum / std::max<size_t>(1, clip->data().size()));
        // The floors keep log10 away from zero: a peak of 0.5 prints as -6.02 dBFS, and silence as
        // -180.
        std::printf("%-28s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", wav.filename().c_str(),
                    clip->length(), 20.0 * std::log10(std::max(1e-9f, peak)),
                    20.0 * std::log10(std::max(1e-9, rms)));
    }
    return failures == 0 ? 0 : 1;
}
