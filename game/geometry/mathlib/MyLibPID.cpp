// Rotation PID: the error is the world-space rotation still to go, delta = target · inverse(current),
// taken the short way round (w ≥ 0) and written as a rotation vector in radians (unit axis times
// angle). The integral accumulates error × fixed step; the output kp·e + ki·∫e − kd·ω is handed to
// the body as an angular acceleration, so the gains do not depend on the body's mass or inertia.
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/geometry/mathlib/MyLib.h"

void MyLib::DoRotationPID(const engine::Quaternion& targetRotation, engine::Rigidbody* rigidbody,
                          engine::Vector3& integral, float kp, float ki, float kd) {
    if (!rigidbody) return;
    const engine::Quaternion current = rigidbody->rotation();
    engine::Quaternion delta = targetRotation * engine::Quaternion::Inverse(current);
    if (delta.w < 0.0f) delta = engine::Quaternion{-delta.x, -delta.y, -delta.z, -delta.w};

    float angleDegrees = 0.0f;
    engine::Vector3 axis;
    delta.ToAngleAxis(angleDegrees, axis);
    axis = axis.magnitude() > 1e-5f ? axis.normalized() : engine::Vector3::zero;

    const engine::Vector3 error = axis * (0.017453292f * angleDegrees);
    integral += error * engine::Time::fixedDeltaTime;
    const engine::Vector3 torque = error * kp + integral * ki - rigidbody->angularVelocity() * kd;
    rigidbody->AddTorque(torque, engine::ForceMode::Acceleration);
}

void MyLib::DoRotationPID(const engine::Vector3& targetEulerAngles, engine::Rigidbody* rigidbody,
                          engine::Vector3& integral, float kp, float ki, float kd) {
    DoRotationPID(engine::Quaternion::Euler(targetEulerAngles), rigidbody, integral, kp, ki, kd);
}
