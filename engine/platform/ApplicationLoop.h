#pragma once

#include "engine/platform/FramePacer.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/LaunchOptions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace engine {

class Engine;
class GameWindow;

/// The frame loop of one run. Windowed: reads the window's events, ticks the engine with the
/// real frame time, shows the frame, and paces to Application::targetFrameRate when vsync does
/// not. Headless: no window and no video system, a fixed 1/60 s frame, as fast as the CPU allows.
/// Either way the run ends at --frames or --seconds, at Application::Quit(), when the window is
/// closed (or Escape pressed), or on Ctrl+C when headless; without limits a headless run lasts
/// until one of the others. When no display is found a windowed run becomes headless.
class ApplicationLoop {
public:
    /// Frames per second of game time in a headless run.
    static constexpr int kHeadlessFramesPerSecond = 60;
    /// Frame time of a headless run, seconds.
    static constexpr float kHeadlessFrameSeconds = 1.0f / kHeadlessFramesPerSecond;

    explicit ApplicationLoop(const LaunchOptions& options);
    /// Closes the window if still open.
    ~ApplicationLoop();
    ApplicationLoop(const ApplicationLoop&) = delete;
    ApplicationLoop& operator=(const ApplicationLoop&) = delete;

    /// Whether a window could be shown: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
    static bool DisplayAvailable();

    /// Chooses windowed or headless, opens the window and sets the Screen; false (logged) when a
    /// window was wanted, a display exists and still no window opened.
    bool Open();
    /// Runs one frame; false when the run is over (then no frame was run, or it was the last).
    bool Step(Engine& engine);
    /// Ends the run: asks the renderer for the --screenshot, writes the --report. Returns the
    /// exit code: 0, or 1 when a requested screenshot or report could not be written.
    int Finish();

    /// Whether this run has no window (asked for, or no display found).
    bool headless() const { return headless_; }
    /// Frames run so far.
    int64_t frames() const { return frames_; }
    /// Sum of the frame times given to the engine, seconds.
    double simulatedSeconds() const { return simulated_; }
    /// Why the run ended (empty while it runs): "frames", "seconds", "quit", "window closed",
    /// "interrupted".
    const std::string& endReason() const { return endReason_; }
    /// The window, or null when headless.
    GameWindow* window() { return window_.get(); }
    /// CPU timings of the frames run so far.
    const FrameStats& stats() const { return stats_; }

private:
    using Clock = std::chrono::steady_clock;

    bool CheckEnd();
    void Pace();
    /// The given time of frame `frame` (0-based) of a replay.
    float FrameSecondsAt(int64_t frame) const;
    /// --random-input: presses or releases the primary button when the current hold or pause is
    /// over, and draws the next one's length.
    void RandomFinger();

    LaunchOptions options_;
    std::unique_ptr<GameWindow> window_;
    FrameStats stats_;
    bool headless_ = false;
    bool opened_ = false;
    bool finished_ = false;
    bool handlersInstalled_ = false;
    int64_t frames_ = 0;
    double simulated_ = 0.0;
    std::string endReason_;
    Clock::time_point startedAt_;
    Clock::time_point lastFrameStart_;
    FramePacer pacer_;
    std::mt19937 fingerRandom_;
    bool fingerDown_ = false;
    int64_t fingerNextFrame_ = 0;
};

/// A whole run: takes the options into Application (profile, frame rate, vsync, seed), opens the
/// loop, makes the engine with its input system, lets `setupScene` build the first scene (the
/// window and GL context already exist), runs frames until the end and returns the exit code.
/// The engine is destroyed before the window closes.
int RunApplication(const LaunchOptions& options, const std::function<void(Engine&)>& setupScene);

}  // namespace engine
