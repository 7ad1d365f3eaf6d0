// The game as a player starts it, in a 540x960 window on SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise.
//
// BM_StartToLoadingFrame: wall time from the program's start (window, engine, types, first scene)
// to the first presented frame of the loading scene.
// BM_LoadingToStartScreen: wall time from the switch to the game scene to its first presented
// frame with the level in place and the start screen up; the loading scene's one-second minimum
// and the publisher SDK's simulated initialisation are not in it. The sum of the two is the time a
// player waits for the start screen beyond those deliberate waits.
// BM_GameSceneFrame: one whole frame of a level with the interface: the strip is fed out and
// launched by holding, then flown by a finger that holds and lets go in turn. Each iteration is a
// frame (engine tick and glFinish); the counters give the main thread's CPU time per frame, its
// mean and its 99th percentile.

#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/QualitySettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/GameStartup.h"
#include "game/common/Menu.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paths/GamePath.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

engine::LaunchOptions WindowOptions() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::LaunchOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.windowSizeGiven = true;
    options.vsync = false;
    return options;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// One frame as the program's loop runs it.
void Frame(engine::GameWindow& window, engine::Engine& engine) {
    window.BeginFrame();
    engine.Tick(kFrame);
    glFinish();
    window.Present();
}

/// The level is in the main path and the menu shows the start screen.
bool StartScreenUp() {
    LevelManager* levels = LevelManager::instance.get();
    GamePath* path = levels ? levels->mainPath() : nullptr;
    MenuManager* menu = MenuManager::instance.get();
    return path && !path->path.empty() && levels->isLevelLoaded() && menu && menu->isInit &&
           menu->currentMenu() == Menu::Start;
}

void Finish(engine::GameWindow& window) {
    engine::PlayerPrefs::Close();
    engine::RenderSettings::Reset();
    engine::Application::Reset();
    window.Close();
}

void BM_StartToLoadingFrame(benchmark::State& state) {
    engine::LaunchOptions options = WindowOptions();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine::Application::Configure(options);
        engine::GameWindow window;
        if (!window.Open(options) || !window.hasGLContext()) {
            state.SkipWithError("no OpenGL context can be made here");
            return;
        }
        {
            engine::InputSystem input;
            engine::Engine engine;
            engine.AddSystem(&input, engine::InputSystem::kOrder);
            SetupFirstScene(engine);
            Frame(window, engine);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        Finish(window);
    }
}
BENCHMARK(BM_StartToLoadingFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LoadingToStartScreen(benchmark::State& state) {
    engine::LaunchOptions options = WindowOptions();
    engine::Application::Configure(options);
    engine::GameWindow window;
    if (!window.Open(options) || !window.hasGLContext()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    int frames = 0;
    {
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(&input, engine::InputSystem::kOrder);
        SetupFirstScene(engine);
        Frame(window, engine);
        const int game = engine::SceneManager::GetBuildIndexByName("game");
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            engine::SceneManager::LoadScene(game);
            frames = 0;
            do {
                Frame(window, engine);
                ++frames;
            } while (!StartScreenUp() && frames < 600);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            if (!StartScreenUp()) {
                state.SkipWithError("the game scene never showed its start screen");
                break;
            }
        }
    }
    state.counters["frames"] = frames;
    Finish(window);
}
BENCHMARK(BM_LoadingToStartScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_GameSceneFrame(benchmark::State& state) {
    engine::LaunchOptions options = WindowOptions();
    options.scene = "game";
    engine::Application::Configure(options);
    engine::QualitySettings::vSyncCount(0);
    engine::GameWindow window;
    if (!window.Open(options) || !window.hasGLContext()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    std::vector<double> cpu;
    {
        engine::InputSystem input;
        engine::Engine engine;
        engine.AddSystem(&input, engine::InputSystem::kOrder);
        SetupFirstScene(engine);
        // Hold through the start screen until the strip is out and flying, then a second of flight.
        engine::InputState::FeedMouseButton(0, true);
        for (int i = 0; i < 240; ++i)
            Frame(window, engine);
        engine::InputState::FeedMouseButton(0, false);
        for (int i = 0; i < 60; ++i)
            Frame(window, engine);
        int frame = 0;
        for (auto _ : state) {
            // Hold for half a second, let go for half a second.
            if (frame % 30 == 0) engine::InputState::FeedMouseButton(0, (frame / 30) % 2 == 0);
            ++frame;
            const double before = ThreadCpuMs();
            Frame(window, engine);
            cpu.push_back(ThreadCpuMs() - before);
        }
        MenuManager* menu = MenuManager::instance.get();
        state.counters["inGame"] = menu && menu->currentMenu() == Menu::Game ? 1 : 0;
        if (engine::RenderSystem* render = engine::RenderSystem::current())
            state.counters["drawCalls"] = static_cast<double>(render->lastFrame().drawCalls);
    }
    if (!cpu.empty()) {
        double sum = 0;
        for (double v : cpu)
            sum += v;
        std::sort(cpu.begin(), cpu.end());
        const size_t rank =
            std::min(cpu.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(cpu.size())));
        state.counters["cpuMeanMs"] = sum / static_cast<double>(cpu.size());
        state.counters["cpuP99Ms"] = cpu[rank];
    }
    Finish(window);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
