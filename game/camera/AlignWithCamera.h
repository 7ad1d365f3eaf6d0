#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// Keeps an object (a label, a sprite) turned like the main camera on the chosen axes.
class AlignWithCamera : public engine::GameBehaviour {
    PC_COMPONENT(AlignWithCamera)
public:
    /// Runs after the camera rig has placed the camera for the frame.
    static constexpr int kLatePhaseOrder = 1010;

    /// Added to the camera's Euler angles, degrees.
    engine::Vector3 offset;
    /// Which world Euler axes follow the camera; the others keep the object's own angle.
    bool alignOnX = true;
    bool alignOnY = true;
    bool alignOnZ = true;

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Turns the object with the main camera (nothing without one).
    void LatePhase() override;
    int LatePhaseOrder() const override { return kLatePhaseOrder; }
};
