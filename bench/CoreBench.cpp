#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

class Spinner : public GameBehaviour {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
    void FixedUpdate() override { angle -= 0.5f; }
};

// One frame (one physics step) over a scene of 1 000 scripted components.
void BM_TickThousandComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("spinner")->AddComponent<Spinner>();
    engine.Tick(0.02f);
    for (auto _ : state)
        engine.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickThousandComponents);

// Creating 1 000 objects with a component each, then destroying them at the frame's end.
void BM_CreateAndDestroyThousandObjects(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> made;
    made.reserve(1000);
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < 1000; ++i) {
            GameObject* go = GameObject::Create("temp");
            go->AddComponent<Spinner>();
            made.push_back(go);
        }
        for (GameObject* go : made)
            Object::Destroy(go);
        engine.Tick(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateAndDestroyThousandObjects);

// Resolving handles to live objects (the cost of every Ref access).
void BM_RefResolve(benchmark::State& state) {
    Engine engine;
    std::vector<Ref<Spinner>> refs;
    for (int i = 0; i < 1000; ++i)
        refs.emplace_back(GameObject::Create("s")->AddComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (const Ref<Spinner>& r : refs)
            if (Spinner* s = r.get()) sum += s->angle;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RefResolve);

// World position of a transform five levels deep after its root moved.
void BM_DeepTransformPosition(benchmark::State& state) {
    Engine engine;
    Transform* root = GameObject::Create("root")->transform();
    Transform* t = root;
    for (int i = 0; i < 5; ++i) {
        Transform* child = GameObject::Create("c")->transform();
        child->SetParent(t, false);
        child->localPosition(Vector3{0, 0, 1});
        t = child;
    }
    float x = 0;
    for (auto _ : state) {
        root->position(Vector3{x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(t->position());
    }
}
BENCHMARK(BM_DeepTransformPosition);

}  // namespace
