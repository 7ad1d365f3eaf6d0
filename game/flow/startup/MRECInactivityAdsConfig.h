#pragma once

#include <string>

namespace engine {
class Visitor;
}

/// The remote record of the SDK's inactivity banner: whether it is on and how long the player
/// must be idle before it shows.
struct MRECInactivityAdsConfig {
    bool IsEnabled = false;
    /// Seconds of inactivity before the banner shows.
    float InactityScreenMrecDuration = 12.0f;

    /// "IsEnabled = True, ShowDelay = 12".
    std::string ToString() const;
    void Reflect(engine::Visitor& v);
};
