#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// Paper aerodynamics of one section: each physics step damps the body's velocity per local axis,
/// each axis the more the faster the body moves along the other two, so a sheet moving along its
/// length glides instead of dropping.
class Planer : public engine::GameBehaviour {
    PC_COMPONENT(Planer)
public:
    /// Constant damping per local axis, per second.
    engine::Vector3 drag;
    /// Speed-dependent damping per local axis, per second and per unit of speed across that axis.
    engine::Vector3 lift;
    /// The body damped; looked up on this object while empty.
    engine::Ref<engine::Rigidbody> rb;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Damps the body's velocity for this step (nothing without a body).
    void FixedUpdate() override;

    /// Speed-dependent damping per axis: each component of `_lift` times the speed along the
    /// two other axes of `_localVelocity`.
    static engine::Vector3 GetLiftDrag(const engine::Vector3& _localVelocity, const engine::Vector3& _lift);
    /// Share of the local velocity kept per axis after a step of `deltaTime` seconds: 1 minus the
    /// damping times the step, never below 0.
    static engine::Vector3 GetDampingFactors(const engine::Vector3& _localVelocity,
                                             const engine::Vector3& _drag, const engine::Vector3& _lift,
                                             float deltaTime);
    /// The body on this object: `rb`, filled from the object when empty; null when there is none.
    engine::Rigidbody* FindRigidbody();
};
