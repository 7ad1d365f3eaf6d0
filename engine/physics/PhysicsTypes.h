#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/math/Mathf.h"

#include <string_view>

namespace engine {

class Visitor;

/// How AddForce and AddTorque read their vector: a force over the step, an acceleration over the
/// step, an instant impulse, or an instant change of velocity.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
PC_ENUM_NAMES(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")

/// Whether the pose shown between physics steps is the last step's pose or an interpolation
/// between the last two steps.
enum class RigidbodyInterpolation { None, Interpolate };
PC_ENUM_NAMES(RigidbodyInterpolation, "None", "Interpolate")

/// Discrete checks overlap at each substep; Continuous also sweeps a small fast body along its
/// motion so it cannot pass through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous };
PC_ENUM_NAMES(CollisionDetectionMode, "Discrete", "Continuous")

/// Axes a body may not move along or turn about (world axes), as combinable flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

/// Union of two constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
/// Intersection of two constraint sets.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
/// Complement of a constraint set.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

/// How a ConfigurableJoint treats one of its six axes.
enum class ConfigurableJointMotion { Locked, Limited, Free };
PC_ENUM_NAMES(ConfigurableJointMotion, "Locked", "Limited", "Free")

/// A hinge spring: pulls the hinge angle towards `targetPosition`.
struct JointSpring {
    /// Stiffness, newton-metres per radian of error.
    float spring = 0.0f;
    /// Damping, newton-metre-seconds per radian.
    float damper = 0.0f;
    /// Rest angle of the spring, degrees (same sign as HingeJoint::angle).
    float targetPosition = 0.0f;
    /// Serialised fields, in declaration order.
    void Reflect(Visitor& v);
};

/// Hinge angle range, degrees, relative to the joint's rest pose.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    /// Serialised fields, in declaration order.
    void Reflect(Visitor& v);
};

/// One limit of a ConfigurableJoint: distance (linear axes) or angle in degrees (angular axes).
struct SoftJointLimit {
    float limit = 0.0f;
    /// Serialised fields, in declaration order.
    void Reflect(Visitor& v);
};

/// A spring drive along one linear axis of a ConfigurableJoint.
struct JointDrive {
    /// Stiffness, newtons per metre of error from the target position.
    float positionSpring = 0.0f;
    /// Damping, newton-seconds per metre.
    float positionDamper = 0.0f;
    /// Largest force the drive applies, newtons.
    float maximumForce = Mathf::Infinity;
    /// Serialised fields, in declaration order.
    void Reflect(Visitor& v);
};

}  // namespace engine
