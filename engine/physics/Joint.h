#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

class Visitor;
class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct JointState;
}

/// Components that want to hear about a joint of their object breaking derive from this too.
class JointBreakReceiver {
public:
    virtual ~JointBreakReceiver() = default;
    /// A joint on this object broke under `breakForce` (newtons, or newton-metres for torque);
    /// the joint component is destroyed at the end of the frame.
    virtual void OnJointBreak(float breakForce) = 0;
};

/// Base of the joints: ties the Rigidbody on its own object to `connectedBody` (or to the world
/// when there is none) at `anchor`. The joint's rest pose is the relative pose of the two bodies
/// when the joint is set up or its connected body changes.
class Joint : public Component {
public:
    ~Joint() override;

    /// The other body, or none to hold the body to a fixed point of the world.
    Rigidbody* connectedBody() const;
    /// Sets the other body; the current pose becomes the rest pose (also when set to the same body).
    void connectedBody(Rigidbody* value);
    /// Joint point in this object's local space.
    Vector3 anchor() const { return anchor_; }
    void anchor(const Vector3& value);
    /// Joint point in the connected body's local space (world space without a body).
    Vector3 connectedAnchor() const;
    void connectedAnchor(const Vector3& value);
    /// When on, the connected anchor is computed so that it meets `anchor` at set-up.
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void autoConfigureConnectedAnchor(bool value);
    /// Main axis of the joint in this object's local space (the hinge axis).
    Vector3 axis() const { return axis_; }
    void axis(const Vector3& value);
    /// Force beyond which the joint breaks, newtons: 0 breaks at the next step, infinity never.
    float breakForce() const { return breakForce_; }
    void breakForce(float value);
    /// Torque beyond which the joint breaks, newton-metres (0 and infinity as for breakForce).
    float breakTorque() const { return breakTorque_; }
    void breakTorque(float value);
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void enableCollision(bool value);
    /// Force the joint applied to this body in the last step, world space (N).
    Vector3 currentForce() const;
    /// Torque about the anchor the joint applied to this body in the last step, world space (N·m).
    Vector3 currentTorque() const;
    /// True once the joint broke (it is destroyed at the end of the frame).
    bool broken() const;

    /// Serialised fields: connectedBody, anchor, axis, autoConfigureConnectedAnchor, connectedAnchor,
    /// breakForce, breakTorque, enableCollision.
    void Reflect(Visitor& v);

    /// Joins the simulation (the constraint is built once both bodies are).
    void OnEnable() override;
    /// Leaves the simulation.
    void OnDisable() override;

    /// Simulation state owned by the world (internal).
    physics_detail::JointState* state() const { return state_.get(); }

    /// Sets the constraint limits, springs and drives from the joint's settings (internal).
    virtual void Configure(physics_detail::JointState& state) const = 0;
    /// Called before each solver substep with its length (internal).
    virtual void BeforeSubstep(physics_detail::JointState& state, float substepSeconds) const {}
    /// Second axis of the joint frame in local space (the world makes it perpendicular to axis()).
    virtual Vector3 frameSecondaryAxis() const;
    /// Locked axes of the joint frame: bits 0-2 linear x, y, z, bits 3-5 angular x, y, z (internal).
    virtual int lockedAxes() const = 0;

protected:
    Joint();
    /// A limit, spring or drive changed: applied before the next step.
    void MarkSettingsDirty();
    /// An anchor, axis or body changed: the constraint frames are rebuilt before the next step.
    void MarkFramesDirty(bool newRestPose);

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    Vector3 axis_ = Vector3::right;
    float breakForce_ = Mathf::Infinity;
    float breakTorque_ = Mathf::Infinity;
    bool enableCollision_ = false;
    std::unique_ptr<physics_detail::JointState> state_;
};

}  // namespace engine
