#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class HingeJoint;
class Rigidbody;
class Visitor;
}  // namespace engine

/// A spring-damper on a section's hinge, applied as a force: pulls a section that is bent about
/// its hinge back in line with the section in front and damps its swing.
class MyHingeJointSpring : public engine::GameBehaviour {
    PC_COMPONENT(MyHingeJointSpring)
public:
    /// Force per degree of bend (newtons per degree).
    float spring = 0.0f;
    /// Force per unit of speed across the hinge (newton-seconds per metre).
    float damper = 0.0f;
    /// The body pushed; looked up on this object while empty.
    engine::Ref<engine::Rigidbody> rb;
    /// The hinge whose bend is measured; looked up on this object while empty.
    engine::Ref<engine::HingeJoint> joint;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Adds this step's spring force (nothing without a body, a hinge or a connected body).
    void FixedUpdate() override;

    /// The spring force, world space, for a hinge at world point `hinge` with world axis `axis`:
    /// `bodyPosition` is this section's position, `connectedToHinge` the offset from the
    /// connected body to the hinge (world space) and `velocity` this section's velocity.
    static engine::Vector3 GetForce(const engine::Vector3& hinge, const engine::Vector3& bodyPosition,
                                    const engine::Vector3& connectedToHinge, const engine::Vector3& axis,
                                    const engine::Vector3& velocity, float _spring, float _damper);
};
