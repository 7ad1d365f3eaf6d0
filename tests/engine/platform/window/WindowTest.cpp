/*
 * Runs the application loop and GameWindow against an SDL video driver and checks window size,
 * input, pausing and the ways a run ends. Most tests hand a hook to a FrameScript, push window
 * events from its Update in one frame and look for their effect in a later one. Results come back
 * through captured variables, the exit code and the JSON report written to the scratch folder. Two
 * tests open a GameWindow directly, without the loop, to examine sizing and the fullscreen
 * fallback.
 */
#include "support/engine/VideoDriver.h"
#include "tests/engine/platform/PlatformTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/RunReport.h"
#include "engine/platform/WindowEvents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using engine::Application;
using engine::GameWindow;
using engine::Input;
using engine::KeyCode;
using engine::LaunchOptions;
using engine::TouchPhase;
using engine::WindowEvents;

namespace {

// Skips a test when no driver can open a window; otherwise it selects that driver through the
// environment before the test body opens anything. The helpers build options, run the loop with a
// per-frame hook and read the report back.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testsupport::AnyWindowDriver().empty())
            GTEST_SKIP() << "no SDL video driver (offscreen or dummy) can open a window here";
        driver_.emplace("SDL_VIDEODRIVER", testsupport::AnyWindowDriver());
    }

    // The frame count is an upper bound. Tests that expect an earlier end pass 100, so a lost
    // event shows up as a wrong frame count instead of a hang.
    LaunchOptions Windowed(int frames) const {
        LaunchOptions o;
        o.frames = frames;
        o.vsync = false;
        o.fps = 0;  // no pacing: run the frames as fast as they come
        o.reportPath = scratch / "report.json";
        return o;
    }
    // Reads the file anew on each call, so it is only of use after the run has returned. Parsing
    // throws on malformed text, which fails the test.
    nlohmann::json Report() const {
        return nlohmann::json::parse(engine::ReadTextFile(scratch / "report.json"));
    }

    // Runs with a FrameScript whose Update calls `onFrame(frame)`.
    int Run(const LaunchOptions& o, std::function<void(int64_t)> onFrame, FrameScript** out = nullptr) {
        return engine::RunApplication(o, [&](engine::Engine&) {
            FrameScript* s = engine::GameObject::Create("script")->AddComponent<FrameScript>();
            s->onUpdate = onFrame;
            // Filled during setup, before the first Update, so a hook may capture the caller's
            // pointer by reference and use it from frame 1 on.
            if (out) *out = s;
        });
    }

    ScratchFolder scratch;
    // Optional because the driver name is known only once SetUp has found one.
    std::optional<EnvGuard> driver_;
};

TEST_F(WindowTest, OpensTicksAFewFramesAndClosesCleanly) {
    bool windowDuringSetup = false;
    int updates = 0;
    LaunchOptions o = Windowed(5);
    o.windowSizeGiven = true;  // as --window 540x960: the size is kept whatever the screen
    const int code = engine::RunApplication(o, [&](engine::Engine&) {
        // The window must already be open when the setup callback runs, so that setup code can
        // rely on its size.
        windowDuringSetup = GameWindow::current() != nullptr && GameWindow::current()->isOpen();
        auto* s = engine::GameObject::Create("script")->AddComponent<FrameScript>();
        s->onUpdate = [&](int64_t) { ++updates; };
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(windowDuringSetup);
    EXPECT_EQ(updates, 5);
    // The loop has to withdraw the current window before it returns.
    EXPECT_EQ(GameWindow::current(), nullptr);
    const auto j = Report();
    EXPECT_EQ(j["frames"], 5);
    EXPECT_EQ(j["headless"], false);
    EXPECT_EQ(j["endReason"], "frames");
    // Simulated time moves on even though fps = 0 turns pacing off.
    EXPECT_GT(j["simulatedSeconds"].get<double>(), 0.0);
    // A 540 × 960 window is all game view (on a display without high-density scaling).
    EXPECT_EQ(engine::Screen::width(), 540);
    // Read after the run: Screen still reports the last view size when the window is gone.
    EXPECT_EQ(engine::Screen::height(), 960);
}

TEST_F(WindowTest, AnOffscreenWindowKeepsItsSizeUpToTheLimitAndPacesItself) {
    struct Case {
        int width, height;
        bool given;
        int expectedWidth, expectedHeight;
        bool logged;
    };
    if (testsupport::AnyWindowDriver() != "offscreen") GTEST_SKIP() << "no offscreen video driver here";
    const int most = GameWindow::kMaxOffscreenSide;
    // Both sides shrink by one factor, so the shape survives: 20000 × 10000 is 2:1 and becomes
    // most × most / 2.
    const Case cases[] = {
        {540, 960, false, 540, 960, false},  // the default size: no screen to shrink it for
        {16384, 16384, true, most, most, true},
        {20000, 10000, true, most, most / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        LaunchOptions o;
        o.windowWidth = c.width;
        o.windowHeight = c.height;
        o.windowSizeGiven = c.given;
        o.vsync = true;
        engine::Application::Configure(o);
        engine::LogCapture cap;
        GameWindow window;
        ASSERT_TRUE(window.Open(o, true)) << cap.Text();
        EXPECT_TRUE(window.offscreen());
        EXPECT_EQ(window.videoDriver(), "offscreen");
        const engine::GameViewLayout& layout = window.layout();
        EXPECT_EQ(layout.windowWidth, c.expectedWidth);
        EXPECT_EQ(layout.windowHeight, c.expectedHeight);
        // The message is expected exactly when the size was reduced, so the default size must log
        // nothing.
        EXPECT_EQ(cap.Contains(engine::Fmt("PLATFORM: --window {}x{} does not fit an offscreen window",
                                           c.width, c.height)),
                  c.logged)
            << cap.Text();
        // Nothing waits for a display offscreen, so vsync never paces the frames.
        window.BeginFrame();
        EXPECT_FALSE(window.vsyncActive());
        window.Close();
    }
}

TEST_F(WindowTest, FullscreenWithoutAWindowManagerFallsBackToAWindowTheSizeOfTheDisplay) {
    // Only an X server without a window manager shows the fault (PAPERCUT_TEST_XVFB=1 ./run test).
    EnvGuard x11("SDL_VIDEODRIVER", "x11");
    LaunchOptions o;
    o.fullscreen = true;
    engine::LogCapture cap;
    GameWindow window;
    // Failing to open means that there is no X server to test against, not that the fallback is
    // broken.
    if (!window.Open(o)) GTEST_SKIP() << "no X display here";
    // The log line is the sign that the fallback was taken. Without it the display has a window
    // manager and the checks below would not apply.
    if (!cap.Contains("PLATFORM: --fullscreen needs a window manager")) {
        window.Close();
        GTEST_SKIP() << "a window manager runs on this display";
    }
    int displayWidth = 0, displayHeight = 0;
    ASSERT_TRUE(window.DisplaySize(displayWidth, displayHeight));
    EXPECT_EQ(window.layout().windowWidth, displayWidth);
    EXPECT_EQ(window.layout().windowHeight, displayHeight);
    EXPECT_EQ(cap.Count("showing a window the size of the display instead"), 1) << cap.Text();
    window.Close();
}

TEST_F(WindowTest, MouseAndFingersArriveAsSeparateInput) {
    // One snapshot per frame, so seen[n] belongs to frame n + 1. The phase starts as Canceled,
    // which keeps a frame without a touch from passing for Began or Ended.
    struct Seen {
        int touches = 0;
        TouchPhase phase = TouchPhase::Canceled;
        engine::Vector2 touchAt;
        bool mouseHeld = false, mouseDown = false;
        engine::Vector3 mouseAt;
    };
    std::vector<Seen> seen;
    engine::Vector2 expectTouch, expectMouse;
    const int code = Run(Windowed(5), [&](int64_t f) {
        Seen s;
        s.touches = Input::touchCount();
        if (s.touches > 0) {
            s.phase = Input::GetTouch(0).phase;
            s.touchAt = Input::GetTouch(0).position;
        }
        s.mouseHeld = Input::GetMouseButton(0);
        s.mouseDown = Input::GetMouseButtonDown(0);
        s.mouseAt = Input::mousePosition();
        // The snapshot is stored before any event is pushed, so an event pushed in frame f first
        // shows in the snapshot of frame f + 1.
        seen.push_back(s);
        const engine::GameViewLayout& l = GameWindow::current()->layout();
        if (f == 1) {
            EXPECT_TRUE(WindowEvents::PushFinger(123456789, TouchPhase::Began, 0.5f, 0.25f));
            expectTouch = l.FractionToGame(0.5f, 0.25f);
        } else if (f == 2) {
            EXPECT_TRUE(WindowEvents::PushFinger(123456789, TouchPhase::Ended, 0.5f, 0.25f));
            // Integer division may drop a fraction, so the expected position is worked out from
            // the same x and y that are pushed.
            const int x = l.windowWidth / 4, y = l.windowHeight / 2;
            EXPECT_TRUE(WindowEvents::PushMouseButton(0, true, x, y));
            expectMouse = l.PointToGame(static_cast<float>(x), static_cast<float>(y));
        }
    });
    ASSERT_EQ(code, 0);
    // The checks below index the snapshots and need all five to exist.
    ASSERT_EQ(seen.size(), 5u);
    // Frame 2: the finger is down, and it is no mouse click.
    EXPECT_EQ(seen[1].touches, 1);
    EXPECT_EQ(seen[1].phase, TouchPhase::Began);
    EXPECT_FALSE(seen[1].mouseHeld);
    EXPECT_EQ(seen[1].touchAt, expectTouch);
    // A quarter down from the top is three quarters up from the bottom of the game view.
    EXPECT_NEAR(seen[1].touchAt.x, engine::Screen::width() * 0.5, 2.0);
    // In a 540 × 960 view this is 960 − 0.25 × 960 = 720, since touches count from the top and the
    // game from the bottom.
    EXPECT_NEAR(seen[1].touchAt.y, engine::Screen::height() * 0.75, 2.0);
    // Frame 3: the finger lifted, the mouse pressed; the touch did not leave a click behind.
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_TRUE(seen[2].mouseDown);
    EXPECT_EQ(seen[2].mouseAt, expectMouse.ToVector3());
    EXPECT_NEAR(seen[2].mouseAt.x, engine::Screen::width() * 0.25, 2.0);
    EXPECT_NEAR(seen[2].mouseAt.y, engine::Screen::height() * 0.5, 2.0);
    // Frame 4: the touch is gone, the button still held.
    EXPECT_EQ(seen[3].touches, 0);
    EXPECT_TRUE(seen[3].mouseHeld);
    // No release was pushed: held lasts, while down is true only in the frame of the press.
    EXPECT_FALSE(seen[3].mouseDown);
}

TEST_F(WindowTest, EscapeEndsTheRunCleanly) {
    std::vector<bool> spaceDown;
    const int code = Run(Windowed(100), [&](int64_t f) {
        spaceDown.push_back(Input::GetKeyDown(KeyCode::Space));
        // Space is seen as down in frame 2 only. Frame 3 reads false although the key was never
        // released.
        if (f == 1) WindowEvents::PushKey(KeyCode::Space, true);
        if (f == 3) WindowEvents::PushKey(KeyCode::Escape, true);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(spaceDown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Report()["frames"], 3);  // the frame after Escape never runs
    EXPECT_EQ(Report()["endReason"], "window closed");
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    const int code = Run(Windowed(100), [](int64_t f) {
        // The frame that pushes the close still completes, so the report counts 2 frames out of
        // 100.
        if (f == 2) WindowEvents::PushClose();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Report()["frames"], 2);
    EXPECT_EQ(Report()["endReason"], "window closed");
}

TEST_F(WindowTest, MinimisingPausesAndRestoringResumes) {
    FrameScript* script = nullptr;
    std::vector<bool> pauses;
    const int code = Run(
        Windowed(5),
        [&](int64_t f) {
            if (f == 1) WindowEvents::PushMinimised(true);
            // Pushed from Update in frame 3, so the test also needs frames to keep running while
            // the window is minimised.
            if (f == 3) WindowEvents::PushMinimised(false);
            // Copied inside the last frame, so a pause call made after it would not enter the
            // comparison.
            if (f == 5) pauses = script->pauses;
        },
        &script);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, AWideWindowLetterboxesTheGameView) {
    engine::PixelRect view;
    const int code = Run(Windowed(3), [&](int64_t f) {
        // The layout is read two frames later, which gives the resize event time to arrive.
        if (f == 1) GameWindow::current()->SetSize(1080, 960);
        if (f == 3) view = GameWindow::current()->layout().view;
    });
    ASSERT_EQ(code, 0);
    if (view.width == 0) GTEST_SKIP() << "the driver kept the old size";
    EXPECT_GT(view.x, 0);  // bars left and right
    EXPECT_EQ(view.y, 0);
    // Screen describes the game view, not the window: for 1080 × 960 the view is 960 × 9 / 16 =
    // 540 wide, with (1080 − 540) / 2 = 270 on either side.
    EXPECT_EQ(engine::Screen::width(), view.width);
    EXPECT_EQ(engine::Screen::height(), view.height);
    EXPECT_NEAR(static_cast<double>(view.width) / view.height, 9.0 / 16.0, 0.01);
}

}  // namespace
