// MyHingeJointSpring: u is the direction from the hinge to this section, w the direction from
// the connected body to the hinge; they agree when the chain is straight. The bend θ (degrees) is
// the angle from u to w, signed about the hinge axis a, and the force acts along t = a × u, the
// direction this section moves in when it turns about the hinge. The damping term opposes the
// velocity's component along t.
#include "game/paper/joints/MyHingeJointSpring.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(MyHingeJointSpring)

void MyHingeJointSpring::Reflect(engine::Visitor& v) {
    v.Field("spring", spring);
    v.Field("damper", damper);
    v.Field("rb", rb);
    v.Field("joint", joint);
}

engine::Vector3 MyHingeJointSpring::GetForce(const engine::Vector3& hinge,
                                             const engine::Vector3& bodyPosition,
                                             const engine::Vector3& connectedToHinge,
                                             const engine::Vector3& axis, const engine::Vector3& velocity,
                                             float _spring, float _damper) {
    using engine::Vector3;
    const Vector3 u = (bodyPosition - hinge).normalized();
    const Vector3 w = connectedToHinge.normalized();
    const Vector3 t = Vector3::Cross(axis, u).normalized();

    const float bend = Vector3::Angle(u, w);
    const float sign = Vector3::Dot(axis, Vector3::Cross(u, w)) >= 0.0f ? 1.0f : -1.0f;

    const float along = Vector3::Project(velocity, t).magnitude();
    // Angle reads 0 when it cannot be measured, which counts as moving with t.
    const bool withT = Vector3::Angle(velocity, t) <= 90.0f;
    const float damping = withT ? -along * _damper : along * _damper;

    return t * (sign * bend * _spring + damping);
}

void MyHingeJointSpring::FixedUpdate() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!joint) joint = GetComponent<engine::HingeJoint>();
    engine::Rigidbody* body = rb.get();
    engine::HingeJoint* hinge = joint.get();
    if (!body || !hinge) return;
    engine::Rigidbody* connected = hinge->connectedBody();
    if (!connected) return;

    const engine::Vector3 connectedToHinge = connected->rotation() * hinge->connectedAnchor();
    const engine::Vector3 hingePoint = connected->position() + connectedToHinge;
    const engine::Vector3 axis = body->rotation() * hinge->axis();
    body->AddForce(
        GetForce(hingePoint, body->position(), connectedToHinge, axis, body->velocity(), spring, damper),
        engine::ForceMode::Force);
}
