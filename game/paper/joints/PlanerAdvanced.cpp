// PlanerAdvanced: the velocity at the force point is read in the local frame, turned by
// `orientation`, damped like Planer's, and the change Δ is read back from local to world space
// without undoing the turn. Δ is applied as a continuous force, so the push scales with the step
// and the body's mass instead of setting the velocity outright.
#include "game/paper/joints/PlanerAdvanced.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/paper/joints/Planer.h"

PC_REGISTER_COMPONENT(PlanerAdvanced)

void PlanerAdvanced::Reflect(engine::Visitor& v) {
    v.Field("drag", drag);
    v.Field("lift", lift);
    v.Field("position", position);
    v.Field("orientation", orientation);
    v.Field("rb", rb);
}

engine::Vector3 PlanerAdvanced::GetDampingDelta(const engine::Vector3& localPointVelocity,
                                                const engine::Vector3& _orientation,
                                                const engine::Vector3& _drag, const engine::Vector3& _lift,
                                                float deltaTime) {
    const engine::Vector3 turned = engine::Quaternion::Euler(_orientation) * localPointVelocity;
    const engine::Vector3 factors = Planer::GetDampingFactors(turned, _drag, _lift, deltaTime);
    return engine::Vector3::Scale(turned, factors) - turned;
}

void PlanerAdvanced::FixedUpdate() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    const engine::Quaternion rotation = body->rotation();
    const engine::Vector3 scaledPoint = engine::Vector3::Scale(transform()->lossyScale(), position);
    const engine::Vector3 point = body->position() + rotation * scaledPoint;
    const engine::Vector3 localVelocity =
        engine::Quaternion::Inverse(rotation) * body->GetPointVelocity(point);
    const engine::Vector3 delta =
        GetDampingDelta(localVelocity, orientation, drag, lift, engine::Time::fixedDeltaTime);
    body->AddForceAtPosition(rotation * delta, point, engine::ForceMode::Force);
}
