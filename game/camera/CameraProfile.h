#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Every tuning value of the camera rig: framing, steering, distance, field of view, offsets and
/// smoothing times. Loaded from assets/camera/*.json and shared by every user of the same file;
/// the rig's tuning calls write into the shared record.
struct CameraProfile {
    /// Whether fieldOfView is a vertical or a horizontal angle.
    enum class FovOrientation { VERTICAL = 0, HORIZONTAL = 1 };

    /// Preferred Euler orientation, degrees; also the centre of the angle limits.
    engine::Vector3 targetOrientation{30.0f, -45.0f, 0.0f};
    /// Steer towards targetOrientation while inside the limits.
    bool align = true;
    /// Largest angular speed of the steering, radians per second.
    float speedToOrientation = 10.0f;
    /// Angular acceleration of the steering, radians per second squared.
    float AccToOrientation = 2.0f;
    /// Per-axis lead, seconds: the look point runs ahead by the tracked speed times this.
    engine::Vector3 predictFactor{0.0f, 0.0f, 0.0f};
    /// Base distance of the camera behind the look point, world units.
    float depth = 50.0f;
    /// Extra distance per unit of the tracked set's bounding-box diagonal.
    float sizeFactorDepth = 1.0f;
    /// Whether fieldOfView is vertical or horizontal.
    FovOrientation axis = FovOrientation::VERTICAL;
    /// Base field of view, degrees (the orthographic size for an orthographic camera).
    float fieldOfView = 60.0f;
    /// Widening per unit of bounding-box diagonal, percent; orthographic cameras only.
    float targetsSizeFactor = 1.0f;
    /// Bounds of the vertical field of view, degrees.
    float minVerticalFOV = 0.0f;
    float maxVerticalFOV = 179.0f;
    /// Bounds of the horizontal field of view, degrees.
    float minHorizontalFOV = 0.0f;
    float maxHorizontalFOV = 179.0f;
    /// Let the pitch turn towards the look point.
    bool autoRotationX = false;
    /// Let the yaw turn towards the look point.
    bool autoRotationY = false;
    /// Strength of that turning for pitch (x) and yaw (y): 1 looks straight at the look point,
    /// less turns part of the way, 0 or less turns nothing.
    engine::Vector2 alignFactor{1.0f, 1.0f};
    /// Pitch limits, degrees relative to targetOrientation.x.
    float minAngleX = 0.0f;
    float maxAngleX = 0.0f;
    /// Yaw limits, degrees relative to targetOrientation.y.
    float minAngleY = 0.0f;
    float maxAngleY = 0.0f;
    /// Roll limits, degrees relative to targetOrientation.z.
    float minAngleZ = 0.0f;
    float maxAngleZ = 0.0f;
    /// Offset of the camera along the world axes.
    engine::Vector3 positionOffset{0.0f, 0.0f, 0.0f};
    /// Offset of the camera along its own axes.
    engine::Vector3 selfPositionOffset{0.0f, 0.0f, 0.0f};
    /// Euler offset added on top of the look orientation, degrees.
    engine::Vector3 orientationOffset{0.0f, 0.0f, 0.0f};
    /// Smoothing times, seconds: tracked-set centre, prediction lead, distance, field of view,
    /// position offset and orientation offset.
    float smoothTimeTarget = 0.5f;
    float smoothTimePredict = 0.5f;
    float smoothTimeDepth = 0.5f;
    float smoothTimeFOV = 0.5f;
    float smoothTimeOffsetPosition = 0.5f;
    float smoothTimeOffsetOrientation = 0.5f;

    /// Copies every field of another profile.
    void Init(const CameraProfile& profileToCopy);

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);
};

PC_ENUM_NAMES(CameraProfile::FovOrientation, "VERTICAL", "HORIZONTAL")
