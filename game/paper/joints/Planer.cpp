// Planer: the new local velocity is v_i * max(0, 1 - (drag_i + L_i) * dt) with L_i = lift_i times
// the speed across axis i (the length of the two other components). A factor is clamped at 0 so
// that strong damping stops the motion along an axis but never reverses it.
#include "game/paper/joints/Planer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

PC_REGISTER_COMPONENT(Planer)

void Planer::Reflect(engine::Visitor& v) {
    v.Field("drag", drag);
    v.Field("lift", lift);
    v.Field("rb", rb);
}

engine::Vector3 Planer::GetLiftDrag(const engine::Vector3& _localVelocity, const engine::Vector3& _lift) {
    const engine::Vector3& v = _localVelocity;
    return {std::sqrt(v.y * v.y + v.z * v.z) * _lift.x, std::sqrt(v.z * v.z + v.x * v.x) * _lift.y,
            std::sqrt(v.x * v.x + v.y * v.y) * _lift.z};
}

engine::Vector3 Planer::GetDampingFactors(const engine::Vector3& _localVelocity, const engine::Vector3& _drag,
                                          const engine::Vector3& _lift, float deltaTime) {
    const engine::Vector3 liftDrag = GetLiftDrag(_localVelocity, _lift);
    engine::Vector3 factors;
    for (int i = 0; i < 3; ++i)
        factors[i] = engine::Mathf::Max(0.0f, 1.0f - (_drag[i] + liftDrag[i]) * deltaTime);
    return factors;
}

engine::Rigidbody* Planer::FindRigidbody() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.get();
}

void Planer::FixedUpdate() {
    engine::Rigidbody* body = FindRigidbody();
    if (!body) return;
    const engine::Quaternion rotation = body->rotation();
    const engine::Vector3 localVelocity = engine::Quaternion::Inverse(rotation) * body->velocity();
    const engine::Vector3 factors =
        GetDampingFactors(localVelocity, drag, lift, engine::Time::fixedDeltaTime);
    body->velocity(rotation * engine::Vector3::Scale(localVelocity, factors));
}
