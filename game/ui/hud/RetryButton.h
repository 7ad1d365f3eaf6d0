#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// The game-over screen's retry: an interstitial ("retry"), then the start screen and a fresh
/// level.
class RetryButton : public engine::GameBehaviour {
    PC_COMPONENT(RetryButton)
public:
    /// Placement name of the interstitial.
    static constexpr const char* kPlacement = "retry";

    /// Shows the interstitial; when it closes, back to the start screen and a fresh level.
    void Retry();
};
