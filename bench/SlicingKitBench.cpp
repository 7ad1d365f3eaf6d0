/*
 * Times the cutting of whole game objects inside a running engine, not just of their meshes. One
 * benchmark calls SlicingKit::Cut directly, the other sends requests through Sliceable::Slice and
 * measures the frame that follows. Both build their balls from one shared sphere mesh with the
 * library's timer paused, tick once before measuring, and afterwards destroy the pieces and tick
 * again, so that an iteration does not inherit the pieces of the one before. The counters come
 * from separate NowMs readings, averaged over the iterations.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/slicing/Sliceable.h"
#include "game/slicing/SlicingKit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Milliseconds with their fraction, from a steady clock that does not jump when the system time is
// set. The starting point is arbitrary, so only differences mean anything.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// A closed UV sphere of radius 0.5 with 2 × segments × (rings − 1) triangles (500 for 25 × 11),
/// one vertex per triangle corner as the slicer writes them.
std::shared_ptr<Mesh> Sphere(int segments, int rings) {
    // Rows of `segments` points from pole to pole, with the pole rows stored in full as well, so
    // that `at` needs no special case for them.
    std::vector<Vector3> grid;
    for (int j = 0; j <= rings; ++j) {
        const float theta = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i < segments; ++i) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            grid.emplace_back(0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta),
                              0.5f * std::sin(theta) * std::sin(phi));
        }
    }
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Adds three new vertices per triangle, so the indices simply count up and 500 triangles give
    // 1500 vertices. The sphere is centred on the origin, so the normalized position is the
    // normal; adding 0.5 brings x and y from -0.5..0.5 into the 0..1 range of the texture.
    auto tri = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        for (const Vector3& p : {a, b, c}) {
            v.push_back(p);
            n.push_back(p.normalized());
            uv.emplace_back(p.x + 0.5f, p.y + 0.5f);
            t.push_back(static_cast<int>(v.size()) - 1);
        }
    };
    // The modulo closes the seam: with 25 segments, column 25 is column 0 again.
    auto at = [&](int j, int i) { return grid[static_cast<size_t>(j * segments + (i % segments))]; };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // The first triangle has its edge on the upper row and the second on the lower one. At
            // a pole that edge shrinks to a point, so the triangle is left out.
            if (j > 0) tri(at(j, i), at(j, i + 1), at(j + 1, i));
            if (j < rings - 1) tri(at(j, i + 1), at(j + 1, i + 1), at(j + 1, i));
        }
    auto mesh = std::make_shared<Mesh>("Sphere500");
    mesh->vertices(std::move(v));
    mesh->normals(std::move(n));
    mesh->uv(std::move(uv));
    mesh->triangles(std::move(t));
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* MakeSliceable(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& body,
                          const std::shared_ptr<Material>& cap, const Vector3& position) {
    GameObject* go = GameObject::Create("Ball");
    go->transform()->position(position);
    go->AddComponent<MeshFilter>()->sharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->sharedMaterial(body);
    go->AddComponent<SphereCollider>();
    // The five-cut benchmark passes no material to Slice, so the cap material is supplied here;
    // the single cut hands its own to SlicingKit::Cut.
    go->AddComponent<Sliceable>()->defaultSliceMaterial = Asset<Material>(std::string(), cap);
    return go;
}

// Either piece may be null, as after a cut that was refused, so both are tested separately.
void DestroyPieces(const SliceResult& r) {
    if (r.positive) Object::DestroyImmediate(r.positive.get());
    if (r.negative) Object::DestroyImmediate(r.negative.get());
}

// One accepted cut of a 500-triangle sliceable on the main thread: the mesh cut, both pieces (copies
// of the object with every component), their bodies and convex colliders (SlicingKit::Cut), then the
// physics step that puts the new bodies and shapes into the simulation. "cut_ms" is the cut alone,
// "cut_and_step_ms" the cut plus that frame, "frame_ms" the same frame without a cut.
void BM_SliceableCutInPlay(benchmark::State& state) {
    Physics::ResetSettings();
    auto engine = std::make_unique<Engine>();
    // Equal to the time passed to Tick, so a frame brings one physics step's worth of time.
    Time::fixedDeltaTime = 1.0f / 60.0f;
    const std::shared_ptr<Mesh> mesh = Sphere(25, 11);
    auto body = std::make_shared<Material>();
    auto cap = std::make_shared<Material>();
    double cutMs = 0, cutStepMs = 0, frameMs = 0;
    int cuts = 0, triangles = static_cast<int>(mesh->triangles().size() / 3);
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* go = MakeSliceable(mesh, body, cap, {0, 0, 0});
        // Takes the new object's first frame out of the measurement; the next tick is the one
        // timed as the frame without a cut.
        engine->Tick(1.0f / 60.0f);
        double start = NowMs();
        engine->Tick(1.0f / 60.0f);
        frameMs += NowMs() - start;
        // Tilted and slightly off centre: the normal has length 1.063 before scaling, so the plane
        // passes about 0.047 from the centre of a ball of radius 0.5, and both pieces are large.
        const Plane plane(Vector3(0.3f, 1.0f, 0.2f).normalized(), Vector3(0, 0.05f, 0));
        state.ResumeTiming();
        start = NowMs();
        SliceResult r = SlicingKit::Cut(go, plane, Asset<Material>(std::string(), cap));
        const double afterCut = NowMs();
        engine->Tick(1.0f / 60.0f);
        const double afterStep = NowMs();
        state.PauseTiming();
        // Both sums share one start: a cut of 2 ms followed by a step of 1 ms adds 2 to cutMs and
        // 3 to cutStepMs.
        cutMs += afterCut - start;
        cutStepMs += afterStep - start;
        if (r.sliced) ++cuts;
        DestroyPieces(r);
        engine->Tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["triangles"] = triangles;
    state.counters["cut_ms"] = cutMs / n;
    state.counters["cut_and_step_ms"] = cutStepMs / n;
    state.counters["frame_ms"] = frameMs / n;
    // Refused cuts still count in the averages above, so the times describe real cuts only while
    // this stays at 1.
    state.counters["sliced_share"] = cuts / n;
}
// With a fixed count the library does not rerun the function to find one.
BENCHMARK(BM_SliceableCutInPlay)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A frame in which five sliceables of 500 triangles are cut: the five requests (as the blade makes
// them) and the frame that carries them out, bodies and colliders included. "frame_ms" is the time
// of that frame.
void BM_FrameWithFiveCuts(benchmark::State& state) {
    Physics::ResetSettings();
    auto engine = std::make_unique<Engine>();
    Time::fixedDeltaTime = 1.0f / 60.0f;
    const std::shared_ptr<Mesh> mesh = Sphere(25, 11);
    auto body = std::make_shared<Material>();
    auto cap = std::make_shared<Material>();
    double frameMs = 0;
    int cuts = 0;
    std::vector<SliceResult> results;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Sliceable*> balls;
        // Centres 3 apart with a diameter of 1 leave gaps of 2 between neighbouring balls.
        for (int i = 0; i < 5; ++i)
            balls.push_back(MakeSliceable(mesh, body, cap, {static_cast<float>(i) * 3.0f, 0, 0})
                                ->GetComponent<Sliceable>());
        engine->Tick(1.0f / 60.0f);
        results.clear();
        state.ResumeTiming();
        const double start = NowMs();
        // A level plane through the centre of each ball. The callbacks add to `results`, which is
        // therefore read only after the tick; the time covers the requests as well as the frame.
        for (Sliceable* s : balls)
            s->Slice(Plane(Vector3::up, s->transform()->position()), 0,
                     [&results](const SliceResult& r) { results.push_back(r); });
        engine->Tick(1.0f / 60.0f);
        frameMs += NowMs() - start;
        state.PauseTiming();
        for (const SliceResult& r : results) {
            if (r.sliced) ++cuts;
            DestroyPieces(r);
        }
        engine->Tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / n;
    // Five when all the requests are accepted: 500 cuts over 100 iterations.
    state.counters["cuts_per_frame"] = cuts / n;
}
BENCHMARK(BM_FrameWithFiveCuts)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
