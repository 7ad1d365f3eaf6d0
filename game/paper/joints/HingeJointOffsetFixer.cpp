// HingeJointOffsetFixer: with β the bend from this section to its connected body about the hinge
// axis (both forwards projected on the plane the hinge turns in), the hinge is
// consistent when β + angle == target (the spring then pulls towards β + angle == 0, i.e. a
// straight chain). When they drift apart by more than `tolerance`, re-setting the connected body
// makes the current pose the rest pose (angle 0), and the target becomes β.
#include "game/paper/joints/HingeJointOffsetFixer.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(HingeJointOffsetFixer)

void HingeJointOffsetFixer::Reflect(engine::Visitor& v) {
    v.Field("tolerance", tolerance);
    v.Field("joint", joint);
    v.Field("rb", rb);
}

float HingeJointOffsetFixer::GetBend(const engine::Quaternion& ownRotation,
                                     const engine::Quaternion& connectedRotation,
                                     const engine::Vector3& axis) {
    // Measured in the plane the hinge turns in: a twist or a skew of the joint off its axis is an
    // error of the joint for the solver to close, not a bend to re-base on (re-basing takes the
    // whole pose as the rest, so it would keep that error for good).
    const engine::Vector3 a = axis.normalized();
    const engine::Vector3 f = engine::Vector3::ProjectOnPlane(ownRotation * engine::Vector3::forward, a);
    const engine::Vector3 g =
        engine::Vector3::ProjectOnPlane(connectedRotation * engine::Vector3::forward, a);
    const float bend = engine::Vector3::Angle(f, g);
    return engine::Vector3::Dot(axis, engine::Vector3::Cross(f, g)) >= 0.0f ? bend : -bend;
}

void HingeJointOffsetFixer::FixedUpdate() {
    if (!joint) joint = GetComponent<engine::HingeJoint>();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    engine::HingeJoint* hinge = joint.get();
    engine::Rigidbody* body = rb.get();
    if (!hinge || !body) return;
    engine::Rigidbody* connected = hinge->connectedBody();
    if (!connected) return;

    const engine::Quaternion rotation = body->rotation();
    const float bend = GetBend(rotation, connected->rotation(), rotation * hinge->axis());
    engine::JointSpring spring = hinge->spring();
    if (engine::Mathf::Abs(bend + hinge->angle() - spring.targetPosition) <= tolerance) return;

    hinge->connectedBody(nullptr);
    hinge->connectedBody(connected);
    spring.targetPosition = bend;
    hinge->spring(spring);
}
