/*
 * Maps six per-axis motions, their limits and three linear drives onto a Bullet
 * six-degree-of-freedom spring constraint. Setters only store values and mark settings or frames
 * dirty; Configure then writes the stored settings into the constraint. BeforeSubstep adjusts the
 * springs again for drives with a finite maximum force, always starting from the stored drive
 * values. Axis indices are shared throughout: 0 to 2 are linear x, y, z and 3 to 5 angular x, y,
 * z.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsInternal.h"

#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(ConfigurableJoint)

using namespace physics_detail;

namespace {
/// Share of a limit overshoot corrected per substep (limits are not projected).
constexpr float kLimitErrorReduction = 0.2f;
}  // namespace

// This axis helps define the joint frame, so the frames are marked dirty rather than the settings.
void ConfigurableJoint::secondaryAxis(const Vector3& value) {
    secondaryAxis_ = value;
    MarkFramesDirty(false);
}

// The index is not checked: callers must pass 0 to 5, with angular axes starting at 3.
void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion value) {
    motion_[axis] = value;
    MarkSettingsDirty();
}

// Drives exist for the linear axes only, so the index must be 0 to 2.
void ConfigurableJoint::SetDrive(int axis, const JointDrive& value) {
    drive_[axis] = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::linearLimit(const SoftJointLimit& value) {
    linearLimit_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::lowAngularXLimit(const SoftJointLimit& value) {
    lowAngularXLimit_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::highAngularXLimit(const SoftJointLimit& value) {
    highAngularXLimit_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::angularYLimit(const SoftJointLimit& value) {
    angularYLimit_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::angularZLimit(const SoftJointLimit& value) {
    angularZLimit_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::targetPosition(const Vector3& value) {
    targetPosition_ = value;
    MarkSettingsDirty();
}

void ConfigurableJoint::Reflect(Visitor& v) {
    Joint::Reflect(v);
    v.Field("secondaryAxis", secondaryAxis_);
    v.Field("xMotion", motion_[0]);
    v.Field("yMotion", motion_[1]);
    v.Field("zMotion", motion_[2]);
    v.Field("angularXMotion", motion_[3]);
    v.Field("angularYMotion", motion_[4]);
    v.Field("angularZMotion", motion_[5]);
    v.Field("linearLimit", linearLimit_);
    v.Field("lowAngularXLimit", lowAngularXLimit_);
    v.Field("highAngularXLimit", highAngularXLimit_);
    v.Field("angularYLimit", angularYLimit_);
    v.Field("angularZLimit", angularZLimit_);
    v.Field("targetPosition", targetPosition_);
    v.Field("xDrive", drive_[0]);
    v.Field("yDrive", drive_[1]);
    v.Field("zDrive", drive_[2]);
}

// Builds a mask with bit i set when axis i is locked. Linear x and angular z locked give 1 + 32 =
// 33; limited and free axes leave their bits clear.
int ConfigurableJoint::lockedAxes() const {
    int mask = 0;
    for (int i = 0; i < 6; ++i)
        if (motion_[i] == ConfigurableJointMotion::Locked) mask |= 1 << i;
    return mask;
}

void ConfigurableJoint::Configure(JointState& s) const {
    btGeneric6DofSpring2Constraint& c = *s.constraint;
    for (int i = 0; i < 3; ++i) {
        switch (motion_[i]) {
            case ConfigurableJointMotion::Locked:
                c.setLimit(i, 0, 0);
                break;
            case ConfigurableJointMotion::Limited:
                // The absolute value keeps the range symmetric and ordered even for a negative
                // limit, since a lower bound above the upper one would free the axis.
                c.setLimit(i, -std::fabs(linearLimit_.limit), std::fabs(linearLimit_.limit));
                c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitErrorReduction, i);
                break;
            case ConfigurableJointMotion::Free:
                // Bullet treats a lower bound above the upper one as no limit at all.
                c.setLimit(i, 1, -1);
                break;
        }
        const JointDrive& d = drive_[i];
        // A locked axis has nowhere to move, so its drive is ignored. Otherwise a spring or a
        // damper alone is enough to switch the drive on.
        const bool drive =
            motion_[i] != ConfigurableJointMotion::Locked && (d.positionSpring > 0 || d.positionDamper > 0);
        c.enableSpring(i, drive);
        if (drive) {
            // Passing true lets Bullet reduce stiffness and damping that are too high for the
            // substep to stay stable.
            c.setStiffness(i, d.positionSpring, true);
            c.setDamping(i, d.positionDamper, true);
            c.setEquilibriumPoint(i, targetPosition_[i]);
        }
    }
    // Angular x has separate low and high limits, while y and z are symmetric about the rest pose.
    // After the mirroring below, a low of -30 and a high of 60 degrees become -60 to 30 degrees,
    // about -1.05 to 0.52 radians.
    const float lo[3] = {lowAngularXLimit_.limit, -std::fabs(angularYLimit_.limit),
                         -std::fabs(angularZLimit_.limit)};
    const float hi[3] = {highAngularXLimit_.limit, std::fabs(angularYLimit_.limit),
                         std::fabs(angularZLimit_.limit)};
    for (int i = 0; i < 3; ++i) {
        switch (motion_[3 + i]) {
            case ConfigurableJointMotion::Locked:
                c.setLimit(3 + i, 0, 0);
                break;
            case ConfigurableJointMotion::Limited:
                // Bullet measures angles the other way round: mirror the range.
                c.setLimit(3 + i, -hi[i] * Mathf::Deg2Rad, -lo[i] * Mathf::Deg2Rad);
                c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitErrorReduction, 3 + i);
                break;
            case ConfigurableJointMotion::Free:
                c.setLimit(3 + i, 1, -1);
                break;
        }
        // Drives cover linear axes only, so the angular springs stay off.
        c.enableSpring(3 + i, false);
    }
}

void ConfigurableJoint::BeforeSubstep(JointState& s, float substepSeconds) const {
    // A drive with a finite maximum force: scale this substep's spring so it applies at most that.
    btGeneric6DofSpring2Constraint& c = *s.constraint;
    bool computed = false;
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = drive_[i];
        // With an infinite maximum there is nothing to cap, and the values set by Configure stay
        // in place.
        if (!std::isfinite(d.maximumForce) || motion_[i] == ConfigurableJointMotion::Locked) continue;
        if (d.positionSpring <= 0 && d.positionDamper <= 0) continue;
        // The constraint's cached frames and pivot offsets must be refreshed before they are read;
        // once per call is enough for the three axes.
        if (!computed) {
            c.calculateTransforms();
            computed = true;
        }
        const btTransform frameA = c.getCalculatedTransformA();
        const btTransform frameB = c.getCalculatedTransformB();
        const btVector3 axis = frameA.getBasis().getColumn(i);
        const btRigidBody& a = c.getRigidBodyA();
        const btRigidBody& b = c.getRigidBodyB();
        // Bullet expects the point as an offset from the centre of mass, in world orientation. The
        // result includes the velocity that the body's spin adds at the anchor.
        const btVector3 va = a.getVelocityInLocalPoint(frameA.getOrigin() - a.getCenterOfMassPosition());
        const btVector3 vb = b.getVelocityInLocalPoint(frameB.getOrigin() - b.getCenterOfMassPosition());
        const float error = c.getRelativePivotPosition(i) - targetPosition_[i];
        const float speed = (vb - va).dot(axis);
        // Spring and damper terms are summed before taking the magnitude, so they partly cancel
        // when the anchor is already moving towards the target.
        const float force = std::fabs(d.positionSpring * error + d.positionDamper * speed);
        // Stiffness 100, error 0.5 and no damper give a force of 50; a maximum of 20 then gives
        // scale 0.4 and stiffness 40. At or below the maximum the scale is 1, which also restores
        // full strength after a capped substep.
        const float scale = force > d.maximumForce && force > 0 ? d.maximumForce / force : 1.0f;
        // Scaling both terms by the same factor scales their sum equally. Using the stored drive
        // rather than the constraint's current values keeps reductions from building up over
        // substeps.
        c.setStiffness(i, d.positionSpring * scale, true);
        c.setDamping(i, d.positionDamper * scale, true);
    }
    (void)substepSeconds;
}

}  // namespace engine
