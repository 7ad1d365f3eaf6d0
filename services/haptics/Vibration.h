#pragma once

#include "engine/assets/EnumNames.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace haptics {

/// The haptics a device can play, passed through unchanged from the game.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};
PC_ENUM_NAMES(HapticKind, "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact",
              "HeavyImpact", "RigidImpact", "SoftImpact", "None")

/// Number of haptic kinds.
inline constexpr int kHapticKindCount = static_cast<int>(HapticKind::None) + 1;

/// The data name of a kind ("MediumImpact"); empty for a value outside the enum.
std::string_view HapticKindName(HapticKind kind);

/// One haptic the game asked the device to play.
struct HapticRequest {
    HapticKind kind = HapticKind::None;
    /// Game time of the request, seconds.
    float time = 0.0f;
};

/// What the game did with the device's haptic engine.
enum class HapticEngineCall { Initialize, Release };

/// One start or release of the haptic engine.
struct HapticEngineEvent {
    HapticEngineCall call = HapticEngineCall::Initialize;
    /// Game time of the call, seconds.
    float time = 0.0f;
};

/// The vibration device as the game sees it. A desktop has no vibrator, so every request is only
/// recorded (kind and game time), with the start and release of the haptic engine: tests and the
/// run report read the record; nothing falls back to another device. Each request also counts
/// in the run report as "haptics.requests.<Kind>".
class Vibration {
public:
    Vibration() = delete;

    /// Plays a haptic of `kind` (records it; None is recorded too, as the device would be asked).
    static void Haptic(HapticKind kind);
    /// Starts the device's haptic engine (on phones it must run before haptics play).
    static void InitializeHapticEngine();
    /// Releases the device's haptic engine.
    static void ReleaseHapticEngine();
    /// Whether the haptic engine was started and not released since.
    static bool hapticEngineRunning();

    /// The latest requests, oldest first (at most kRecordLimit; older ones are dropped, the
    /// totals keep counting).
    static const std::vector<HapticRequest>& requests();
    /// Every start and release of the haptic engine, oldest first (at most kRecordLimit).
    static const std::vector<HapticEngineEvent>& engineEvents();
    /// Requests of `kind` since the last Reset.
    static int64_t CountRequests(HapticKind kind);
    /// Every request since the last Reset.
    static int64_t TotalRequests();

    /// Forgets every record and stops the haptic engine (a new run, a new test).
    static void Reset();

    /// Entries each record keeps.
    static constexpr size_t kRecordLimit = 4096;
};

}  // namespace haptics
