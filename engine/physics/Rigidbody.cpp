/*
 * Turns game code's reads and writes of a rigid body into work on its Bullet body, or into stored
 * state while no Bullet body is built. Setters clean their value, keep it in the component and
 * then hand built or registered bodies to PhysicsWorld. Velocities set too early wait in BodyState
 * as pending values, and poses then come from the transform. Forces and torques only add up in
 * BodyState; nothing here applies them to Bullet. Shape and centre of mass changes force a Sync at
 * once, so the calls after them see the rebuilt body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(Rigidbody)

using namespace physics_detail;

namespace {

// Zeroes the frozen axes. Bits 1 to 3 freeze movement along x, y, z and bits 4 to 6 rotation about
// them, so constraints of 4 (bit 2) turn a linear (3, 5, 0) into (3, 0, 0) and leave an angular
// vector alone.
Vector3 Masked(const Vector3& v, RigidbodyConstraints c, bool linear) {
    const int shift = linear ? 1 : 4;
    const int bits = static_cast<int>(c);
    return Vector3{(bits & (1 << shift)) ? 0.0f : v.x, (bits & (1 << (shift + 1))) ? 0.0f : v.y,
                   (bits & (1 << (shift + 2))) ? 0.0f : v.z};
}

/// Rebuilds the body's shape and mass properties now (mass or centre of mass changed).
void RebuildNow(Rigidbody* rb) {
    // Set before the world check, so a body that is not registered yet still carries the mark.
    rb->state()->shapeDirty = true;
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && rb->state()->registered) {
        w->MarkDirty();
        w->Sync();
    }
}

}  // namespace

// The default iteration count is read once here; changing it later does not reach existing bodies.
// The state is made with the component, so the other methods use it without a null check.
Rigidbody::Rigidbody()
    : solverIterations_(Physics::defaultSolverIterations), state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    PC_ASSERT(!state_->inWorld, "a body leaves the world (OnDisable, destroy) before it is freed");
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveBody(this);
}

void Rigidbody::Reflect(Visitor& v) {
    v.Field("mass", mass_, FieldRange::Positive());
    v.Field("drag", drag_, FieldRange::AtLeast(0.0));
    v.Field("angularDrag", angularDrag_, FieldRange::AtLeast(0.0));
    v.Field("useGravity", useGravity_);
    v.Field("isKinematic", isKinematic_);
    v.Field("interpolation", interpolation_);
    v.Field("collisionDetectionMode", collisionDetectionMode_);
    // Visited as a plain int, then masked, so bits outside FreezeAll in the visited data are
    // dropped.
    int constraints = static_cast<int>(constraints_);
    v.Field("constraints", constraints);
    constraints_ =
        static_cast<RigidbodyConstraints>(constraints & static_cast<int>(RigidbodyConstraints::FreezeAll));
}

void Rigidbody::mass(float value) {
    // NaN, infinity, zero and negative values all become 1e-7, which keeps the division by mass in
    // AddForce defined. The comparison below uses the clamped value, so setting 0 twice does
    // nothing the second time.
    const float m = std::isfinite(value) && value > 1e-7f ? value : 1e-7f;
    if (m == mass_) return;
    mass_ = m;
    // A built body only needs new mass properties; its shape and centre of mass stay.
    PhysicsWorld* w = PhysicsWorld::Get();
    // A body whose shape is already dirty needs the full rebuild anyway, so it skips this
    // shortcut.
    if (w && state_->registered && state_->body && !state_->shapeDirty)
        w->UpdateMass(this);
    else
        RebuildNow(this);
}

void Rigidbody::isKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && state_->body) w->ApplyBodyFlags(this);
}

void Rigidbody::useGravity(bool value) {
    useGravity_ = value;
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && state_->body) w->ApplyBodyFlags(this);
}

void Rigidbody::interpolation(RigidbodyInterpolation value) {
    interpolation_ = value;
}

void Rigidbody::collisionDetectionMode(CollisionDetectionMode value) {
    collisionDetectionMode_ = value;
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && state_->body) w->ApplyBodyFlags(this);
}

void Rigidbody::constraints(RigidbodyConstraints value) {
    constraints_ = value & RigidbodyConstraints::FreezeAll;
    if (PhysicsWorld* w = PhysicsWorld::Get(); w && state_->body) w->ApplyBodyFlags(this);
}

void Rigidbody::detectCollisions(bool value) {
    if (value == detectCollisions_) return;
    detectCollisions_ = value;
    state_->info.detectCollisions = value;
    // Contacts cached under the old setting must be dropped before the next step.
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkFiltersDirty();
}

// An explicit centre wins even before the body is built; otherwise the built body's centre is
// used, and zero until there is one.
Vector3 Rigidbody::centerOfMass() const {
    if (explicitCenterOfMass_) return centerOfMass_;
    return state_->body ? state_->comLocal : Vector3::zero;
}

void Rigidbody::centerOfMass(const Vector3& value) {
    // Setting the same explicit centre again (the strip does on every resize) changes nothing.
    if (explicitCenterOfMass_ && value.x == centerOfMass_.x && value.y == centerOfMass_.y &&
        value.z == centerOfMass_.z)
        return;
    explicitCenterOfMass_ = true;
    centerOfMass_ = value;
    RebuildNow(this);
}

void Rigidbody::ResetCenterOfMass() {
    // With the flag cleared, setting the old centre again is not mistaken for a repeat and
    // rebuilds the body.
    explicitCenterOfMass_ = false;
    RebuildNow(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_->body) return FromBt(state_->body->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const {
    return state_->inertia;
}

void Rigidbody::solverIterations(int value) {
    solverIterations_ = std::clamp(value, 1, kMaxSolverIterations);
}

Vector3 Rigidbody::velocity() const {
    if (state_->body) return FromBt(state_->body->getLinearVelocity());
    return state_->hasPendingVelocity ? state_->pendingVelocity : Vector3::zero;
}

void Rigidbody::velocity(const Vector3& value) {
    const Vector3 v = Masked(value, constraints_, true);
    // A built kinematic body ignores the call. Waking matters because Bullet does not move a
    // sleeping body, whatever its velocity.
    if (state_->body && !isKinematic_) {
        state_->body->setLinearVelocity(ToBt(v));
        state_->body->activate(true);
    } else if (!state_->body) {
        state_->hasPendingVelocity = true;
        state_->pendingVelocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (state_->body) return FromBt(state_->body->getAngularVelocity());
    return state_->hasPendingAngularVelocity ? state_->pendingAngularVelocity : Vector3::zero;
}

void Rigidbody::angularVelocity(const Vector3& value) {
    Vector3 w = Masked(value, constraints_, false);
    const float speed = w.magnitude();
    // Limits the speed and keeps the axis: with a limit of 7, (0, 14, 0) is scaled by 0.5 to (0,
    // 7, 0). Frozen axes are masked first, so they use up none of the limit.
    if (speed > maxAngularVelocity_ && speed > 0.0f) w = w * (maxAngularVelocity_ / speed);
    if (state_->body && !isKinematic_) {
        state_->body->setAngularVelocity(ToBt(w));
        state_->body->activate(true);
    } else if (!state_->body) {
        state_->hasPendingAngularVelocity = true;
        state_->pendingAngularVelocity = w;
    }
}

Vector3 Rigidbody::position() const {
    if (!state_->body) return transform()->position();
    const btTransform& t = state_->body->getCenterOfMassTransform();
    const Quaternion q = FromBt(t.getRotation());
    // Bullet's origin is the centre of mass, so the rotated local centre is taken off to reach the
    // transform origin. With origin (2, 1, 0), local centre (0, 0.5, 0) and no rotation, this
    // gives (2, 0.5, 0).
    return FromBt(t.getOrigin()) - q * state_->comLocal;
}

void Rigidbody::position(const Vector3& value) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (w && state_->registered)
        w->TeleportBody(this, value, rotation());
    else
        transform()->position(value);
}

Quaternion Rigidbody::rotation() const {
    if (!state_->body) return transform()->rotation();
    return FromBt(state_->body->getCenterOfMassTransform().getRotation()).normalized();
}

// Passes the current position along, so the transform origin stays put rather than the centre of
// mass.
void Rigidbody::rotation(const Quaternion& value) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (w && state_->registered)
        w->TeleportBody(this, position(), value);
    else
        transform()->rotation(value);
}

void Rigidbody::MovePosition(const Vector3& value) {
    if (!isKinematic_) {
        position(value);
        return;
    }
    // Only kinematic bodies get here. The target is kept for the step, which drives the body
    // towards it by velocity; a later call before then replaces it.
    state_->hasTargetPosition = true;
    state_->targetPosition = value;
}

void Rigidbody::MoveRotation(const Quaternion& value) {
    if (!isKinematic_) {
        rotation(value);
        return;
    }
    state_->hasTargetRotation = true;
    state_->targetRotation = value.normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    BodyState& s = *state_;
    switch (mode) {
        case ForceMode::Force:
            s.force += force;
            break;
        case ForceMode::Acceleration:
            s.acceleration += force;
            break;
        case ForceMode::Impulse:
            // Converted with the mass at the time of the call: an impulse of (4, 0, 0) on mass 2
            // adds (2, 0, 0), even if the mass changes afterwards.
            s.deltaVelocity += force / mass_;
            break;
        case ForceMode::VelocityChange:
            s.deltaVelocity += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turned to world axes once, so the stored force does not follow later rotation.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    BodyState& s = *state_;
    switch (mode) {
        case ForceMode::Force:
            s.torque += torque;
            break;
        case ForceMode::Acceleration:
            s.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            if (s.body) {
                s.deltaAngularVelocity += FromBt(s.body->getInvInertiaTensorWorld() * ToBt(torque));
            } else {
                const Vector3 in = s.inertia;
                const Quaternion q = rotation();
                const Vector3 local = Quaternion::Inverse(q) * torque;
                s.deltaAngularVelocity += q * Vector3{local.x / in.x, local.y / in.y, local.z / in.z};
            }
            break;
        case ForceMode::VelocityChange:
            s.deltaAngularVelocity += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // The torque of the equivalent force (or impulse) about the centre of mass.
    const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Mass-free modes become a real force or impulse, because the lever arm's torque must still
    // act through the inertia. At mass 2 an acceleration of (0, 3, 0) is a load of (0, 6, 0);
    // applied 1 along x from the centre, it gives torque (0, 0, 6).
    const Vector3 load = massFree ? force * mass_ : force;
    const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), load),
              instant ? ForceMode::Impulse : ForceMode::Force);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // The arm starts at the centre of mass because velocity() is that point's velocity. Spinning
    // at (0, 0, 2), a point 3 along x moves at (0, 6, 0) on top of it.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::Sleep() {
    state_->sleepRequested = true;
    if (state_->body && !isKinematic_) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, since Bullet's plain setter leaves a body with deactivation disabled as it is.
        state_->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    state_->sleepRequested = false;
    if (state_->body && !isKinematic_) state_->body->activate(true);
}

// False without a built body, even after Sleep() has recorded its request.
bool Rigidbody::IsSleeping() const {
    return state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
