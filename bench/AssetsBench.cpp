/*
 * Times two ways of making a tree of 50 objects: cloning a live one, and instantiating a prefab
 * parsed from the JSON of such a tree. Both benchmarks take their tree from the same helper, after
 * setting up an Engine of their own. In each pass the copy is made with the clock running and
 * destroyed with it paused, so copies do not pile up from pass to pass and their removal stays out
 * of the figure.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A typical content component: a few values, references inside the prefab, a vector of them.
class BenchPart : public GameBehaviour {
    PC_COMPONENT(BenchPart)
    float speed = 1;
    int count = 3;
    Vector3 offset{0, 1, 0};
    Color tint = Color::white;
    std::string label = "part";
    Ref<GameObject> next;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> neighbours;

    void Reflect(Visitor& v) {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("label", label);
        v.Field("next", next);
        v.Field("anchor", anchor);
        v.Field("neighbours", neighbours);
    }
};

}  // namespace

PC_REGISTER_COMPONENT(BenchPart)

namespace {

// A root with 7 branches of 7 objects (50 objects), each with a BenchPart wired to its
// neighbours.
GameObject* MakeFiftyObjects() {
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> all{root};
    for (int b = 0; b < 7; ++b) {
        GameObject* parent = root;
        for (int i = 0; i < 7; ++i) {
            GameObject* go = GameObject::Create("Part" + std::to_string(b) + "_" + std::to_string(i));
            go->transform()->SetParent(parent->transform(), false);
            go->transform()->localPosition({0, 0, 1});
            // The root sits at index 0 and object i of branch b at 1 + 7b + i, so "Part2_3" is
            // all[18].
            all.push_back(go);
            // Each object becomes the parent of the next, which makes a branch a chain seven
            // levels deep, not seven siblings.
            parent = go;
        }
    }
    // Wiring waits until all 50 objects exist, because the references point forward in the list.
    // The modulo wraps them back inside the tree: object 49 gets the root as next, all[6] as
    // anchor and all[1] as first neighbour.
    for (size_t i = 0; i < all.size(); ++i) {
        auto* part = all[i]->AddComponent<BenchPart>();
        part->next = all[(i + 1) % all.size()];
        part->anchor = all[(i + 7) % all.size()]->transform();
        part->neighbours = {Ref<GameObject>(all[(i + 2) % all.size()]), Ref<GameObject>(root)};
    }
    return root;
}

void BM_InstantiateLiveFiftyObjects(benchmark::State& state) {
    Engine engine;
    GameObject* original = MakeFiftyObjects();
    original->SetActive(false);  // a template: its copies stay asleep, like pooled spawns
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateLiveFiftyObjects);

void BM_InstantiatePrefabFiftyObjects(benchmark::State& state) {
    Engine engine;
    GameObject* original = MakeFiftyObjects();
    // The prefab is built from JSON text, so the live tree can be destroyed before the timed loop.
    // The tree is not switched off first, unlike in the live benchmark; keep that in mind when
    // comparing the two.
    std::shared_ptr<Prefab> prefab = Prefab::Parse(WriteObjectTree(original).dump(), "bench.json");
    Object::DestroyImmediate(original);
    for (auto _ : state) {
        GameObject* copy = prefab->Instantiate();
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiatePrefabFiftyObjects);

}  // namespace
