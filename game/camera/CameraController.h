#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/camera/CameraProfile.h"

#include <optional>
#include <vector>

namespace engine {
class Camera;
class Transform;
class Visitor;
}  // namespace engine

/// The game's camera rig. After all other per-frame work it frames a set of tracked objects and
/// points: it smooths the centre of their bounding box, leads it by their speed, turns towards
/// the resulting look point within angle limits, steers towards the profile's orientation with
/// limited angular acceleration and speed, keeps a distance behind the look point that grows
/// with the size of the set, adds offsets and shake, and adapts the field of view. All tuning
/// comes from the active CameraProfile, which may be swapped at any time; the rig's smoothing
/// states carry over, so every quantity glides to the new profile's values.
class CameraController : public engine::GameBehaviour {
    PC_COMPONENT(CameraController)
public:
    /// Place of the rig's update in the late phase: after every other late-phase component.
    static constexpr int kLatePhaseOrder = 1000;

    /// The rig of the running scene; set on wake, none once it is freed.
    static inline engine::Ref<CameraController> main;

    // --- Serialised ---

    /// Active profile; none keeps the camera where it is.
    engine::Asset<CameraProfile> profile;
    /// Tracked objects (may hold none entries, which are skipped).
    std::vector<engine::Ref<engine::Transform>> targets;
    /// Tracked fixed points, world space.
    std::vector<engine::Vector3> positions;

    // --- Runtime state (rebuilt on wake) ---

    /// The camera on the same object (none without one).
    engine::Ref<engine::Camera> controlledCamera;
    /// The profile present on wake; ResetProfile returns to it.
    engine::Asset<CameraProfile> firstProfile;
    /// The current shake: remaining seconds, amplitude (world units), offset changes per second
    /// and smoothing time (seconds).
    float timerVibrations = 0.0f;
    float amplitudeVibrations = 0.0f;
    float frequenceVibrations = 0.0f;
    float smoothTimeVibrations = 0.0f;
    /// Raw values of the five position terms.
    engine::Vector3 posTargets, posPredictMove, posDepth, posOffset, posVibration;
    /// Look orientation and raw orientation offset, Euler degrees.
    engine::Vector3 eulerAngleLookAt, eulerAngleOffset;
    /// Smoothed values.
    engine::Vector3 smoothPosTargets, smoothPosPredictMove, smoothPosOffset, smoothEulerAngleOffset,
        smoothPosVibration;
    /// Smoothing velocities.
    engine::Vector3 velocitySmoothPosTargets, velocitySmoothPosPredictMove, velocitySmoothPosOffset,
        velocitySmoothVibrations;
    /// Smoothing states of the orientation offset, the distance and the field of view
    /// (velocitySmoothOrthographicSize is the velocity of smoothFOV).
    float velocitySmoothEulerAngleOffset_X = 0.0f;
    float velocitySmoothEulerAngleOffset_Y = 0.0f;
    float velocitySmoothEulerAngleOffset_Z = 0.0f;
    float smoothDepth = 0.0f;
    float velocitySmoothDepth = 0.0f;
    float smoothFOV = 0.0f;
    float velocitySmoothOrthographicSize = 0.0f;
    /// Bounding box of the tracked set this frame, world space.
    engine::Vector3 minTargetsPosition, maxTargetsPosition;
    /// Previous centre of the tracked set, look point and its previous value.
    engine::Vector3 posTargetsPrevious, lookPoint, lookPointPrevious;
    /// Seconds since the shake offset last changed.
    float timerFrequencyVibrations = 0.0f;
    /// Copies of targets and positions as last seen (none before the first frame), to notice a
    /// change of the tracked set.
    std::optional<std::vector<engine::Ref<engine::Transform>>> previousTargets;
    std::optional<std::vector<engine::Vector3>> previousPositions;
    /// Local pose of the camera on wake (Euler degrees).
    engine::Vector3 initPosition, initEulerAngle;
    /// Centre of the tracked set when it was last non-empty, world space.
    engine::Vector3 lastKnownPosition;
    /// Current angular speed of the steering, radians per second.
    engine::Vector3 orientationSpeed;

    // --- Tracking (each call replaces the whole tracked set) ---

    /// Tracks these objects; also sets the profile's centre smoothing time.
    void Track(const std::vector<engine::Ref<engine::Transform>>& newTargets, float smoothTime);
    /// Tracks these objects.
    void Track(const std::vector<engine::Ref<engine::Transform>>& newTargets);
    /// Tracks one object (none freezes the look point); also sets the centre smoothing time.
    void Track(engine::Transform* target, float smoothTime);
    /// Tracks one object (none freezes the look point).
    void Track(engine::Transform* target);
    /// Tracks these world points; also sets the profile's centre smoothing time.
    void Track(const std::vector<engine::Vector3>& newPositions, float smoothTime);
    /// Tracks these world points.
    void Track(const std::vector<engine::Vector3>& newPositions);
    /// Tracks one world point; also sets the profile's centre smoothing time.
    void Track(const engine::Vector3& position, float smoothTime);
    /// Tracks one world point.
    void Track(const engine::Vector3& position);
    /// Tracks nothing: the look point stays at the last centre seen.
    void ResetTargets();

    // --- Profile and tuning (these write into the shared profile record) ---

    /// Makes newProfile the active profile.
    void LoadProfile(const engine::Asset<CameraProfile>& newProfile);
    /// Returns to the profile present on wake (when there was one).
    void ResetProfile();
    /// Sets the base distance and its smoothing time.
    void SetDepth(float depth, float smoothTime);
    /// Sets the base distance.
    void SetDepth(float depth);
    /// Switches the turning towards the look point on yaw and pitch, with its strength.
    void AutoRotate(bool onY, bool onX, const engine::Vector2& alignFactor);
    /// Switches the turning towards the look point on yaw and pitch at full strength.
    void AutoRotate(bool onY, bool onX);
    /// Sets the preferred orientation (Euler degrees) and the steering's top speed (rad/s).
    void SetCameraOrientation(const engine::Vector3& angle, float speed);
    /// Sets the preferred orientation (Euler degrees).
    void SetCameraOrientation(const engine::Vector3& angle);
    /// Sets the preferred orientation to look along direction (the parent's up, else world up),
    /// and the steering's top speed (rad/s).
    void SetCameraDirection(const engine::Vector3& direction, float speed);
    /// Sets the preferred orientation to look along direction.
    void SetCameraDirection(const engine::Vector3& direction);
    /// Stops the steering (top speed 0).
    void ReleaseCameraOrientation();

    // --- Effects and state ---

    /// Shakes for duration seconds: a new random offset of up to amplitude on each axis
    /// frequence times per second, smoothed over smoothTime; replaces a running shake.
    void Shake(float duration, float amplitude, float frequence, float smoothTime);
    /// Puts the camera back to its pose on wake and re-centres the rig on the point it looks at.
    void Reset();

    // --- Angle and field-of-view functions (degrees) ---

    /// Clamps angle onto the arc min..max (which may pass through 0); equal bounds never clamp.
    /// Outside it, the nearer bound (max on a tie); a negative angle gets a result in -180..180.
    static float ClampAngle(float angle, float min, float max);
    /// The angle wrapped into [0, 360).
    static float NormalizeAngle360(float angle);
    /// The angle wrapped into (-180, 180].
    static float NormalizeAngle180(float angle);
    /// Vertical field of view matching a horizontal one at the camera's aspect (the screen's
    /// when camera is null).
    static float GetVerticalFOV(float horizontalFOV, const engine::Camera* camera);
    /// Horizontal field of view matching a vertical one at the camera's aspect (the screen's
    /// when camera is null).
    static float GetHorizontalFOV(float verticalFOV, const engine::Camera* camera);

    /// Pitch (x) and yaw (y) strengths of the turning towards the look point, weakened as the
    /// camera nears the limit on the side the look point moves to (speed in world space).
    engine::Vector2 GetAlignFactor(const engine::Vector2& targetAlignFactor,
                                   const engine::Vector2& currentAngle, const engine::Vector3& speed,
                                   const engine::Vector2& angleMin, const engine::Vector2& angleMax) const;
    /// The orientation (Euler degrees) that turns current towards `to` as seen from `from`, by
    /// alignFactor: 1 aims straight at it, a factor between 0 and 1 turns part of the way (0.5
    /// half of it), above 1 past it; a factor of 0 or less and a frozen axis keep current, and so
    /// does the roll.
    static engine::Vector3 GetEulerAngleLookAt(const engine::Vector3& current, const engine::Vector3& from,
                                               const engine::Vector3& to, bool freezeRotationX,
                                               bool freezeRotationY, const engine::Vector2& alignFactor);
    /// Updates currentSpeed (rad/s) towards turning currentAngle into target with the profile's
    /// acceleration and top speed, and returns this frame's angular speed (rad/s). Computed in
    /// single precision: a division by zero gives an infinity and comparisons with NaN are false.
    engine::Vector3 GetSpeedToOrientation(const engine::Vector3& currentAngle, const engine::Vector3& target,
                                          engine::Vector3& currentSpeed) const;
    /// The field of view (or orthographic size) the profile asks for, within its bounds.
    float GetFOV() const;
    /// The shake offset this frame: a new random one each 1/frequency seconds, else current.
    engine::Vector3 GetPosVibrations(const engine::Vector3& current, float frequency, float amplitude);
    /// Fills min and max with the bounding box of the tracked set (lastKnownPosition when the
    /// set holds nothing live) and moves lastKnownPosition to its centre.
    void GetPossitionsMinMaxOfTarget(engine::Vector3& min, engine::Vector3& max);

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    void Awake() override;
    /// The per-frame update: runs once every other per-frame update of the frame is done.
    void LatePhase() override;
    int LatePhaseOrder() const override { return kLatePhaseOrder; }
};
