// Drawing 200 mesh renderers (lit cubes in a grid, a fifth of them casting blob shadows on a
// ground box, fog on) with the null back end and, when a GL context can be made (SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise), with OpenGL ES. The GL figure includes waiting
// for the GPU (glFinish) so that a software rasteriser's work is counted.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

// Counts the ground as well as the cubes: BuildScene makes kRenderers - 1 = 199 cubes, and both
// benchmarks multiply their iterations by this number to report items.
constexpr int kRenderers = 200;

// Needs a live Engine, so both benchmarks create theirs first. The fog goes into static
// RenderSettings rather than into the scene, which is why each caller resets them at the end.
void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPositionAndRotation({0, 34, -34}, Quaternion::Euler(40, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->rotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    RenderSettings::fog(true);
    RenderSettings::fogColor({0.8f, 0.9f, 1.0f, 1});

    // One mesh serves the ground and all the cubes; only transforms and materials differ between
    // renderers.
    auto cube = std::make_shared<Mesh>(MeshPrimitives::Cube());
    auto ground = GameObject::Create("Ground");
    ground->transform()->SetPositionAndRotation({0, -0.5f, 10}, Quaternion::identity);
    ground->transform()->localScale({40, 1, 40});
    ground->AddComponent<MeshFilter>()->sharedMesh(cube);
    auto groundMaterial = std::make_shared<Material>("builtin:lit");
    ground->AddComponent<MeshRenderer>()->sharedMaterial(groundMaterial);

    std::shared_ptr<Material> materials[4];
    for (int i = 0; i < 4; ++i) {
        materials[i] = std::make_shared<Material>("builtin:lit");
        // Hues 0, 0.25, 0.5 and 0.75, so the four materials differ in colour alone.
        materials[i]->color(Color::HSVToRGB(0.25f * static_cast<float>(i), 0.6f, 0.95f));
    }
    for (int i = 0; i < kRenderers - 1; ++i) {
        GameObject* go = GameObject::Create("Cube");
        // Twenty columns 1.5 apart, rows 2 apart, heights cycling through 0.5, 1.5 and 2.5. Cube
        // 47 is column 7 of row 2: x = 7 * 1.5 - 14 = -3.5, y = 0.5 + 2 = 2.5, z = 4. The last row
        // is one cube short.
        go->transform()->position({static_cast<float>(i % 20) * 1.5f - 14.0f,
                                   0.5f + static_cast<float>(i % 3), static_cast<float>(i / 20) * 2.0f});
        go->AddComponent<MeshFilter>()->sharedMesh(cube);
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial(materials[i % 4]);
        // Indices 0, 5, ... 195 cast, which makes 40 cubes.
        r->castShadows(i % 5 == 0);
    }
}

void BM_Render200Null(benchmark::State& state) {
    Engine engine;
    RenderSystem& render = *RenderSystem::Of(engine);
    render.UseBackend(RenderBackendKind::Null);
    BuildScene();
    // An untimed first frame keeps one-off work out of the measurement.
    render.OnRender(0.0f);
    for (auto _ : state)
        render.OnRender(0.0f);
    state.counters["drawCalls"] = static_cast<double>(render.lastFrame().drawCalls);
    state.counters["shadows"] = static_cast<double>(render.lastFrame().shadows);
    state.SetItemsProcessed(state.iterations() * kRenderers);
    // Static settings outlive the local engine; without this the fog would carry over into the
    // next benchmark.
    RenderSettings::Reset();
}
BENCHMARK(BM_Render200Null);

void BM_Render200GL(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to precede Open,
    // which needs the driver chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    LaunchOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.windowSizeGiven = true;
    // With vsync on, Present could wait for the display and that wait would be timed.
    QualitySettings::vSyncCount(0);
    GameWindow window;
    if (!window.Open(options) || !window.hasGLContext()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    {
        // This scope destroys the engine before window.Close(), while the GL context still exists.
        Engine engine;
        RenderSystem& render = *RenderSystem::Of(engine);
        BuildScene();
        window.BeginFrame();
        render.OnRender(0.0f);
        glFinish();
        for (auto _ : state) {
            window.BeginFrame();
            render.OnRender(0.0f);
            glFinish();
            window.Present();
        }
        // Checked after frames have been drawn, so a run that fell back to another back end
        // reports an error instead of a GL time.
        if (!render.usingGL()) state.SkipWithError("the renderer did not start OpenGL");
        state.counters["drawCalls"] = static_cast<double>(render.lastFrame().drawCalls);
        state.SetItemsProcessed(state.iterations() * kRenderers);
    }
    RenderSettings::Reset();
    window.Close();
}
BENCHMARK(BM_Render200GL)->Unit(benchmark::kMillisecond);

}  // namespace
