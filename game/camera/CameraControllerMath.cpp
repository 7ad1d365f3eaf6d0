// The camera rig's angle, steering and field-of-view functions.
//
// Steering (GetSpeedToOrientation) is a per-axis bang-bang controller: each axis accelerates
// towards its goal, with the acceleration shared out along the unit direction of the remaining
// turn, and brakes once stopping at that acceleration would take longer than arriving at the
// present speed. The test compares |v / a| with |d / v| in plain single-precision floats on
// purpose: at rest (v = 0) the right side is an infinity and the axis accelerates; an axis with
// nothing left to turn (a = 0) has an infinite left side and keeps its speed, which the result
// step then zeroes because any step would pass the goal; 0 / 0 gives NaN and, every comparison
// with NaN being false, no braking.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Width over height of the camera's view, or of the screen without a camera.
float AspectOf(const engine::Camera* camera) {
    if (camera) return camera->aspect();
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

}  // namespace

float CameraController::NormalizeAngle360(float angle) {
    float r = Mathf::DeltaAngle(0.0f, angle);
    if (r < 0.0f) r += 360.0f;
    return r;
}

float CameraController::NormalizeAngle180(float angle) {
    float r = NormalizeAngle360(angle);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

float CameraController::ClampAngle(float angle, float min, float max) {
    const float a = NormalizeAngle360(angle);
    const float lo = NormalizeAngle360(min);
    const float hi = NormalizeAngle360(max);
    bool inside;
    if (lo < hi) {
        inside = lo <= a && a <= hi;
    } else if (hi < lo) {
        inside = a <= hi || a >= lo;
    } else {
        inside = true;
    }
    float r = angle;
    if (!inside) {
        const float toLo = Mathf::Abs(Mathf::DeltaAngle(a, lo));
        const float toHi = Mathf::Abs(Mathf::DeltaAngle(a, hi));
        r = toLo < toHi ? lo : hi;
    }
    return angle < 0.0f ? NormalizeAngle180(r) : r;
}

float CameraController::GetVerticalFOV(float horizontalFOV, const engine::Camera* camera) {
    const float halfTan = Mathf::Tan(horizontalFOV * Mathf::Deg2Rad / 2.0f);
    return 2.0f * Mathf::Atan(halfTan / AspectOf(camera)) * Mathf::Rad2Deg;
}

float CameraController::GetHorizontalFOV(float verticalFOV, const engine::Camera* camera) {
    const float halfTan = Mathf::Tan(verticalFOV * Mathf::Deg2Rad / 2.0f);
    return 2.0f * Mathf::Atan(halfTan * AspectOf(camera)) * Mathf::Rad2Deg;
}

Vector2 CameraController::GetAlignFactor(const Vector2& targetAlignFactor, const Vector2& currentAngle,
                                         const Vector3& speed, const Vector2& angleMin,
                                         const Vector2& angleMax) const {
    const Vector3 localSpeed = transform()->InverseTransformDirection(speed);
    const float rangeX = Mathf::DeltaAngle(angleMin.x, angleMax.x);
    const float midX = (angleMin.x + angleMax.x) / 2.0f;
    const float rangeY = Mathf::DeltaAngle(angleMin.y, angleMax.y);
    const float midY = (angleMin.y + angleMax.y) / 2.0f;

    // How far the angle has gone from the middle towards the limit on the side of the motion,
    // 0 at the middle (or on the other side) to 1 at the limit.
    auto weaken = [](float factor, float divisor, float mid, float angle) {
        const float t = divisor != 0.0f ? Mathf::Clamp01(Mathf::DeltaAngle(mid, angle) / divisor) : 0.0f;
        return factor * (1.0f - t);
    };

    Vector2 result = targetAlignFactor;
    // Moving up on screen pitches up (towards the lower pitch limit).
    if (localSpeed.y > 0.0f) {
        result.x = weaken(targetAlignFactor.x, -rangeX / 2.0f, midX, currentAngle.x);
    } else if (localSpeed.y < 0.0f) {
        result.x = weaken(targetAlignFactor.x, rangeX / 2.0f, midX, currentAngle.x);
    }
    // Moving right on screen yaws right (towards the upper yaw limit).
    if (localSpeed.x < 0.0f) {
        result.y = weaken(targetAlignFactor.y, -rangeY / 2.0f, midY, currentAngle.y);
    } else if (localSpeed.x > 0.0f) {
        result.y = weaken(targetAlignFactor.y, rangeY / 2.0f, midY, currentAngle.y);
    }
    return result;
}

Vector3 CameraController::GetEulerAngleLookAt(const Vector3& current, const Vector3& from, const Vector3& to,
                                              bool freezeRotationX, bool freezeRotationY,
                                              const Vector2& alignFactor) {
    const float dist = (from - to).magnitude();
    const Vector3 dir = Quaternion::Euler(current) * Vector3::forward;
    Vector3 result = current;
    // The aim is taken from a virtual eye moved along the present view by (1 - 1/factor) of the
    // distance: back for a factor below 1, so the turn falls short of `to`; forward above 1, so
    // it goes past.
    auto aimFrom = [&](float factor) {
        const float f = 1.0f - 1.0f / factor;
        return Quaternion::LookRotation(to - (from + f * dist * dir)).eulerAngles();
    };
    if (alignFactor.x > 0.0f && !freezeRotationX) result.x = aimFrom(alignFactor.x).x;
    if (alignFactor.y > 0.0f && !freezeRotationY) result.y = aimFrom(alignFactor.y).y;
    return result;
}

Vector3 CameraController::GetSpeedToOrientation(const Vector3& currentAngle, const Vector3& target,
                                                Vector3& currentSpeed) const {
    const float dt = engine::Time::deltaTime;
    const float acceleration = profile ? profile->AccToOrientation : 0.0f;
    const float speedLimit = profile ? profile->speedToOrientation : 0.0f;

    Vector3 d{Mathf::DeltaAngle(currentAngle.x, target.x), Mathf::DeltaAngle(currentAngle.y, target.y),
              Mathf::DeltaAngle(currentAngle.z, target.z)};
    d *= 0.017453292f;
    const Vector3 n = d.magnitude() > 1e-5f ? d / d.magnitude() : Vector3::zero;

    for (int i = 0; i < 3; ++i) {
        const float v = currentSpeed[i];
        const float a = acceleration * Mathf::Abs(n[i]);
        const float s = d[i] >= 0.0f ? 1.0f : -1.0f;
        const float signV = v >= 0.0f ? 1.0f : -1.0f;
        float k = 1.0f;
        // Stopping takes longer than arriving: brake.
        if (Mathf::Abs(v / a) > Mathf::Abs(d[i] / v) && s == signV) k = -1.0f;
        currentSpeed[i] = v + dt * s * a * k;
    }

    if (currentSpeed.magnitude() > speedLimit) currentSpeed = currentSpeed.normalized() * speedLimit;

    Vector3 result;
    for (int i = 0; i < 3; ++i) {
        const float component = currentSpeed[i];
        // A step that would pass the goal.
        result[i] = Mathf::Abs(component * dt) > Mathf::Abs(d[i]) ? -(d[i] * component) : component;
    }
    return result;
}

float CameraController::GetFOV() const {
    if (!profile) return smoothFOV;
    const CameraProfile& p = *profile;
    const engine::Camera* camera = controlledCamera.get();
    float fov = p.fieldOfView;
    if (p.axis == CameraProfile::FovOrientation::HORIZONTAL) fov = GetVerticalFOV(fov, camera);
    fov = Mathf::Clamp(fov, GetVerticalFOV(p.minHorizontalFOV, camera),
                       GetVerticalFOV(p.maxHorizontalFOV, camera));
    fov = Mathf::Clamp(fov, p.minVerticalFOV, p.maxVerticalFOV);
    const float k = camera && camera->orthographic() ? p.targetsSizeFactor : 0.0f;
    return fov + fov * (maxTargetsPosition - minTargetsPosition).magnitude() * k / 100.0f;
}

Vector3 CameraController::GetPosVibrations(const Vector3& current, float frequency, float amplitude) {
    if (frequency == 0.0f || amplitude == 0.0f) {
        timerFrequencyVibrations = 0.0f;
        return Vector3::zero;
    }
    timerFrequencyVibrations += engine::Time::deltaTime;
    const float period = 1.0f / frequency;
    if (timerFrequencyVibrations > period) {
        timerFrequencyVibrations -= period;
        const float x = engine::Random::Range(-amplitude, amplitude);
        const float y = engine::Random::Range(-amplitude, amplitude);
        const float z = engine::Random::Range(-amplitude, amplitude);
        return {x, y, z};
    }
    return current;
}

void CameraController::GetPossitionsMinMaxOfTarget(Vector3& min, Vector3& max) {
    min = lastKnownPosition;
    max = lastKnownPosition;
    if (targets.empty() && positions.empty()) return;
    bool any = false;
    Vector3 lo, hi;
    auto grow = [&](const Vector3& point) {
        lo = any ? Vector3::Min(lo, point) : point;
        hi = any ? Vector3::Max(hi, point) : point;
        any = true;
    };
    for (const auto& target : targets)
        if (const engine::Transform* t = target.get()) grow(t->position());
    for (const Vector3& point : positions)
        grow(point);
    if (any) {
        min = lo;
        max = hi;
    }
    lastKnownPosition = (min + max) / 2.0f;
}
