#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Keeps an object (a label, a sprite) looking at the main camera's position.
class LookCamera : public engine::GameBehaviour {
    PC_COMPONENT(LookCamera)
public:
    /// Runs after the camera rig has placed the camera for the frame.
    static constexpr int kLatePhaseOrder = 1010;

    /// Added to the object's Euler angles once it looks at the camera, degrees.
    engine::Vector3 offset;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Turns the object to the main camera (nothing without one).
    void LatePhase() override;
    int LatePhaseOrder() const override { return kLatePhaseOrder; }
};
