#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

/// Joins input to the frame: at the start of every Tick it applies the events fed to
/// InputState since the previous frame, so windowed and headless (scripted) runs behave alike.
class InputSystem : public EngineSystem {
public:
    /// Order to register with Engine::AddSystem so input runs before every other system.
    static constexpr int kOrder = -1000;

    void OnFrameBegin() override;
};

}  // namespace engine
