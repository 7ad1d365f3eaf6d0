#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// Pushes the body of its object with a constant acceleration, in world axes and in the body's
/// own axes, whatever its mass.
class ConstantAcceleration : public engine::GameBehaviour {
    PC_COMPONENT(ConstantAcceleration)
public:
    /// Acceleration in world axes, units per second squared.
    engine::Vector3 acceleration;
    /// Acceleration in the body's own axes, units per second squared.
    engine::Vector3 RelativeAcceleration;
    /// The body pushed; taken from the object on first use when not set. None: nothing happens.
    engine::Ref<engine::Rigidbody> RB;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Adds both accelerations for this step.
    void FixedUpdate() override;
};
