#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// Holds the body of its object kinematic for a while after it starts, then gives it back its
/// own kinematic flag and interpolation and removes itself. The wait grows with the object's
/// index among its siblings, so the objects of a row drop one after the other.
class RigidbodyDelay : public engine::GameBehaviour {
    PC_COMPONENT(RigidbodyDelay)
public:
    /// Wait before release, seconds.
    float delay = 2.0f;
    /// Extra wait per sibling index, seconds.
    float siblingIndexMultiplier = 0.0f;
    /// The body held; taken from the object when not set.
    engine::Ref<engine::Rigidbody> rb;
    /// The body's own kinematic flag and interpolation, given back on release.
    bool initIsKinematic = false;
    engine::RigidbodyInterpolation initInterpolation = engine::RigidbodyInterpolation::None;
    /// True once the body's own settings have been taken (a copy of a held object keeps them).
    bool setted = false;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Holds the body and starts the wait (logs and removes itself without a body).
    void Start() override;

    /// Seconds this object waits: delay + siblingIndexMultiplier × its sibling index.
    float ReleaseDelay() const;

private:
    engine::Routine Release(float seconds);
};
