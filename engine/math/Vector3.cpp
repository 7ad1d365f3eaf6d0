/*
 * Text output and the heavier 3D vector operations: interpolation along an arc, stepping, angles,
 * projection, length limiting and damped motion. They keep no state between calls; SmoothDamp's
 * velocity lives with the caller, who passes the same variable back each step.
 */
#include "engine/math/Vector3.h"

#include <ostream>

namespace engine {

namespace {
// Below this product of squared lengths Angle treats a vector as zero.
constexpr float kEpsilonNormalSqrt = 1e-15f;
}  // namespace

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    // A vector this short has no usable direction to turn from or to.
    if (lenA < kEpsilon || lenB < kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lenA;
    const Vector3 dirB = b / lenB;
    const float length = lenA + (lenB - lenA) * t;
    const float cosTheta = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    // For nearly parallel directions the perpendicular computed below would be too short to
    // normalise reliably.
    if (cosTheta > 1.0f - 1e-6f) return LerpUnclamped(dirA, dirB, t).normalized() * length;

    // The unit vector perpendicular to dirA in the plane of the turn.
    Vector3 across = dirB - dirA * cosTheta;
    if (across.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular will do; prefer turning about up.
        across = Cross(up, dirA);
        // The first cross product vanishes when dirA itself points along up or down.
        if (across.sqrMagnitude() < 1e-12f) across = Cross(right, dirA);
    }
    across.Normalize();
    // From (1, 0, 0) to (0, 3, 0) at t = 0.5, theta is 45 degrees and length is 2, giving about
    // (1.41, 1.41, 0).
    const float theta = std::acos(cosTheta) * t;
    return (dirA * std::cos(theta) + across * std::sin(theta)) * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDist = toTarget.sqrMagnitude();
    // A negative delta never snaps to target; it steps away from it.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the side of axis on which the cross product falls matters, so axis need not be unit.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero;
    // Dividing by the squared length allows any length of onNormal: (3, 4, 0) onto (2, 0, 0)
    // scales by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return vector * (maxLength / std::sqrt(sqrMag));
    return vector;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    // With an infinite maxSpeed this test is never true, so change keeps its full length.
    if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
    // After clamping, the spring aims at this nearer point instead of target.
    const Vector3 limitedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    // Must follow temp, which needs the velocity from before this step.
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = limitedTarget + (change + temp) * exp;
    // Never pass the original target: stop on it and drop the velocity.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = zero;
    }
    return output;
}

}  // namespace engine
