#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

/// A joint with each of its six axes locked, limited or free. The joint frame is x = `axis`,
/// y = `secondaryAxis` (made perpendicular to x), z = Cross(x, y), in this object's local space.
/// Linear axes can carry a spring drive towards `targetPosition`.
///
/// Angular limits follow an x-then-y-then-z decomposition: the y angle cannot exceed ±90 degrees.
class ConfigurableJoint : public Joint {
    PC_COMPONENT(ConfigurableJoint)
public:
    /// Second axis of the joint frame, local space.
    Vector3 secondaryAxis() const { return secondaryAxis_; }
    void secondaryAxis(const Vector3& value);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    void xMotion(ConfigurableJointMotion value) { SetMotion(0, value); }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    void yMotion(ConfigurableJointMotion value) { SetMotion(1, value); }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    void zMotion(ConfigurableJointMotion value) { SetMotion(2, value); }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    void angularXMotion(ConfigurableJointMotion value) { SetMotion(3, value); }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    void angularYMotion(ConfigurableJointMotion value) { SetMotion(4, value); }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void angularZMotion(ConfigurableJointMotion value) { SetMotion(5, value); }

    /// Distance each Limited linear axis may move either way from the rest pose, metres.
    const SoftJointLimit& linearLimit() const { return linearLimit_; }
    void linearLimit(const SoftJointLimit& value);
    /// Limited angular x range, degrees.
    const SoftJointLimit& lowAngularXLimit() const { return lowAngularXLimit_; }
    void lowAngularXLimit(const SoftJointLimit& value);
    const SoftJointLimit& highAngularXLimit() const { return highAngularXLimit_; }
    void highAngularXLimit(const SoftJointLimit& value);
    /// Limited angular y and z ranges (symmetric), degrees.
    const SoftJointLimit& angularYLimit() const { return angularYLimit_; }
    void angularYLimit(const SoftJointLimit& value);
    const SoftJointLimit& angularZLimit() const { return angularZLimit_; }
    void angularZLimit(const SoftJointLimit& value);

    /// Where the drives pull this body's anchor, relative to the rest pose, joint frame (metres).
    Vector3 targetPosition() const { return targetPosition_; }
    void targetPosition(const Vector3& value);
    const JointDrive& xDrive() const { return drive_[0]; }
    void xDrive(const JointDrive& value) { SetDrive(0, value); }
    const JointDrive& yDrive() const { return drive_[1]; }
    void yDrive(const JointDrive& value) { SetDrive(1, value); }
    const JointDrive& zDrive() const { return drive_[2]; }
    void zDrive(const JointDrive& value) { SetDrive(2, value); }

    /// Serialised fields: the joint's, then secondaryAxis, the six motions, the limits, targetPosition
    /// and the three drives.
    void Reflect(Visitor& v);

    void Configure(physics_detail::JointState& state) const override;
    void BeforeSubstep(physics_detail::JointState& state, float substepSeconds) const override;
    Vector3 frameSecondaryAxis() const override { return secondaryAxis_; }
    int lockedAxes() const override;

private:
    void SetMotion(int axis, ConfigurableJointMotion value);
    void SetDrive(int axis, const JointDrive& value);

    Vector3 secondaryAxis_ = Vector3::up;
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    Vector3 targetPosition_;
    JointDrive drive_[3];
};

}  // namespace engine
