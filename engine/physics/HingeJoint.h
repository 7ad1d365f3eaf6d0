#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

/// A hinge: the bodies share the anchor point and may only turn about `axis` relative to each other,
/// optionally pulled towards a target angle by a spring and kept within limits. Angles are in
/// degrees, measured as the turn of this body relative to the connected body about `axis`, 0 at the
/// rest pose.
///
/// The spring is explicit: for stability the solver softens a spring whose natural frequency is too
/// high for the substep (k above m/(16·h²) with m the smaller of the two bodies' effective
/// inertias about the hinge), so light links get a softer spring than asked for.
class HingeJoint : public Joint {
    PC_COMPONENT(HingeJoint)
public:
    /// Whether the spring acts.
    bool useSpring() const { return useSpring_; }
    void useSpring(bool value);
    const JointSpring& spring() const { return spring_; }
    void spring(const JointSpring& value);
    /// Whether the angle is kept within `limits`.
    bool useLimits() const { return useLimits_; }
    void useLimits(bool value);
    const JointLimits& limits() const { return limits_; }
    void limits(const JointLimits& value);

    /// Current angle relative to the rest pose, degrees in (-180, 180].
    float angle() const;
    /// Current turning speed about the axis, degrees per second.
    float velocity() const;

    /// Serialised fields: the joint's, then useSpring, spring, useLimits, limits.
    void Reflect(Visitor& v);

    void Configure(physics_detail::JointState& state) const override;
    int lockedAxes() const override { return 0b110111; }

private:
    bool useSpring_ = false;
    JointSpring spring_;
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace engine
