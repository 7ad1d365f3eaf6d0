#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray query found.
struct RaycastHit {
    /// Impact point, world space.
    Vector3 point;
    /// Surface normal at the impact point, world space, unit length.
    Vector3 normal;
    /// Distance from the ray's origin to the impact point.
    float distance = 0.0f;
    /// The collider hit (valid until the next physics step or destroy).
    Collider* collider = nullptr;
    /// The body of the hit collider, or null.
    Rigidbody* rigidbody = nullptr;
    /// The body's transform when there is one, else the collider's.
    Transform* transform = nullptr;
};

/// World-wide physics settings and queries. The simulation itself runs in PhysicsWorld, which
/// every engine makes with its other systems.
class Physics {
public:
    /// Acceleration applied to every body that uses gravity, world space (m/s²). Read each step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Solver iterations a new Rigidbody starts with; also the world's count for contacts.
    static inline int defaultSolverIterations = 6;
    /// Solver substeps per physics step (the step is Time::fixedDeltaTime); see PhysicsWorld.cpp.
    static inline int substeps = 5;
    /// Share of a locked joint axis's position error corrected per substep (0..1).
    static inline float jointErrorReduction = 0.8f;
    /// Whether every substep looks for new contacts (otherwise only the first of each step does, and
    /// the others refresh the contacts it found).
    static inline bool contactsEverySubstep = false;
    /// Whether hinge joints write their solver rows directly (LeanHingeConstraint) rather than
    /// through the general six-axis constraint. Read when a joint's constraint is created.
    static inline bool leanHinges = true;
    /// Every layer: bit `layer` of the mask is set.
    static constexpr int AllLayers = ~0;
    /// Layers a raycast hits unless told otherwise (all but "Ignore Raycast", layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    /// Makes colliders on layers `layer1` and `layer2` pass through each other (or collide again).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    /// True when collisions between the two layers are ignored.
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Makes two colliders pass through each other (or collide again); forgotten when either is
    /// destroyed.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    /// True when collisions between the two colliders are ignored by IgnoreCollision.
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    /// Casts a ray against every collider on the layers of `layerMask` (triggers included) and
    /// fills `hit` with the nearest hit within `maxDistance`. False when nothing is hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    /// Raycast without the hit details.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);

    /// Pushes every changed transform, collider and joint into the simulation now (the world does it
    /// before each step by itself).
    static void SyncTransforms();

    /// Puts layer rules, ignored pairs, gravity and the solver settings back to their defaults.
    static void ResetSettings();
};

}  // namespace engine
