#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
class Visitor;
}  // namespace engine

/// Moves a heavy blade up and down on a sliding joint: it rises slowly on a strongly damped spring,
/// waits, then drops fast as a heavy, lightly damped mass, and so on. The cutting is done by the
/// ObstacleBlade on the blade.
class Guillotine : public engine::GameBehaviour {
    PC_COMPONENT(Guillotine)
public:
    /// Joint on which the blade slides along its y axis.
    engine::Ref<engine::ConfigurableJoint> guideJoint;
    /// The blade's body.
    engine::Ref<engine::Rigidbody> bladeRB;
    /// Ends of the travel, local to the guillotine; only their distance d is used: the drive pulls
    /// the blade to d above its rest pose, or d below it.
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    /// Seconds spent down before rising.
    float downDelay = 2.0f;
    /// Mass of the blade while it falls, kg.
    float downMass = 100.0f;
    /// Drive spring and damper while it falls, per kg of mass.
    float downSpring = 10.0f;
    float downDamper = 1.0f;
    /// Seconds spent up before falling.
    float upDelay = 2.0f;
    /// Mass of the blade while it rises, kg.
    float upMass = 10.0f;
    /// Drive spring and damper while it rises, per kg of mass.
    float upSpring = 10.0f;
    float upDamper = 10.0f;
    /// True while the blade is going down or is down.
    bool isDown = false;
    /// Seconds in the present state.
    float timer = 0.0f;

    void Reflect(engine::Visitor& v);
    /// Starts up.
    void Start() override;
    /// Counts the time in the state and switches when it has lasted its delay (the debug key G
    /// switches at once).
    void Update() override;

    /// Drives the blade to d above its rest pose, light and strongly damped.
    void GoUp();
    /// Drives the blade to d below its rest pose, heavy and lightly damped.
    void GoDown();

private:
    void Drive(float direction, float mass, float spring, float damper);
};
