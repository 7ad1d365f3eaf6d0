// One frame of the flight sandbox as the game runs it: the scene the program opens with
// --scene sandbox (30 sections on the autopilot over the streamed level, camera rig, fog,
// trails, blob shadows), in a 540x960 window on SDL's offscreen driver unless SDL_VIDEODRIVER
// says otherwise. Each iteration is a whole frame: the engine's tick (physics, game code, line
// mesh, camera, draw submission) and waiting for the GPU (glFinish), so that a software
// rasteriser's work is counted. The draw calls and triangles of the last frame are printed.

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/GameStartup.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace {

void BM_SandboxFrameGL(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::LaunchOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.windowSizeGiven = true;
    options.vsync = false;
    options.scene = "sandbox";
    engine::Application::Configure(options);
    engine::QualitySettings::vSyncCount(0);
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
        engine::RenderSystem* render = engine::RenderSystem::current();
        // Two seconds in: the strip is up and the level has streamed in front of it.
        for (int i = 0; i < 120; ++i) {
            window.BeginFrame();
            engine.Tick(1.0f / 60.0f);
            window.Present();
        }
        double renderMs = 0;
        for (auto _ : state) {
            window.BeginFrame();
            engine.Tick(1.0f / 60.0f);
            glFinish();
            renderMs += engine.lastTimings().render;
            window.Present();
        }
        if (!render || !render->usingGL()) {
            state.SkipWithError("the renderer did not start OpenGL");
        } else {
            state.counters["drawCalls"] = static_cast<double>(render->lastFrame().drawCalls);
            state.counters["triangles"] = static_cast<double>(render->lastFrame().triangles);
            state.counters["renderPhaseMs"] = renderMs / static_cast<double>(state.iterations());
        }
    }
    engine::RenderSettings::Reset();
    engine::Application::Reset();
    window.Close();
}
BENCHMARK(BM_SandboxFrameGL)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
