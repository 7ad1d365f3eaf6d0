// The bot playing the shipped levels as the program runs it headless (`papercut --headless --bot
// --levels 0-5`): the frame loop at fixed 1/60 s frames as fast as the CPU allows, from the loading
// scene to the win screen of level 5, with the publisher SDK's "complete" script.
//
// BM_BotShippedLevels: wall time of one whole run. Counters: the game time simulated (seconds),
// the game time per wall second (the headless speed, goal 200x real time), the levels won.

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameStartup.h"
#include "game/bot/BotPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void BM_BotShippedLevels(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "papercut_bot_bench";
    double simulated = 0.0, wall = 0.0;
    int won = 0, levels = 0;
    for (auto _ : state) {
        engine::ProcessState::Reset();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::LaunchOptions options;
        options.headless = true;
        options.mute = true;
        options.logLevel = engine::LogLevel::Error;
        options.bot = true;
        options.botFirstLevel = 0;
        options.botLastLevel = 5;
        options.sdkScript = "complete";
        options.seed = 20270101;
        options.dataDir = data.string();
        engine::Application::Configure(options);
        std::string error;
        if (StartSceneIndex(error) < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::PlayerPrefs::Open((data / "prefs.sqlite").string());
        PrepareBotRun();
        engine::Application::ClearQuit();
        engine::Random::InitState(*options.seed);
        engine::InputState::Reset();

        const auto start = std::chrono::steady_clock::now();
        int64_t frames = 0;
        {
            engine::ApplicationLoop loop(options);
            if (!loop.Open()) {
                state.SkipWithError("the headless loop did not open");
                break;
            }
            engine::InputSystem input;
            engine::Engine engine;
            engine.AddSystem(&input, engine::InputSystem::kOrder);
            SetupFirstScene(engine);
            while (loop.Step(engine))
                ++frames;
            loop.Finish();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        simulated += static_cast<double>(frames) / engine::ApplicationLoop::kHeadlessFramesPerSecond;
        levels = static_cast<int>(BotPlayer::lastResults.size());
        won = static_cast<int>(std::count_if(BotPlayer::lastResults.begin(), BotPlayer::lastResults.end(),
                                             [](const BotLevelResult& r) { return r.won; }));
        engine::PlayerPrefs::Close();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["simulatedSeconds"] = runs > 0 ? simulated / runs : 0.0;
    state.counters["gameSecondsPerWallSecond"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["levels"] = levels;
    state.counters["won"] = won;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BotShippedLevels)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
