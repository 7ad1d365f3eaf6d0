#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

class Visitor;
class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

/// A simulated body: the colliders on its object and on child objects (down to the next body)
/// form its shape. Dynamic bodies move under forces, gravity, contacts and joints and write their
/// pose into the transform after each physics step; kinematic bodies follow their transform (or
/// MovePosition/MoveRotation) and push dynamic bodies aside.
///
/// Moving the transform from game code teleports the body at the next step. Velocities are in
/// world space: metres per second and radians per second.
class Rigidbody : public Component {
    PC_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (at least 1e-7).
    float mass() const { return mass_; }
    void mass(float value);
    /// Linear damping per second: the velocity shrinks by 1 / (1 + drag · dt) each substep.
    float drag() const { return drag_; }
    void drag(float value) { drag_ = value < 0.0f ? 0.0f : value; }
    /// Angular damping per second, applied like drag.
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value) { angularDrag_ = value < 0.0f ? 0.0f : value; }
    /// A kinematic body is moved by code only; switching takes effect at once.
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);
    /// Whether Physics::gravity acts on the body.
    bool useGravity() const { return useGravity_; }
    void useGravity(bool value);
    /// Whether the transform shows an interpolation between the last two steps.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void interpolation(RigidbodyInterpolation value);
    /// Discrete or continuous (swept) collision detection.
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void collisionDetectionMode(CollisionDetectionMode value);
    /// Frozen world axes of motion and rotation.
    RigidbodyConstraints constraints() const { return constraints_; }
    void constraints(RigidbodyConstraints value);
    /// Whether the body collides at all (its colliders stay in place for queries).
    bool detectCollisions() const { return detectCollisions_; }
    void detectCollisions(bool value);

    /// Centre of mass in the body's local axes, metres from the transform's origin (unscaled).
    /// Computed from the colliders until set; ResetCenterOfMass() returns to that.
    Vector3 centerOfMass() const;
    void centerOfMass(const Vector3& value);
    void ResetCenterOfMass();
    /// Centre of mass in world space.
    Vector3 worldCenterOfMass() const;
    /// Diagonal of the inertia tensor about the centre of mass, body axes (kg·m²).
    Vector3 inertiaTensor() const;

    /// Solver iterations for the joints attached to this body (the world's count applies to contacts).
    /// Most solver iterations a body asks for; more would stall the step without a visible gain.
    static constexpr int kMaxSolverIterations = 255;
    int solverIterations() const { return solverIterations_; }
    void solverIterations(int value);
    /// Largest angular speed the body reaches, radians per second (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void maxAngularVelocity(float value) { maxAngularVelocity_ = value < 0.0f ? 0.0f : value; }

    /// Linear velocity of the origin of the centre of mass, world space (m/s).
    Vector3 velocity() const;
    void velocity(const Vector3& value);
    /// Angular velocity, world space (rad/s).
    Vector3 angularVelocity() const;
    void angularVelocity(const Vector3& value);

    /// The body's pose in the simulation (position of the transform's origin, world space).
    Vector3 position() const;
    /// Teleports the body (and its transform) without touching its velocity or its joints' setup.
    void position(const Vector3& value);
    Quaternion rotation() const;
    void rotation(const Quaternion& value);

    /// Kinematic: moves the body to `value` during the next step (pushing what is in the way).
    /// Dynamic: teleports like position().
    void MovePosition(const Vector3& value);
    /// Kinematic: turns the body to `value` during the next step. Dynamic: like rotation().
    void MoveRotation(const Quaternion& value);

    /// Adds a world-space force for the next step: Force (N), Acceleration (m/s²), Impulse (N·s)
    /// or VelocityChange (m/s). Δv after the step: F·dt/m, a·dt, J/m, dv.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// AddForce with the vector in the body's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a world-space torque: Force (N·m), Acceleration (rad/s², independent of inertia),
    /// Impulse (N·m·s) or VelocityChange (rad/s).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// AddTorque with the vector in the body's local axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the force plus the torque it makes about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point (m/s).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// Puts the body to sleep: it stops and stays still until something wakes it.
    void Sleep();
    /// Wakes the body.
    void WakeUp();
    bool IsSleeping() const;

    /// Serialised fields: mass, drag, angularDrag, useGravity, isKinematic, interpolation,
    /// collisionDetectionMode, constraints.
    void Reflect(Visitor& v);

    /// Joins the simulation when the object becomes active.
    void OnEnable() override;
    /// Leaves the simulation (its joints lose their constraints).
    void OnDisable() override;

    /// True once a step left this body's pose or velocity not finite; the world then held it
    /// kinematic at its last finite pose (or switched its object off when it never had one).
    bool wasNotFinite() const { return wasNotFinite_; }

    /// Simulation state owned by the world (internal).
    physics_detail::BodyState* state() const { return state_.get(); }

private:
    friend class PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool detectCollisions_ = true;
    bool wasNotFinite_ = false;
    int solverIterations_;
    float maxAngularVelocity_ = 7.0f;
    bool explicitCenterOfMass_ = false;
    Vector3 centerOfMass_;
    std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
