#pragma once

namespace engine {

/// Rendering settings the game may change while it runs.
class QualitySettings {
public:
    /// Display refreshes per frame: 0 does not wait for the display (the loop paces to
    /// Application::targetFrameRate), 1 waits for every refresh, 2 for every second one.
    /// The window applies a change before its next frame.
    static int vSyncCount();
    /// Sets the count, clamped to 0 … 4.
    static void vSyncCount(int value);
};

}  // namespace engine
