/*
 * Holds the settings common to all joints and tells the physics world when they change. Changes
 * fall into two groups: MarkSettingsDirty reapplies limits and springs to a live constraint, while
 * MarkFramesDirty has the joint rebuilt because its anchors, axis or bodies differ. The shared
 * JointState carries the dirty flags, the constraint and the last measured loads.
 */
#include "engine/physics/Joint.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Assert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Joint::Joint() : state_(std::make_unique<JointState>()) {}

Joint::~Joint() {
    PC_ASSERT(!state_->inWorld, "a joint leaves the world (OnDisable, destroy) before it is freed");
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveJoint(this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddJoint(this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveJoint(this);
}

void Joint::Reflect(Visitor& v) {
    v.Field("connectedBody", connectedBody_);
    v.Field("anchor", anchor_);
    v.Field("axis", axis_);
    v.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    v.Field("connectedAnchor", connectedAnchor_);
    v.Field("breakForce", breakForce_);
    v.Field("breakTorque", breakTorque_);
    v.Field("enableCollision", enableCollision_);
}

Rigidbody* Joint::connectedBody() const {
    return connectedBody_.get();
}

void Joint::connectedBody(Rigidbody* value) {
    connectedBody_ = Ref<Rigidbody>(value);
    // Another body means another relative pose, so the rest pose is taken anew; the anchor and
    // axis setters leave it as it is.
    MarkFramesDirty(true);
}

void Joint::anchor(const Vector3& value) {
    anchor_ = value;
    state_->anchorDirty = true;
    MarkFramesDirty(false);
}

Vector3 Joint::connectedAnchor() const {
    // In automatic mode the computed anchor is reported once a constraint exists; before that, the
    // stored value is returned.
    if (autoConfigureConnectedAnchor_ && state_->constraint) return state_->connectedAnchor;
    return connectedAnchor_;
}

void Joint::connectedAnchor(const Vector3& value) {
    connectedAnchor_ = value;
    MarkFramesDirty(false);
}

void Joint::autoConfigureConnectedAnchor(bool value) {
    if (value == autoConfigureConnectedAnchor_) return;
    // Switching automatic configuration off keeps the anchor it computed.
    if (!value && state_->constraint) connectedAnchor_ = state_->connectedAnchor;
    autoConfigureConnectedAnchor_ = value;
    state_->anchorDirty = true;
    // The copy into connectedAnchor_ has to come before this call, which can rebuild the joint and
    // its state.
    MarkFramesDirty(false);
}

void Joint::axis(const Vector3& value) {
    axis_ = value;
    MarkFramesDirty(false);
}

void Joint::breakForce(float value) {
    // Negative limits become 0. The constraint is not touched, so changing a limit causes no
    // rebuild.
    breakForce_ = value < 0.0f ? 0.0f : value;
}

void Joint::breakTorque(float value) {
    breakTorque_ = value < 0.0f ? 0.0f : value;
}

void Joint::enableCollision(bool value) {
    if (value == enableCollision_) return;
    enableCollision_ = value;
    MarkFramesDirty(false);
}

Vector3 Joint::currentForce() const {
    return state_->inWorld ? state_->lastForce : Vector3::zero;
}

Vector3 Joint::currentTorque() const {
    return state_->inWorld ? state_->lastTorque : Vector3::zero;
}

bool Joint::broken() const {
    return state_->broken;
}

Vector3 Joint::frameSecondaryAxis() const {
    // Any axis perpendicular to the main one; the world makes it exact.
    const Vector3 a = axis_.normalized();
    // Up serves unless the axis is nearly vertical: axis (1, 0, 0) gives up, while (0, 1, 0) gives
    // forward, since a parallel pair could not define a frame.
    return std::fabs(a.y) < 0.9f ? Vector3::up : Vector3::forward;
}

void Joint::MarkSettingsDirty() {
    state_->settingsDirty = true;
    if (!state_->registered) return;
    // A live constraint is reconfigured in place and the flag cleared at once. Otherwise the flag
    // stays set and the world is told there is work pending.
    if (state_->constraint && state_->inWorld) {
        Configure(*state_);
        state_->settingsDirty = false;
        // Sleeping bodies are not simulated, so both are woken to let the new settings take
        // effect.
        state_->constraint->getRigidBodyA().activate(true);
        state_->constraint->getRigidBodyB().activate(true);
    } else if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->MarkDirty();
    }
}

void Joint::MarkFramesDirty(bool newRestPose) {
    state_->framesDirty = true;
    // The flag is only ever raised here, so a later call with false cannot cancel a rest pose
    // request still waiting.
    if (newRestPose) state_->newRestPose = true;
    // An unregistered joint just keeps its flags.
    if (!state_->registered) return;
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        w->MarkDirty();
        w->RebuildJoint(this);
    }
}

}  // namespace engine
