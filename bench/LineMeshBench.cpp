#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kPoints = 100;

/// A strip's cross-section, 0.4 wide and 0.02 thick.
const std::vector<Vector2> kStrip = {{-0.2f, -0.01f}, {-0.2f, 0.01f}, {0.2f, 0.01f}, {0.2f, -0.01f}};

/// A wavy line of 100 points, 0.5 apart along +z, moved by `phase`.
Vector3 PointAt(int i, float phase) {
    const float s = static_cast<float>(i);
    return Vector3{0.3f * std::sin(0.2f * s + phase), 0.2f * std::cos(0.15f * s + phase), 0.5f * s};
}

LineMeshRenderer* MakeRibbon() {
    LineMeshRenderer* line = engine::GameObject::Create("Ribbon")->AddComponent<LineMeshRenderer>();
    line->shape = kStrip;
    line->ClearLine();
    for (int i = 0; i < kPoints; ++i) {
        line->Add();
        line->SetPosition(i, PointAt(i, 0));
    }
    line->GameUpdate();
    return line;
}

/// Frames of the wave the moving benchmark plays in a cycle; each frame moves every point.
constexpr int kWaveFrames = 64;

// The strip's case every frame: every point moves, the mesh is rewritten in place and uploaded.
// The wave's positions are worked out before the clock starts, so only the line is timed; the
// cycle is long enough that every point moves from one iteration to the next.
void BM_LineMeshMoveAllPoints(benchmark::State& state) {
    engine::Engine engine;
    LineMeshRenderer* line = MakeRibbon();
    std::vector<Vector3> wave(static_cast<size_t>(kWaveFrames * kPoints));
    for (int frame = 0; frame < kWaveFrames; ++frame)
        for (int i = 0; i < kPoints; ++i)
            wave[static_cast<size_t>(frame * kPoints + i)] =
                PointAt(i, 0.01f * static_cast<float>(frame + 1));
    int frame = 0;
    for (auto _ : state) {
        const Vector3* points = &wave[static_cast<size_t>(frame * kPoints)];
        for (int i = 0; i < kPoints; ++i)
            line->SetPosition(i, points[i]);
        line->GameUpdate();
        benchmark::DoNotOptimize(line->mesh->vertices().data());
        frame = frame + 1 < kWaveFrames ? frame + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LineMeshMoveAllPoints);

// A full regeneration through the queue: all buffers rebuilt and compacted.
void BM_LineMeshRegenerate(benchmark::State& state) {
    engine::Engine engine;
    LineMeshRenderer* line = MakeRibbon();
    for (auto _ : state) {
        line->Regenerate();
        line->GameUpdate();
        benchmark::DoNotOptimize(line->mesh->vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LineMeshRegenerate);

// The immediate full rebuild, curves included.
void BM_LineMeshRefresh(benchmark::State& state) {
    engine::Engine engine;
    LineMeshRenderer* line = MakeRibbon();
    line->twist = engine::AnimationCurve::Linear(0, 0, 1, 1);
    line->twistRange = 90;
    for (auto _ : state) {
        line->Refresh();
        benchmark::DoNotOptimize(line->mesh->vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LineMeshRefresh);

// A frame without requests: only the callback.
void BM_LineMeshIdleFrame(benchmark::State& state) {
    engine::Engine engine;
    LineMeshRenderer* line = MakeRibbon();
    for (auto _ : state)
        line->GameUpdate();
}
BENCHMARK(BM_LineMeshIdleFrame);

}  // namespace
