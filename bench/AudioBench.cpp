/*
 * Times the sound code at two levels. The first two benchmarks build a live engine and feed it
 * silent clips made in memory, so no file reading enters their timed loops; one covers short-lived
 * plays through the manager, the other a steady load of looping sources. The last two need no
 * engine object: they walk the recipe files under the asset root, once rendering each from its
 * JSON and once loading finished clips through the asset store. That root must therefore be set
 * before they run.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/Visitor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "game/feedback/sound/SoundManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The sample count is seconds times 44100, cut to a whole number, for one channel: 2 s gives 88200
// samples.
Asset<AudioClip> SilentClip(const std::string& name, float seconds) {
    return Asset<AudioClip>(
        "bench:" + name, std::make_shared<AudioClip>(
                             name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.0f), 1, 44100));
}

SoundManager* MakeManager() {
    GameObject* root = GameObject::Create("SoundManager");
    // The root stays inactive until audioSourceObject is set, so the manager never becomes active
    // without its template.
    root->SetActive(false);
    GameObject* player = GameObject::Create("SoundPlayer");
    player->AddComponent<AudioSource>()->playOnAwake(false);
    player->transform()->SetParent(root->transform());
    SoundManager* manager = root->AddComponent<SoundManager>();
    manager->audioSourceObject = player;
    root->SetActive(true);
    return manager;
}

// One play's whole life: the manager copies its template, plays a clip one frame long, and the
// frame that follows ends it and destroys the copy. Read against BM_TweenBaselineEmptyTick.
void BM_SoundPlaySoundSpawnPlayDestroy(benchmark::State& state) {
    Engine engine;
    SoundManager* manager = MakeManager();
    // Half a frame is 1/120 s, about 367 samples, so the single tick in each iteration runs past
    // the clip's end.
    const Asset<AudioClip> clip = SilentClip("tick", kFrame * 0.5f);
    engine.Tick(kFrame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->PlaySound(clip, Vector3::zero));
        engine.Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoundPlaySoundSpawnPlayDestroy)->Unit(benchmark::kMicrosecond);

// A frame with 64 sources playing (looping, so none ends) on the game-time back end.
void BM_SoundFrameWith64LiveSources(benchmark::State& state) {
    Engine engine;
    const Asset<AudioClip> clip = SilentClip("bed", 2.0f);
    for (int i = 0; i < 64; ++i) {
        AudioSource* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->playOnAwake(false);
        source->clip(clip);
        source->loop(true);
        // Pitches run from 0.5 to 1.13, so the sources move through the same clip at different
        // speeds.
        source->pitch(0.5f + 0.01f * static_cast<float>(i));
        source->Play();
    }
    engine.Tick(kFrame);
    for (auto _ : state)
        engine.Tick(kFrame);
    // Checked after timing: had a source ended, the figures would describe fewer than 64.
    if (AudioSystem::Of(engine)->playingSources() != 64) state.SkipWithError("sources stopped");
}
BENCHMARK(BM_SoundFrameWith64LiveSources)->Unit(benchmark::kMicrosecond);

// Returns paths relative to the asset root, in whatever order the directory gives. Subfolders are
// not entered, and a missing folder throws.
std::vector<std::string> ShippedRecipes() {
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(Assets::root()) / "sounds/clips"))
        if (e.path().extension() == ".json") out.push_back("sounds/clips/" + e.path().filename().string());
    return out;
}

// Reading and rendering every shipped recipe, as the first launch does (no cache).
void BM_SoundRenderEveryShippedRecipe(benchmark::State& state) {
    const std::vector<std::string> recipes = ShippedRecipes();
    for (auto _ : state) {
        for (const std::string& path : recipes) {
            // A fresh recipe for each file keeps fields of the previous one from carrying over.
            SoundRecipe recipe;
            std::string error;
            // The reader sees the record only as void*, so the cast in the callback must match the
            // type of the object passed after it.
            detail::ReadRecordFile(
                path, "SoundRecipe", [](void* o, Visitor& v) { static_cast<SoundRecipe*>(o)->Reflect(v); },
                &recipe, error);
            benchmark::DoNotOptimize(RenderSoundRecipe(recipe, path));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(recipes.size()));
}
BENCHMARK(BM_SoundRenderEveryShippedRecipe)->Unit(benchmark::kMillisecond);

// Loading every shipped recipe's clip from the data folder's cache, as later launches do.
void BM_SoundLoadEveryShippedRecipeFromTheCache(benchmark::State& state) {
    const std::string data = "/tmp/papercut-bench-sound-cache";
    Application::SetFolders(data, Assets::root());
    std::filesystem::create_directories(data);
    const std::vector<std::string> recipes = ShippedRecipes();
    for (const std::string& path : recipes)
        Assets::Load<AudioClip>(path);  // fills the cache
    for (auto _ : state) {
        // Drops the clips held in memory, so that each pass goes back to the cache folder. This
        // call is part of the measured time.
        Assets::Clear();
        for (const std::string& path : recipes)
            benchmark::DoNotOptimize(Assets::Load<AudioClip>(path));
    }
    Assets::Clear();
    // The data folder setting is cleared before the folder is deleted, so later benchmarks don't
    // point at it.
    Application::SetFolders("", Assets::root());
    std::filesystem::remove_all(data);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(recipes.size()));
}
BENCHMARK(BM_SoundLoadEveryShippedRecipeFromTheCache)->Unit(benchmark::kMillisecond);

}  // namespace
