// Feeds arbitrary bytes to the prefab and scene loader inside a running engine, then exercises
// what came out: writing it back, reading that again, copying it, invoking its hooks and
// running a frame. The asset folder is the asset tests' fixtures, so nested prefabs, materials
// and records referenced by the input can resolve. Nothing may crash, hang or leak.

#include "TestComponents.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonWriter.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace engine;
using namespace assets_test;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetStderr(false);
    Assets::SetRoot(DataDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the same state: no remembered log lines, no cached assets.
    Debug::ResetOnce();
    Assets::Clear();
    Engine engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto prefab = Prefab::Parse(text, "prefabs/fuzz.json");
    if (!prefab) return 0;
    GameObject* root = prefab->Instantiate();
    if (!root) return 0;
    for (AllKinds* k : root->GetComponentsInChildren<AllKinds>(true))
        k->onHit.Invoke();
    for (Switch* s : root->GetComponentsInChildren<Switch>(true))
        s->onPress.Invoke();
    Instantiate(root);
    if (auto again = Prefab::Parse(WriteObjectTree(root).dump(), "prefabs/written.json"))
        again->Instantiate();
    engine.Tick(1.0f / 60);
    return 0;
}
