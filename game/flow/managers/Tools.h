#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// Debug actions wired to buttons of the debug interface.
class Tools : public engine::GameBehaviour {
    PC_COMPONENT(Tools)
public:
    /// Wins the level at once, unless the start screen shows (or there is no menu manager).
    void GameWon();
};
