#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class HingeJoint;
class Rigidbody;
class Visitor;
}  // namespace engine

/// Keeps a section's hinge spring aimed at "straight in line with the connected body": when code
/// has moved, rolled or swapped sections so that the hinge's rest pose no longer matches, it makes
/// the current pose the rest pose and sets the spring's target to the current bend.
class HingeJointOffsetFixer : public engine::GameBehaviour {
    PC_COMPONENT(HingeJointOffsetFixer)
public:
    /// Largest mismatch left alone, degrees.
    float tolerance = 0.1f;
    /// The hinge kept in line; looked up on this object while empty.
    engine::Ref<engine::HingeJoint> joint;
    /// This section's body; looked up on this object while empty.
    engine::Ref<engine::Rigidbody> rb;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Checks the hinge and re-bases it when needed (nothing without a hinge, a body or a
    /// connected body).
    void FixedUpdate() override;

    /// Bend from this section's forward to the connected body's forward about the hinge axis
    /// (world space `axis`; both forwards projected on the plane it turns in), degrees: positive
    /// when axis · (f × g) ≥ 0.
    static float GetBend(const engine::Quaternion& ownRotation, const engine::Quaternion& connectedRotation,
                         const engine::Vector3& axis);
};
