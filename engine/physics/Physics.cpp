/*
 * Holds the process-wide collision filters and passes queries on to the current PhysicsWorld.
 * Filter changes are stored whether or not a world exists; when there is one, it is also told that
 * its existing pairs may be out of date. Without a world, raycasts report no hit and
 * SyncTransforms does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <utility>

namespace engine {

namespace physics_detail {
FilterSettings& Filters() {
    static FilterSettings settings;
    return settings;
}
}  // namespace physics_detail

using physics_detail::Filters;

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& masks = Filters().layerMask;
    // Both directions are written because CollidersMayTouch tests only one. Ignoring layers 3 and
    // 5 clears bit 5 of mask 3 and bit 3 of mask 5.
    if (ignore) {
        masks[layer1] &= ~(1u << layer2);
        masks[layer2] &= ~(1u << layer1);
    } else {
        masks[layer1] |= 1u << layer2;
        masks[layer2] |= 1u << layer1;
    }
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkFiltersDirty();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (Filters().layerMask[layer1] & (1u << layer2)) == 0;
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2 || collider1 == collider2) return;
    int64_t a = collider1->GetInstanceID(), b = collider2->GetInstanceID();
    // Smaller id first, so (7, 3) and (3, 7) are one entry; CollidersMayTouch orders its lookup
    // the same way.
    if (a > b) std::swap(a, b);
    if (ignore)
        Filters().ignoredPairs.insert({a, b});
    else
        Filters().ignoredPairs.erase({a, b});
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->RefreshPairs(collider1);
        w->RefreshPairs(collider2);
    }
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    if (!collider1 || !collider2) return false;
    int64_t a = collider1->GetInstanceID(), b = collider2->GetInstanceID();
    if (a > b) std::swap(a, b);
    return Filters().ignoredPairs.count({a, b}) > 0;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Get();
    // On a miss `hit` keeps its old contents, since the world fills it only after finding a
    // collider.
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->Sync();
        w->SyncPoses();
    }
}

void Physics::ResetSettings() {
    Filters().Reset();
    // These values repeat the initialisers in Physics.h; change both together, or a reset will
    // differ from a fresh start.
    gravity = Vector3{0.0f, -9.81f, 0.0f};
    defaultSolverIterations = 6;
    substeps = 5;
    jointErrorReduction = 0.8f;
    contactsEverySubstep = false;
    leanHinges = true;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkFiltersDirty();
}

// Gravity, solver settings and the layer collision matrix.
PC_PROCESS_STATE_RESET(Engine, "physics settings", [] { Physics::ResetSettings(); });

}  // namespace engine
