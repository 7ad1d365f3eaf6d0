#pragma once

namespace engine {

/// Keeps a steady frame rate when nothing else (vsync) does: after each frame it says when the
/// next one should start. The cadence is kept through small delays; a frame later than one
/// whole period starts the cadence again from now instead of rushing to catch up.
class FramePacer {
public:
    /// When the next frame should start, given the time `now` at the end of a frame and the
    /// target rate (times in seconds on any steady clock). A rate of 0 or less returns `now`.
    double NextFrameStart(double now, int framesPerSecond);
    /// Forgets the cadence (after a pause, or when vsync takes over).
    void Reset() { started_ = false; }

private:
    bool started_ = false;
    double deadline_ = 0.0;
};

}  // namespace engine
