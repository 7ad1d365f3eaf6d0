#include "engine/physics/HingeJoint.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsInternal.h"

#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(HingeJoint)

using namespace physics_detail;

namespace {
/// Share of a limit overshoot corrected per substep (limits are not projected).
constexpr float kLimitErrorReduction = 0.2f;
}  // namespace

void HingeJoint::useSpring(bool value) {
    useSpring_ = value;
    MarkSettingsDirty();
}

void HingeJoint::spring(const JointSpring& value) {
    spring_ = value;
    MarkSettingsDirty();
}

void HingeJoint::useLimits(bool value) {
    useLimits_ = value;
    MarkSettingsDirty();
}

void HingeJoint::limits(const JointLimits& value) {
    limits_ = value;
    MarkSettingsDirty();
}

void HingeJoint::Reflect(Visitor& v) {
    Joint::Reflect(v);
    v.Field("useSpring", useSpring_);
    v.Field("spring", spring_);
    v.Field("useLimits", useLimits_);
    v.Field("limits", limits_);
}

void HingeJoint::Configure(JointState& s) const {
    btGeneric6DofSpring2Constraint& c = *s.constraint;
    // Frame x is the hinge axis: locked translation, locked swing, free (or limited) twist.
    for (int i = 0; i < 3; ++i)
        c.setLimit(i, 0, 0);
    c.setLimit(4, 0, 0);
    c.setLimit(5, 0, 0);
    // Bullet measures the twist the other way round (connected body relative to this one), so
    // limits and the spring target are mirrored on the way in.
    if (useLimits_) {
        c.setLimit(3, -limits_.max * Mathf::Deg2Rad, -limits_.min * Mathf::Deg2Rad);
        c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitErrorReduction, 3);
    } else
        c.setLimit(3, 1, -1);
    c.enableSpring(3, useSpring_);
    if (useSpring_) {
        c.setStiffness(3, spring_.spring, true);
        c.setDamping(3, spring_.damper, true);
        c.setEquilibriumPoint(3, -spring_.targetPosition * Mathf::Deg2Rad);
    }
}

float HingeJoint::angle() const {
    const JointState& s = *state();
    if (!s.constraint || s.broken) return 0.0f;
    const btGeneric6DofSpring2Constraint& c = *s.constraint;
    const btQuaternion a = (c.getRigidBodyA().getCenterOfMassTransform() * c.getFrameOffsetA()).getRotation();
    const btQuaternion b = (c.getRigidBodyB().getCenterOfMassTransform() * c.getFrameOffsetB()).getRotation();
    const btQuaternion rel = a.inverse() * b;
    float radians = 2.0f * std::atan2(rel.x(), rel.w());
    if (radians > Mathf::PI) radians -= 2.0f * Mathf::PI;
    if (radians <= -Mathf::PI) radians += 2.0f * Mathf::PI;
    return radians * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    const JointState& s = *state();
    if (!s.constraint || s.broken) return 0.0f;
    const btGeneric6DofSpring2Constraint& c = *s.constraint;
    const btVector3 axisWorld =
        (c.getRigidBodyA().getCenterOfMassTransform() * c.getFrameOffsetA()).getBasis().getColumn(0);
    const btVector3 w = c.getRigidBodyB().getAngularVelocity() - c.getRigidBodyA().getAngularVelocity();
    return static_cast<float>(w.dot(axisWorld)) * Mathf::Rad2Deg;
}

}  // namespace engine
