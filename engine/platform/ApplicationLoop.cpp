/*
 * Drives one run of the game from options to exit code. RunApplication prepares the shared state
 * (Application, Random, InputState), opens a loop, builds the engine, calls Step until it returns
 * false and lets Finish write the screenshot and the report. Step takes each frame through window
 * events, choice of the frame time, engine tick and presentation, while CheckEnd settles the
 * single reason for stopping. A non-null window_ means that there is something to draw into, which
 * is not the opposite of headless_: a headless screenshot run has both.
 */
#include "engine/platform/ApplicationLoop.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/platform/RunReport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// A signal handler gets no object to work on, so the flag and the saved handlers live at file
// scope. That allows for one headless loop at a time.
volatile std::sig_atomic_t gInterrupted = 0;
struct sigaction gPreviousInt, gPreviousTerm;

// Sets the flag as well as asking for a quit: CheckEnd looks at the flag first, so the run is
// reported as "interrupted" and not as "quit".
void OnInterrupt(int) {
    gInterrupted = 1;
    Application::Quit();
}

// A variable that is set but empty counts as not set, so DISPLAY="" does not pass for a display.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

ApplicationLoop::ApplicationLoop(const LaunchOptions& options) : options_(options) {}

// Covers a loop destroyed without Finish, which otherwise has already put the signal handlers back
// and cleared handlersInstalled_.
ApplicationLoop::~ApplicationLoop() {
    if (handlersInstalled_) {
        sigaction(SIGINT, &gPreviousInt, nullptr);
        sigaction(SIGTERM, &gPreviousTerm, nullptr);
    }
    if (window_) window_->Close();
}

bool ApplicationLoop::DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

// Once it has succeeded, further calls return true and change nothing. After a failure opened_
// stays false, so Step refuses to run frames.
bool ApplicationLoop::Open() {
    if (opened_) return true;
    headless_ = options_.headless;
    if (!headless_ && !DisplayAvailable()) {
        Debug::LogWarning("No display found; running headless.");
        headless_ = true;
    }
    if (headless_ && !options_.screenshotPath.empty()) {
        // A picture needs OpenGL: drawn in memory by SDL's offscreen driver, never shown.
        window_ = std::make_unique<GameWindow>();
        if (!window_->Open(options_, true)) {
            // A failed offscreen window does not stop the run: window_ goes back to null and the
            // frames run as in a plain headless run.
            window_.reset();
            Debug::LogError(
                "PLATFORM: --headless --screenshot draws with SDL's offscreen video driver, which could not "
                "open "
                "a window; run without --headless on a display (or under xvfb-run) to take the screenshot");
        }
    }
    if (headless_) {
        if (!window_) Screen::SetSize(options_.windowWidth, options_.windowHeight);
        Screen::SetDpi(Screen::kDefaultDpi);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        // Cleared before the handlers go in, or a Ctrl+C from an earlier run in this process would
        // end this one before its first frame.
        gInterrupted = 0;
        sigaction(SIGINT, &action, &gPreviousInt);
        sigaction(SIGTERM, &action, &gPreviousTerm);
        handlersInstalled_ = true;
    }
    if (!headless_) {
        window_ = std::make_unique<GameWindow>();
        if (!window_->Open(options_)) {
            window_.reset();
            return false;
        }
    }
    opened_ = true;
    Application::SetPlaying(true, headless_);
    startedAt_ = Clock::now();
    lastFrameStart_ = startedAt_;
    return true;
}

// The first reason found sticks, so later calls cannot change it and the order of the tests
// decides between reasons that hold together. The 1e-9 lets a time that rounding left just below
// --seconds count as reached.
bool ApplicationLoop::CheckEnd() {
    if (!endReason_.empty()) return true;
    if (gInterrupted && handlersInstalled_)
        endReason_ = "interrupted";
    else if (window_ && window_->closeRequested())
        endReason_ = "window closed";
    else if (Application::quitRequested())
        endReason_ = "quit";
    else if (options_.frames > 0 && frames_ >= options_.frames)
        endReason_ = "frames";
    else if (options_.seconds > 0.0 && simulated_ + 1e-9 >= options_.seconds)
        endReason_ = "seconds";
    return !endReason_.empty();
}

void ApplicationLoop::RandomFinger() {
    if (frames_ == 0) {
        const uint32_t seed = options_.seed ? static_cast<uint32_t>(*options_.seed)
                                            : static_cast<uint32_t>(Clock::now().time_since_epoch().count());
        // The finger has its own generator, so its draws do not shift the sequence the game gets
        // from Random.
        fingerRandom_.seed(seed);
        fingerNextFrame_ = 0;
    }
    if (frames_ < fingerNextFrame_) return;
    fingerDown_ = !fingerDown_;
    InputState::FeedMouseButton(0, fingerDown_);
    // Holds and pauses of a tap (2 frames) to three seconds, short ones more often.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double u = unit(fingerRandom_);
    // Squaring u favours short waits: u = 0.5 gives 2 + 45 = 47 frames, and u close to 1 gives at
    // most 2 + 179 = 181.
    fingerNextFrame_ = frames_ + 2 + static_cast<int64_t>(u * u * 180.0);
}

bool ApplicationLoop::Step(Engine& engine) {
    if (!opened_ || finished_ || CheckEnd()) return false;

    float dt = kHeadlessFrameSeconds;
    if (window_) {
        window_->SetInputEnabled(options_.liveInput);
        window_->PollEvents([this, &engine](bool paused) {
            if (options_.liveInput) engine.SendApplicationPause(paused);
        });
        // Checked again because the events just read may have closed the window; the run then ends
        // without another tick.
        if (CheckEnd()) return false;
        const Clock::time_point now = Clock::now();
        if (!options_.frameSeconds.empty()) {
            // A replay gives each frame the time it had when it was recorded.
            dt = FrameSecondsAt(frames_);
        } else if (!options_.screenshotPath.empty()) {
            // A screenshot run shows a chosen moment: every frame is 1/60 s of game time, however
            // fast or slow the frames are drawn.
            dt = kHeadlessFrameSeconds;
        } else if (frames_ == 0) {
            // The first frame has no predecessor to measure from, and the time since Open would
            // include building the scene. It gets one frame of the target rate instead, or 1/60 s
            // when there is no cap.
            const int fps = Application::targetFrameRate();
            dt = fps > 0 ? 1.0f / static_cast<float>(fps) : kHeadlessFrameSeconds;
        } else {
            dt = static_cast<float>(Seconds(now - lastFrameStart_));
        }
        lastFrameStart_ = now;
        window_->BeginFrame();
    }

    if (!window_ && !options_.frameSeconds.empty()) dt = FrameSecondsAt(frames_);
    if (options_.randomInput && options_.liveInput) RandomFinger();
    // frames_ goes up only after the tick, so RandomFinger and FrameSecondsAt see the 0-based
    // index of the current frame. The timings are read after the tick they belong to.
    engine.Tick(dt);
    stats_.Add(engine.lastTimings());
    ++frames_;
    // Headless time is counted in whole frames so that N frames are exactly N/60 s.
    simulated_ = window_ || !options_.frameSeconds.empty()
                     ? simulated_ + dt
                     : static_cast<double>(frames_) / kHeadlessFramesPerSecond;

    if (window_) {
        const Clock::time_point presentStart = Clock::now();
        window_->Present();
        RunReport::AddCounter("platform.presentMs", Seconds(Clock::now() - presentStart) * 1000.0);
        RunReport::AddCounter("platform.presents");
        // Headless runs go as fast as the CPU allows, with or without an offscreen window.
        if (!headless_) Pace();
    }
    return !CheckEnd();
}

// Frames past the end of the recorded times get 1/60 s.
float ApplicationLoop::FrameSecondsAt(int64_t frame) const {
    const auto& times = options_.frameSeconds;
    return frame >= 0 && static_cast<size_t>(frame) < times.size() ? times[static_cast<size_t>(frame)]
                                                                   : kHeadlessFrameSeconds;
}

// Sleeps until the next frame is due; a frame that is already late starts at once. While minimised
// the rate is at most 30: a target of 60 becomes 30, 20 stays 20, and no cap becomes 30.
void ApplicationLoop::Pace() {
    int fps = Application::targetFrameRate();
    if (window_->minimised()) {
        // Nothing is shown: no reason to run flat out.
        fps = fps > 0 ? std::min(fps, 30) : 30;
    } else if (window_->vsyncActive()) {
        pacer_.Reset();
        return;
    }
    const double now = Seconds(Clock::now().time_since_epoch());
    const double next = pacer_.NextFrameStart(now, fps);
    if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
}

// Only the first call does the work; a later one returns 0. A failed screenshot sets the code to 1
// but the report is still written.
int ApplicationLoop::Finish() {
    if (finished_) return 0;
    finished_ = true;
    if (endReason_.empty()) endReason_ = "quit";
    // Taken before the screenshot and the report, so their writing does not count as run time.
    const double wall = opened_ ? Seconds(Clock::now() - startedAt_) : 0.0;
    int code = 0;
    Debug::Log(Fmt("PLATFORM: run ended after {} frames ({})", frames_, endReason_));

    if (!options_.screenshotPath.empty()) {
        const auto& handler = Application::screenshotHandler();
        if (!handler) {
            Debug::LogError(
                Fmt("PLATFORM: --screenshot {}: no renderer is installed to capture frames; nothing "
                    "was written",
                    options_.screenshotPath));
            code = 1;
        } else if (!handler(options_.screenshotPath)) {
            Debug::LogError(
                Fmt("PLATFORM: --screenshot {}: the renderer could not write it", options_.screenshotPath));
            code = 1;
        }
    }

    if (!options_.reportPath.empty()) {
        RunSummary summary;
        summary.frames = frames_;
        summary.simulatedSeconds = simulated_;
        summary.wallSeconds = wall;
        summary.peakMemoryKiB = ProcessInfo::PeakResidentKiB();
        summary.platform = std::string(DeviceProfileName(options_.platform));
        summary.headless = headless_;
        summary.endReason = endReason_;
        summary.seed = options_.seed;
        summary.commandLine = options_.arguments;
        if (!RunReport::Write(options_.reportPath, summary, stats_)) code = 1;
    }
    // Put back only after the files are written, so that Ctrl+C during the writing does not cut it
    // short.
    if (handlersInstalled_) {
        sigaction(SIGINT, &gPreviousInt, nullptr);
        sigaction(SIGTERM, &gPreviousTerm, nullptr);
        handlersInstalled_ = false;
    }
    Application::SetPlaying(false, headless_);
    return code;
}

int RunApplication(const LaunchOptions& given, const std::function<void(Engine&)>& setupScene) {
    // Without --seed the seed comes from the clock; either way the run starts from a known seed,
    // which the report records so that the run can be replayed.
    LaunchOptions options = given;
    if (!options.seed)
        options.seed = static_cast<int32_t>(
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Application::Configure(options);
    // A Quit() left from an earlier run would end this one at its first CheckEnd.
    Application::ClearQuit();
    Random::InitState(*options.seed);
    InputState::Reset();

    ApplicationLoop loop(options);
    if (!loop.Open()) return 1;
    int code = 0;
    {
        // The engine is given a pointer to the input system, so input is declared first and
        // destroyed last. Finish runs inside this block because the screenshot handler needs the
        // renderer still in place.
        InputSystem input;
        Engine engine;
        engine.AddSystem(&input, InputSystem::kOrder);
        if (setupScene) setupScene(engine);
        while (loop.Step(engine)) {
        }
        code = loop.Finish();
    }
    return code;
}

}  // namespace engine
