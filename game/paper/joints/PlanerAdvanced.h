#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// The force-based form of Planer: measures the velocity at an offset point, in a frame turned by
/// `orientation`, and pushes against the damped part of it with a force at that point, so the
/// damping also turns the body.
class PlanerAdvanced : public engine::GameBehaviour {
    PC_COMPONENT(PlanerAdvanced)
public:
    /// Constant damping per axis of the turned frame, per second.
    engine::Vector3 drag;
    /// Speed-dependent damping per axis of the turned frame (see Planer::GetLiftDrag).
    engine::Vector3 lift;
    /// Point where the force acts, local space of this object.
    engine::Vector3 position;
    /// Turn from the local frame to the frame the damping is measured in, Euler angles in degrees.
    engine::Vector3 orientation;
    /// The body pushed; looked up on this object while empty.
    engine::Ref<engine::Rigidbody> rb;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Adds this step's damping force at `position` (nothing without a body).
    void FixedUpdate() override;

    /// The force for a body whose velocity at the force point is `localPointVelocity` (local
    /// axes): the change each damped component of the turned velocity undergoes, still in the
    /// turned frame.
    static engine::Vector3 GetDampingDelta(const engine::Vector3& localPointVelocity,
                                           const engine::Vector3& _orientation, const engine::Vector3& _drag,
                                           const engine::Vector3& _lift, float deltaTime);
};
