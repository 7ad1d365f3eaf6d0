/*
 * Holds a group of rigidbodies still by switching off their gravity and mutual collisions in
 * Start, then gives both back on the first onSliceTry from a listed sliceable. The serialised
 * `sliced` flag makes that release happen once, and references that no longer resolve are skipped
 * throughout.
 */
#include "game/slicing/TowerSliceable.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(TowerSliceable)

void TowerSliceable::Reflect(engine::Visitor& v) {
    v.Field("sliceables", sliceables);
    v.Field("rigidbodies", rigidbodies);
    v.Field("colliders", colliders);
    v.Field("sliced", sliced);
}

std::vector<engine::Collider*> TowerSliceable::LiveColliders() const {
    std::vector<engine::Collider*> out;
    for (const auto& ref : colliders)
        if (engine::Collider* c = ref.get()) out.push_back(c);
    return out;
}

void TowerSliceable::Start() {
    for (const auto& ref : sliceables)
        if (Sliceable* s = ref.get()) s->onSliceTry.Add(this, &TowerSliceable::OnSliced);
    // A tower loaded as already sliced is left to ordinary physics; its subscriptions stay, but
    // OnSliced then returns at once.
    if (sliced) return;
    for (const auto& ref : rigidbodies)
        if (engine::Rigidbody* rb = ref.get()) rb->useGravity(false);
    MyLib::IgnoreCollision(LiveColliders(), true);
}

void TowerSliceable::OnDestroy() {
    for (const auto& ref : sliceables)
        if (Sliceable* s = ref.get()) s->onSliceTry.RemoveAll(this);
}

void TowerSliceable::OnSliced() {
    if (sliced) return;
    for (const auto& ref : rigidbodies)
        if (engine::Rigidbody* rb = ref.get()) rb->useGravity(true);
    MyLib::IgnoreCollision(LiveColliders(), false);
    sliced = true;
}
