#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Visitor;
}

/// A tool for trying things out in a scene: the left and right arrow keys turn the object about
/// its own up axis.
class TEST : public engine::GameBehaviour {
    PC_COMPONENT(TEST)
public:
    /// Turning speed while an arrow key is held, degrees per second.
    static constexpr float kTurnSpeed = 45.0f;

    /// No settings.
    void Reflect(engine::Visitor& v);

    /// Turns by the held keys: left at -kTurnSpeed, right at +kTurnSpeed (both cancel out).
    void Update() override;
};
