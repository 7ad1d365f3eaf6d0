#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <memory>

class btCollisionShape;

namespace engine {

class Visitor;
class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
}

/// Base of every collider: a shape on its object. Solid colliders under a Rigidbody (on its object or
/// on child objects down to the next body) are part of that body; the others are static. A trigger
/// reports OnTriggerEnter/OnTriggerExit instead of pushing back.
///
/// Switching a collider off, or its object inactive, takes it out of the simulation without an
/// OnTriggerExit (the same as destroying it).
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger detects overlaps and never pushes.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);
    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the collider as the simulation sees it.
    Bounds bounds() const;

    /// Serialised fields: isTrigger (enabled is the Behaviour's).
    void Reflect(Visitor& v);

    /// Joins the simulation.
    void OnEnable() override;
    /// Leaves the simulation and every pair it was part of, without OnTriggerExit.
    void OnDisable() override;

    /// Simulation state owned by the world (internal).
    physics_detail::ColliderState* state() const { return state_.get(); }

    /// Builds the collision shape for a world scale (internal; the world owns the result). Returns
    /// null when the collider cannot make a shape (and logs why, once).
    virtual btCollisionShape* CreateShape(const Vector3& lossyScale) const = 0;
    /// Centre of the shape in the collider's local space (before scale).
    virtual Vector3 shapeCenter() const = 0;
    /// Volume for a world scale, used to share the body's mass among its colliders (m³).
    virtual float Volume(const Vector3& lossyScale) const = 0;

protected:
    Collider();
    /// Call when a shape parameter changed: the shape is rebuilt before the next step.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace engine
