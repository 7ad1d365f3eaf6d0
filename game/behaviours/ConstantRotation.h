#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Turns its object at a constant rate of Euler angles, in world or local angles. Synchronous
/// objects take their angles from the game clock, so every one of them turns in step.
class ConstantRotation : public engine::GameBehaviour {
    PC_COMPONENT(ConstantRotation)
public:
    /// Turning rate per Euler axis, degrees per second.
    engine::Vector3 Speed;
    /// Drive the world Euler angles rather than the local ones.
    bool UseWorldSpace = false;
    /// Set the angles to Speed × game time instead of adding Speed × frame time.
    bool Synchrone = false;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Turns the object for this frame.
    void Update() override;

private:
    engine::Vector3 CurrentAngles() const;
    void SetAngles(const engine::Vector3& angles);

    // The Euler angles last written. A rotation read back as Euler angles comes out in one
    // canonical form (x within ±90), so adding to what is read back would stall an axis at 90;
    // adding to the angles last written instead turns smoothly, as long as nothing else has
    // turned the object in between.
    engine::Vector3 writtenAngles;
    bool hasWrittenAngles = false;
};
