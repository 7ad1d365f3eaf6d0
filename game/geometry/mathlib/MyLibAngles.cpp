// Angle helpers. NormalizeAngle360 keeps its three steps on purpose: the wrap can round up to
// exactly 360 (tiny negative inputs), and the >180 / <0 folds turn that 360 into 0 while leaving
// every other value of 0..360 where it is.
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/geometry/mathlib/MyLib.h"

#include <cmath>

using engine::Mathf;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

// Shortest signed difference target - current for single angles.
float DeltaAngleScalar(float current, float target) {
    float d = MyLib::NormalizeAngle360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

float MyLib::NormalizeAngle360(float angle) {
    float r = angle - std::floor(angle / 360.0f) * 360.0f;
    r = Mathf::Clamp(r, 0.0f, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r < 0.0f) r += 360.0f;
    return r;
}

float MyLib::NormalizeAngle180(float angle) {
    float r = NormalizeAngle360(angle);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

Vector3 MyLib::DeltaAngle(const Vector3& current, const Vector3& target) {
    return {DeltaAngleScalar(current.x, target.x), DeltaAngleScalar(current.y, target.y),
            DeltaAngleScalar(current.z, target.z)};
}

float MyLib::ClampAngle(float angle, float min, float max) {
    const float a = NormalizeAngle360(angle);
    const float lo = NormalizeAngle360(min);
    const float hi = NormalizeAngle360(max);
    const bool inside = lo <= hi ? (a >= lo && a <= hi) : (a >= lo || a <= hi);
    float result = angle;
    if (!inside) {
        const float toHi = Mathf::Abs(DeltaAngleScalar(a, hi));
        const float toLo = Mathf::Abs(DeltaAngleScalar(a, lo));
        result = toHi <= toLo ? hi : lo;
    }
    if (angle < 0.0f) result = NormalizeAngle180(result);
    return result;
}

Quaternion MyLib::FromToRotation(const Quaternion& start, const Quaternion& end) {
    return Quaternion::Inverse(start) * end;
}

void MyLib::MyLookAt(Transform* transform, const Vector3& worldPosition) {
    MyLookAt(transform, worldPosition, Vector3::forward);
}

void MyLib::MyLookAt(Transform* transform, const Vector3& worldPosition, const Vector3& lookAxis) {
    // normalized() already reads as zero at a distance of 1e-5 or less.
    const Vector3 dir = (worldPosition - transform->position()).normalized();
    const Vector3 a = transform->TransformDirection(lookAxis);
    // Vector3::Angle is 0 below a length product of 1e-15 and clamps the cosine.
    const float angle = Vector3::Angle(a, dir);
    transform->Rotate(Vector3::Cross(a, dir), angle, Space::World);
}
