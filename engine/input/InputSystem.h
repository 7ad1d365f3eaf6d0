#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"

namespace engine {

/// Joins input to the frame: at the start of every Tick it applies the events fed to
/// InputState since the previous frame, so windowed and headless (scripted) runs behave alike.
class InputSystem : public EngineSystem {
public:
    /// Slot to join with Engine::AddSystem (the caller owns the input system: windowed runs feed
    /// it from the window, tests and tools script it).
    static constexpr SystemOrder kOrder = SystemOrder::Input;

    void OnFrameBegin() override;
};

}  // namespace engine
