#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, as seen by the collider that receives the event.
struct ContactPoint {
    /// Where the surfaces meet, world space (midway between the two surface points).
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one, world space.
    Vector3 normal;
    /// The receiving side's collider.
    Collider* thisCollider = nullptr;
    /// The collider it touches.
    Collider* otherCollider = nullptr;
    /// Signed distance between the surfaces (negative while they overlap), metres.
    float separation = 0.0f;
};

/// What OnCollisionEnter receives: the other side of a new contact. Pointers are valid for the
/// duration of the callback only.
class Collision {
public:
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// The body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The hit collider's object.
    GameObject* gameObject = nullptr;
    /// The hit body's transform, or the hit collider's transform when it has no body.
    Transform* transform = nullptr;
    /// Contact points of the pair at the step the contact started.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus velocity of this side at the first contact point, just
    /// before the step that brought them together (metres per second).
    Vector3 relativeVelocity;
    /// Total impulse the solver applied to this side to resolve the contact in that step (N·s).
    Vector3 impulse;

    /// Number of contact points.
    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// The contact point at `index` (no bounds check beyond contactCount()).
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
