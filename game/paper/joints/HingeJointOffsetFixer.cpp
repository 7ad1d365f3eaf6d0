// HingeJointOffsetFixer: with β the bend from this section to its connected body, the hinge is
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
    const engine::Vector3 f = ownRotation * engine::Vector3::forward;
    const engine::Vector3 g = connectedRotation * engine::Vector3::forward;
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
