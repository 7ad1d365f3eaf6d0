#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/paper/flight/FlightState.h"

#include <functional>

class Planer;
class Section;

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class Visitor;
}  // namespace engine

/// The flight tuning that burning, rainbow and the control variants change and ResetParameters puts
/// back (a fresh component's defaults): the controller keeps a working copy and a start copy.
struct FlightTuning {
    /// Lower bound of the climbing turn rate, degrees per second.
    float tiltSpeedMin = 50.0f;
    /// Upper bound of the climbing turn rate before the flying-backwards factor, degrees per second.
    float tiltSpeedMax = 100.0f;
    /// Growth of the climbing turn rate while climbing, degrees per second squared.
    float tiltAcc = 50.0f;
    /// Nose-up angle of a fast climb, degrees.
    float climbAngle = 45.0f;
    /// Below this speed climbing and tilting add thrust, units per second.
    float climbVelocity = 6.0f;
    /// Climbing thrust: acceleration along the head's forward, units per second squared.
    float climbtrust = 12.0f;
    /// Speed cap in every state but BIGCUTTING, units per second.
    float maxVelocity = 12.0f;
    /// Share of gravity that acts on the head.
    float gravityModifier = 0.5f;
};

/// Steers the strip's head: each frame the finger picks the state (held: climb or tilt, released:
/// fall or steer to a big-cut target), each physics step the state's target pitch turns the head
/// by a PID torque, and thrust, boost, reduced gravity and the speed cap are applied. Pitch angles
/// are degrees about the head's right axis, positive nose down; the level runs along world +z.
class FlightController : public engine::GameBehaviour {
    PC_COMPONENT(FlightController)
public:
    // --- Tuning (scene data; these are the defaults of a fresh component) ---

    /// The working values of the tuning that burning and rainbow change; serialised under their own
    /// names, as fields of the controller.
    FlightTuning tuning;
    /// Turn rate while the nose is still below the horizon at the start of a climb, degrees per second.
    float speedToGoStraight = 200.0f;
    /// At or below this speed the climb angle is stuckClimbAngle, units per second.
    float stuckVelocityMin = 1.0f;
    /// At or above this speed the climb angle is climbAngle, units per second.
    float stuckVelocityMax = 2.0f;
    /// Nose-up angle of a slow (stuck) climb, degrees.
    float stuckClimbAngle = 1.0f;
    /// Proportional gain in climbing, tilting and big-cut (per second squared).
    float P = 2000.0f;
    /// Integral gain in climbing, tilting and big-cut.
    float I = 0.0f;
    /// Derivative gain in climbing, tilting and big-cut (per second).
    float D = 50.0f;
    /// Speed at which the falling and tumbling gains start, units per second.
    float minSpeed = 0.0f;
    /// Speed at which the falling and tumbling gains are full, units per second.
    float maxSpeed = 0.0f;
    /// Allowed height of the head above the current level section, units.
    float maxHeight = 15.0f;

    // --- Scene references and state ---

    /// The head's body; taken from this object on start, none before.
    engine::Rigidbody* rb() const;
    void rb(engine::Rigidbody* value);
    /// The head's velocity at the end of the last physics step of the controller (world space).
    engine::Vector3 velocityBeforePhysicsUpdate() const { return velocityBeforePhysicsUpdate_; }
    void velocityBeforePhysicsUpdate(const engine::Vector3& value) { velocityBeforePhysicsUpdate_ = value; }

    /// The point steered to in BIGCUTTING; none outside a big-cut zone.
    engine::Ref<engine::Transform> target;

    /// Start values of `tuning`, copied on start (all zero before).
    FlightTuning initTuning{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

    /// Current state.
    FlightState flightState = FlightState::FALLING;
    /// Set once the strip has been released; climbing and tilting only start while it is true.
    bool isPlaying = false;
    /// The head's aerodynamics: on while climbing and tilting, off while falling and tumbling.
    engine::Ref<Planer> planer;
    /// Target pitch, degrees (positive nose down).
    float targetAngle = 0.0f;
    /// Integral accumulator of the PID (radians times seconds, world axes).
    engine::Vector3 integralValue;
    /// The current climb started with the nose below the horizon.
    bool goStraight = false;
    /// Current turn rate of the climb, degrees per second.
    float tiltSpeed = 0.0f;
    /// Extra acceleration along the head's forward (burning, rainbow), units per second squared.
    float boost = 0.0f;
    /// Gains in use, set by the state's step every physics step.
    float kP = 0.0f;
    float kI = 0.0f;
    float kD = 0.0f;
    /// The head is inside a big-cut zone.
    bool isBigCut = false;

    // --- Seam to the level part that marks big-cut zones ---

    /// The point a big-cut zone steers to, read from the zone's object by its marker component;
    /// while unset, zones give no target and BIGCUTTING keeps its last target angle.
    static inline std::function<engine::Transform*(engine::GameObject* zone)> bigCutTargetOf;

    // --- State entries ---

    /// Enters CLIMBING (once playing): the target starts at the head's current pitch.
    void Climb();
    /// Enters TILTING (once playing): the target starts level.
    void Tilt();
    /// Enters FALLING.
    void Fall();
    /// Enters TUMBLING; only code leaves it.
    void Tumble();
    /// Enters BIGCUTTING.
    void BigCut();

    /// The strip has been released: climbing and tilting may start.
    void Play();
    /// Back to falling and not playing (nothing if not playing).
    void Stop();
    /// Sets the extra forward acceleration.
    void SetBoost(float _boost);
    /// Restores `tuning` from its start copy.
    void ResetParameters();

    // --- Pieces of the physics step (public for tools and tests) ---

    /// The head's pitch now: signed angle from world +z to its forward about its right axis.
    float CurrentPitch() const;
    /// How far the head is above the height limit (negative below it): the limit is maxHeight above
    /// the higher joint of the main path's current section; 0 while there is no such section.
    float HeightExcess() const;
    /// The climb angle wanted at `speed` with the head `excess` units above the height limit.
    float WantedClimbAngle(float speed, float excess) const;
    /// Share of the falling gains at `speed`: 0 at minSpeed, 1 at maxSpeed (0 when they are equal).
    float FallingGainFactor(float speed) const;

    /// Serialised fields: the tuning, the big-cut target and the planer.
    void Reflect(engine::Visitor& v);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void FallingStep(float gainP, float gainD);
    void ClimbingStep();
    void TiltingStep();
    void BigCuttingStep();
    void SetPlanerEnabled(bool value);

    engine::Ref<engine::Rigidbody> rb_;
    engine::Vector3 velocityBeforePhysicsUpdate_;
};
