#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Visitor;
}  // namespace engine

/// Gives the body of its object a gravity of its own: while the body uses gravity, it falls
/// with `gravity` instead of the world's.
class CustomGravity : public engine::GameBehaviour {
    PC_COMPONENT(CustomGravity)
public:
    /// The gravity this body falls with, world space, units per second squared.
    engine::Vector3 gravity;
    /// The body; taken from the object on first use when not set. None: nothing happens.
    engine::Ref<engine::Rigidbody> rb;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Adds the difference between this gravity and the world's for this step.
    void FixedUpdate() override;
};
