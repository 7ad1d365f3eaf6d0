#pragma once

// Simulation-side state of the physics components. Only engine/physics sources include this file;
// it is the one place (with the sources) that sees Bullet.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3{v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

/// What a Bullet collision object stands for; its user pointer points here.
struct ObjectInfo {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    /// Body: the body itself. Trigger: the body it rides on, or null. Static: null.
    Rigidbody* rigidbody = nullptr;
    /// Static and Trigger: the collider. Body: the only collider when the shape is not compound.
    Collider* collider = nullptr;
    /// Body with a compound shape: colliders by child index.
    const std::vector<Collider*>* children = nullptr;
    /// False when the body's detectCollisions is off.
    bool detectCollisions = true;

    /// The collider behind part `index` of this object (compound child or the only collider).
    Collider* ColliderAt(int index) const {
        if (children)
            return index >= 0 && index < static_cast<int>(children->size()) ? (*children)[index] : nullptr;
        return collider;
    }
};

/// A Rigidbody's simulation state.
struct BodyState {
    Rigidbody* rb = nullptr;
    ObjectInfo info;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    /// Solid colliders in the shape, in compound child order.
    std::vector<Collider*> solids;
    bool registered = false;
    bool inWorld = false;
    /// The colliders or the mass changed: shape and mass properties are rebuilt.
    bool shapeDirty = true;
    /// Kinematic state, gravity, frozen axes or collision mode changed.
    bool flagsDirty = true;
    /// Listed in PhysicsWorld::Impl::refitBodies: a solid shape was rescaled in place this push.
    bool refitPending = false;
    /// Centre of mass used by the built body, body axes.
    Vector3 comLocal;
    /// Diagonal inertia of the built body.
    Vector3 inertia{1, 1, 1};

    /// Pose of the transform origin the world last wrote or read (teleport detection).
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    bool synced = false;
    /// Transform-origin poses before and after the last step (rendering interpolation).
    Vector3 prevPosition, currPosition;
    Quaternion prevRotation, currRotation;
    /// The last finite pose read back from or placed in the simulation (held there if a step
    /// ever leaves the body not finite); none until the body had one.
    Vector3 finitePosition;
    Quaternion finiteRotation;
    bool hasFinitePose = false;
    /// The transform shows the interpolated pose OnRender wrote (syncedPosition/Rotation hold it).
    bool rendered = false;
    /// Local pose of the transform before OnRender wrote the shown pose, and the local pose that
    /// write left: a parent moved since then leaves the second in place, and the first is put back
    /// so that the body follows its parent as it would without interpolation.
    Vector3 simulatedLocalPosition, renderedLocalPosition;
    Quaternion simulatedLocalRotation, renderedLocalRotation;

    /// Kinematic targets for the next step.
    bool hasTargetPosition = false, hasTargetRotation = false;
    Vector3 targetPosition;
    Quaternion targetRotation;

    /// Inputs gathered for the next step (world space).
    Vector3 force, acceleration, torque, angularAcceleration;
    Vector3 deltaVelocity, deltaAngularVelocity;
    bool sleepRequested = false;
    /// Velocities set before the body was built.
    bool hasPendingVelocity = false, hasPendingAngularVelocity = false;
    Vector3 pendingVelocity, pendingAngularVelocity;
    /// Velocities at the start of the current substep (contact reports).
    Vector3 substepVelocity, substepAngularVelocity;
};

/// A Collider's simulation state.
struct ColliderState {
    Collider* collider = nullptr;
    /// For colliders with an object of their own (static and trigger colliders).
    ObjectInfo info;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;
    /// The body the collider belongs to (resolved by the world), or null.
    Rigidbody* owner = nullptr;
    int childIndex = -1;
    bool registered = false;
    bool inWorld = false;
    bool shapeDirty = true;
    int layer = 0;
    /// Scale the shape was built for.
    Vector3 builtScale;
    /// The collider's world matrix relative to its owner's transform (world matrix when static),
    /// as last built; a change moves the shape.
    Matrix4x4 builtRelative = Matrix4x4::zero;
    /// Pose of the shape relative to the owner's centre-of-mass frame (body members and triggers).
    btTransform shapeToBody = btTransform::getIdentity();
};

/// A Joint's simulation state.
struct JointState {
    Joint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    Rigidbody* owner = nullptr;
    Rigidbody* connected = nullptr;
    bool registered = false;
    bool inWorld = false;
    bool framesDirty = true;
    bool newRestPose = true;
    bool settingsDirty = true;
    bool broken = false;
    /// Load that broke the joint (newtons or newton-metres).
    float breakValue = 0.0f;
    /// Rest rotation of the owner relative to the connected body (world rotation without one).
    Quaternion restRelative;
    bool hasRest = false;
    /// Connected anchor in use (computed when auto-configured).
    Vector3 connectedAnchor;
    /// The anchor or its automatic configuration changed: an auto-configured connected anchor is
    /// computed again at the next build. Otherwise it is kept with the rest pose, so a rebuild of
    /// the bodies (a new mass, a new shape) does not move the pose the joint holds.
    bool anchorDirty = true;
    /// The constraint reports its loads in the current substep (always in a step's last one).
    bool loadsThisSubstep = true;
    /// Largest force and torque magnitudes seen over the substeps of the current step (only kept
    /// for joints that can break).
    float stepForce = 0.0f, stepTorque = 0.0f;
    /// Force and torque applied to the owner in the last substep, world space.
    Vector3 lastForce, lastTorque;
};

/// The pose of `t` relative to `body` (the transform of the body it rides on). Built from the
/// local poses between them when `t` is `body` or below it, so it is exact at any distance from
/// the origin and the same bits every step while nothing between them moves; from the world
/// matrices otherwise.
Matrix4x4 RelativeToBody(const Transform& body, const Transform& t);

/// True when two relative poses differ by more than float rounding: rotation and scale entries
/// by 1e-6 of their scale, translations by 1e-6 of their length (at least 1e-6).
bool RelativePoseChanged(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace physics_detail
}  // namespace engine
