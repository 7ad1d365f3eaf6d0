#pragma once

#include <cstdint>

namespace engine {

/// The game clock, advanced by the engine's Tick. All values in seconds of game time
/// unless named "unscaled" or "realtime".
struct Time {
    /// Game time at the start of this frame (scaled).
    static inline float time = 0.0f;
    /// Seconds since the previous frame (scaled); inside FixedUpdate it is fixedDeltaTime.
    static inline float deltaTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    /// Length of one physics step.
    static inline float fixedDeltaTime = 0.02f;
    /// Game time of the current (or last) physics step.
    static inline float fixedTime = 0.0f;
    /// Longest frame the clock accepts; longer frames are clamped to it.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Scale applied to the frame time (0 pauses game time).
    static inline float timeScale = 1.0f;
    /// Frames started since the engine began.
    static inline int64_t frameCount = 0;
    /// True while the engine runs physics steps and their callbacks.
    static inline bool inFixedTimeStep = false;

    /// Wall-clock seconds since the program started.
    static double realtimeSinceStartup();

    /// Puts every value back to its start (new engine, new test).
    static void Reset();
};

}  // namespace engine
