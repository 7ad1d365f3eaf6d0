/*
 * Small helpers over groups of bodies and colliders. They average body positions, describe a
 * collider's shape as a box, and switch collisions on or off within a set. The bounds are built
 * from the collider's own center and size values, with no transform applied.
 */
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/geometry/mathlib/MyLib.h"

using engine::Bounds;
using engine::Vector3;

Vector3 MyLib::GetAverageCenter(const std::vector<engine::Rigidbody*>& Objects) {
    Vector3 sum = Vector3::zero;
    int count = 0;
    for (const engine::Rigidbody* body : Objects) {
        if (!body) continue;
        sum += body->position();
        ++count;
    }
    // Each body weighs the same whatever its mass, and null entries are left out of the divisor
    // too. With no body left the answer is the zero vector.
    return count > 0 ? sum / static_cast<float>(count) : Vector3::zero;
}

Bounds MyLib::GetColliderLocalBounds(const engine::Collider* collider) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider))
        return Bounds(box->center(), box->size());
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        const float d = 2.0f * capsule->radius();
        return Bounds(capsule->center(), Vector3{d, capsule->height() + d, d});
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
        const float d = 2.0f * sphere->radius();
        return Bounds(sphere->center(), Vector3{d, d, d});
    }
    if (const auto* meshCollider = dynamic_cast<const engine::MeshCollider*>(collider)) {
        // Without a mesh this falls through to the empty bounds at the end, as do a null collider
        // and other collider types.
        if (const engine::MeshData* mesh = meshCollider->sharedMesh().get()) return mesh->bounds();
    }
    return Bounds(Vector3::zero, Vector3::zero);
}

void MyLib::IgnoreCollision(const std::vector<engine::Collider*>& colliders, bool ignore) {
    // Starting j at i + 1 visits each pair once and skips pairing an entry with itself: 4
    // colliders make 6 calls.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j)
            engine::Physics::IgnoreCollision(colliders[i], colliders[j], ignore);
}
