// The camera rig's state machine: wake, tracking, tuning and the per-frame update.
//
// The update is a fixed pipeline of twenty steps whose order matters: the tracked-set change is
// detected before the centre is read so that a switch of target never reads as speed; the look
// point is built from the smoothed centre plus the smoothed lead; the orientation is aimed from
// the camera's position without its offsets and shake (so those never feed back into the aim),
// clamped, then steered; the distance and the position offset follow the steered look direction;
// the shake comes last, and the pose is written once at the end.
#include "game/camera/CameraController.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

PC_REGISTER_COMPONENT(CameraController)

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Both none, or the same length and the same object at every place.
bool SameTargets(const std::optional<std::vector<Ref<Transform>>>& previous,
                 const std::vector<Ref<Transform>>& current) {
    if (!previous) return false;
    if (previous->size() != current.size()) return false;
    for (size_t i = 0; i < current.size(); ++i)
        if (!((*previous)[i] == current[i])) return false;
    return true;
}

/// Both none, or the same length and every point within 1e-5 of its counterpart.
bool SamePositions(const std::optional<std::vector<Vector3>>& previous, const std::vector<Vector3>& current) {
    if (!previous) return false;
    if (previous->size() != current.size()) return false;
    for (size_t i = 0; i < current.size(); ++i)
        if (((*previous)[i] - current[i]).sqrMagnitude() >= 1e-10f) return false;
    return true;
}

}  // namespace

void CameraController::Reflect(engine::Visitor& v) {
    v.Field("profile", profile);
    v.Field("targets", targets);
    v.Field("positions", positions);
}

void CameraController::Awake() {
    main = this;
    firstProfile = profile;
    controlledCamera = GetComponent<engine::Camera>();
    initPosition = transform()->localPosition();
    initEulerAngle = transform()->localEulerAngles();
    Reset();
}

void CameraController::Reset() {
    if (firstProfile) profile = firstProfile;
    Transform* t = transform();
    t->localPosition(initPosition);
    t->localEulerAngles(initEulerAngle);
    if (profile) {
        const Quaternion rotation = t->rotation();
        lastKnownPosition = t->localPosition() + t->forward() * profile->depth - profile->positionOffset -
                            rotation * profile->selfPositionOffset;
        smoothPosOffset = profile->positionOffset + rotation * profile->selfPositionOffset;
    }
    smoothPosTargets = lastKnownPosition;
    posTargets = lastKnownPosition;
    posTargetsPrevious = lastKnownPosition;
    velocitySmoothPosTargets = Vector3::zero;
    eulerAngleLookAt = t->eulerAngles();
    lookPoint = lastKnownPosition;
    lookPointPrevious = lastKnownPosition;
    if (profile) smoothDepth = profile->depth;
    if (engine::Camera* camera = controlledCamera.get())
        smoothFOV = camera->orthographic() ? camera->orthographicSize() : camera->fieldOfView();
}

// --- Tracking ---

void CameraController::Track(const std::vector<Ref<Transform>>& newTargets, float smoothTime) {
    Track(newTargets);
    if (profile) profile->smoothTimeTarget = smoothTime;
}

void CameraController::Track(const std::vector<Ref<Transform>>& newTargets) {
    targets = newTargets;
    positions.clear();
}

void CameraController::Track(Transform* target, float smoothTime) {
    Track(std::vector<Ref<Transform>>{Ref<Transform>(target)}, smoothTime);
}

void CameraController::Track(Transform* target) {
    Track(std::vector<Ref<Transform>>{Ref<Transform>(target)});
}

void CameraController::Track(const std::vector<Vector3>& newPositions, float smoothTime) {
    Track(newPositions);
    if (profile) profile->smoothTimeTarget = smoothTime;
}

void CameraController::Track(const std::vector<Vector3>& newPositions) {
    positions = newPositions;
    targets.clear();
}

void CameraController::Track(const Vector3& position, float smoothTime) {
    Track(std::vector<Vector3>{position}, smoothTime);
}

void CameraController::Track(const Vector3& position) {
    Track(std::vector<Vector3>{position});
}

void CameraController::ResetTargets() {
    targets.clear();
    positions.clear();
}

// --- Profile and tuning ---

void CameraController::LoadProfile(const engine::Asset<CameraProfile>& newProfile) {
    profile = newProfile;
}

void CameraController::ResetProfile() {
    if (firstProfile) profile = firstProfile;
}

void CameraController::SetDepth(float depth, float smoothTime) {
    if (!profile) return;
    profile->depth = depth;
    profile->smoothTimeDepth = smoothTime;
}

void CameraController::SetDepth(float depth) {
    if (profile) profile->depth = depth;
}

void CameraController::AutoRotate(bool onY, bool onX, const Vector2& alignFactor) {
    if (!profile) return;
    profile->autoRotationY = onY;
    profile->autoRotationX = onX;
    profile->alignFactor = alignFactor;
}

void CameraController::AutoRotate(bool onY, bool onX) {
    AutoRotate(onY, onX, Vector2{1.0f, 1.0f});
}

void CameraController::SetCameraOrientation(const Vector3& angle, float speed) {
    if (!profile) return;
    profile->targetOrientation = angle;
    profile->speedToOrientation = speed;
}

void CameraController::SetCameraOrientation(const Vector3& angle) {
    if (profile) profile->targetOrientation = angle;
}

void CameraController::SetCameraDirection(const Vector3& direction, float speed) {
    if (!profile) return;
    SetCameraDirection(direction);
    profile->speedToOrientation = speed;
}

void CameraController::SetCameraDirection(const Vector3& direction) {
    if (!profile) return;
    const Transform* parent = transform()->parent();
    const Vector3 up = parent ? parent->up() : Vector3::up;
    profile->targetOrientation = Quaternion::LookRotation(direction, up).eulerAngles();
}

void CameraController::ReleaseCameraOrientation() {
    if (profile) profile->speedToOrientation = 0.0f;
}

// --- Effects ---

void CameraController::Shake(float duration, float amplitude, float frequence, float smoothTime) {
    timerVibrations = duration;
    amplitudeVibrations = amplitude;
    frequenceVibrations = frequence;
    smoothTimeVibrations = smoothTime;
}

// --- Per-frame update ---

void CameraController::LatePhase() {
    // 1. Without a profile the camera stays where it is.
    if (!profile) return;
    const CameraProfile& p = *profile;
    const float dt = engine::Time::deltaTime;
    Transform* t = transform();

    // 2. Has the tracked set changed since the last frame?
    bool changed = false;
    if (!SameTargets(previousTargets, targets)) {
        previousTargets = targets;
        changed = true;
    }
    if (!SamePositions(previousPositions, positions)) {
        previousPositions = positions;
        changed = true;
    }

    // 3. Bounding box of the tracked set.
    GetPossitionsMinMaxOfTarget(minTargetsPosition, maxTargetsPosition);

    // 4. Its centre; a new set starts without speed.
    posTargetsPrevious = posTargets;
    posTargets = (minTargetsPosition + maxTargetsPosition) / 2.0f;
    if (changed) posTargetsPrevious = posTargets;

    // 5. Smoothed centre.
    smoothPosTargets =
        Vector3::SmoothDamp(smoothPosTargets, posTargets, velocitySmoothPosTargets, p.smoothTimeTarget, dt);

    // 6. Lead from the centre's speed.
    const Vector3 targetSpeed = dt > 0.0f ? (posTargets - posTargetsPrevious) / dt : Vector3::zero;
    posPredictMove = Vector3::Scale(targetSpeed, p.predictFactor);
    smoothPosPredictMove = Vector3::SmoothDamp(smoothPosPredictMove, posPredictMove,
                                               velocitySmoothPosPredictMove, p.smoothTimePredict, dt);

    // 7. Look point and its speed.
    lookPointPrevious = lookPoint;
    lookPoint = smoothPosTargets + smoothPosPredictMove;
    const Vector3 lookPointSpeed = dt > 0.0f ? (lookPoint - lookPointPrevious) / dt : Vector3::zero;

    // 8. Angle limits around the preferred orientation.
    const Vector2 angleMin{p.targetOrientation.x + p.minAngleX, p.targetOrientation.y + p.minAngleY};
    const Vector2 angleMax{p.targetOrientation.x + p.maxAngleX, p.targetOrientation.y + p.maxAngleY};
    const float rollMin = p.targetOrientation.z + p.minAngleZ;
    const float rollMax = p.targetOrientation.z + p.maxAngleZ;

    // 9. Strength of the turning towards the look point.
    const Vector2 alignFactor = GetAlignFactor(p.alignFactor, Vector2{eulerAngleLookAt.x, eulerAngleLookAt.y},
                                               lookPointSpeed, angleMin, angleMax);

    // 10. Aim from the camera's position without its offset and shake.
    const Vector3 from = t->localPosition() - smoothPosOffset - smoothPosVibration;
    eulerAngleLookAt = GetEulerAngleLookAt(eulerAngleLookAt, from, lookPoint, !p.autoRotationX,
                                           !p.autoRotationY, alignFactor);

    // 11. Clamp into the limits.
    const Vector3 clamped{ClampAngle(eulerAngleLookAt.x, angleMin.x, angleMax.x),
                          ClampAngle(eulerAngleLookAt.y, angleMin.y, angleMax.y),
                          ClampAngle(eulerAngleLookAt.z, rollMin, rollMax)};

    // 12-13. Steer towards the preferred orientation while inside on some axis, else back
    // towards the limits.
    const bool insideOnSomeAxis = Mathf::Abs(eulerAngleLookAt.x - clamped.x) < 0.01f ||
                                  Mathf::Abs(eulerAngleLookAt.y - clamped.y) < 0.01f ||
                                  Mathf::Abs(eulerAngleLookAt.z - clamped.z) < 0.01f;
    bool steer = true;
    Vector3 goal = clamped;
    if (insideOnSomeAxis) {
        steer = p.align;
        goal = p.targetOrientation;
    } else {
        engine::Debug::Log(engine::Fmt("{} / {}", eulerAngleLookAt.y, clamped.y));
    }
    if (steer) {
        const Vector3 angularSpeed = GetSpeedToOrientation(eulerAngleLookAt, goal, orientationSpeed);
        eulerAngleLookAt += angularSpeed * 57.29578f * dt;
    }

    // 14. Look direction.
    const Vector3 lookDirection = Quaternion::Euler(eulerAngleLookAt) * Vector3::forward;

    // 15. Position offset, partly in the camera's own axes.
    posOffset = p.positionOffset + Quaternion::LookRotation(lookDirection) * p.selfPositionOffset;
    smoothPosOffset = Vector3::SmoothDamp(smoothPosOffset, posOffset, velocitySmoothPosOffset,
                                          p.smoothTimeOffsetPosition, dt);

    // 16. Distance behind the look point, growing with the tracked set.
    const float depthGoal =
        p.depth + (maxTargetsPosition - minTargetsPosition).magnitude() * p.sizeFactorDepth;
    smoothDepth = Mathf::SmoothDamp(smoothDepth, depthGoal, velocitySmoothDepth, p.smoothTimeDepth, dt);
    posDepth = -smoothDepth * lookDirection;

    // 17. Field of view (or orthographic size).
    smoothFOV = Mathf::SmoothDamp(smoothFOV, GetFOV(), velocitySmoothOrthographicSize, p.smoothTimeFOV, dt);
    if (engine::Camera* camera = controlledCamera.get()) {
        camera->orthographicSize(smoothFOV);
        camera->fieldOfView(smoothFOV);
    }

    // 18. Orientation offset, each axis the short way round.
    eulerAngleOffset = p.orientationOffset;
    smoothEulerAngleOffset.x =
        Mathf::SmoothDampAngle(smoothEulerAngleOffset.x, eulerAngleOffset.x, velocitySmoothEulerAngleOffset_X,
                               p.smoothTimeOffsetOrientation, dt);
    smoothEulerAngleOffset.y =
        Mathf::SmoothDampAngle(smoothEulerAngleOffset.y, eulerAngleOffset.y, velocitySmoothEulerAngleOffset_Y,
                               p.smoothTimeOffsetOrientation, dt);
    smoothEulerAngleOffset.z =
        Mathf::SmoothDampAngle(smoothEulerAngleOffset.z, eulerAngleOffset.z, velocitySmoothEulerAngleOffset_Z,
                               p.smoothTimeOffsetOrientation, dt);

    // 19. Shake.
    if (timerVibrations > 0.0f) {
        timerVibrations -= dt;
        posVibration = GetPosVibrations(posVibration, frequenceVibrations, amplitudeVibrations);
    } else {
        posVibration = Vector3::zero;
    }
    smoothPosVibration = Vector3::SmoothDamp(smoothPosVibration, posVibration, velocitySmoothVibrations,
                                             smoothTimeVibrations, dt);

    // 20. The pose.
    t->localPosition(smoothPosTargets + smoothPosPredictMove + posDepth + smoothPosOffset +
                     smoothPosVibration);
    t->localEulerAngles(eulerAngleLookAt + smoothEulerAngleOffset);
}
