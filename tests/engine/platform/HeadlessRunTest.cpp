/*
 * Runs the application loop without a window and judges each run by its exit code, its JSON report
 * and the static state it leaves behind. Most tests fill in LaunchOptions, pass RunApplication a
 * setup callback that puts a FrameScript in the scene, and let the script's onUpdate record or
 * trigger things by frame number. Unless frame times are given, a frame lasts 1/60 s of simulated
 * time however fast the machine is, which makes exact frame counts possible. One test steps
 * ApplicationLoop by hand, and another only configures Application.
 */
#include "tests/engine/platform/PlatformTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/RunReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

using engine::Application;
using engine::LaunchOptions;
using engine::RunApplication;

namespace {

/// A headless run writing its report to a scratch folder (the application, run report and screen
/// start fresh with every test).
class HeadlessRunTest : public ::testing::Test {
protected:
    // No limit is set here. A test that adds neither frames nor seconds must end the run itself,
    // by Quit or a signal, or it never returns.
    LaunchOptions Headless() const {
        LaunchOptions o;
        o.headless = true;
        o.reportPath = scratch / "report.json";
        return o;
    }
    // The file is parsed anew on each call and so describes the latest run. Keep the returned
    // value if a later run in the same test will overwrite the report. Parsing throws when the
    // file is missing or empty.
    nlohmann::json Report() const {
        return nlohmann::json::parse(engine::ReadTextFile(scratch / "report.json"));
    }

    ScratchFolder scratch;
};

// Adds a FrameScript to the scene and hands it to `out`.
std::function<void(engine::Engine&)> WithScript(FrameScript** out,
                                                std::function<void(int64_t)> onUpdate = {}) {
    // The script is created when the run calls this setup, not when WithScript is called. `out` is
    // a plain pointer to the caller's variable, which must therefore outlive the run; `onUpdate`
    // is copied, but whatever it captured by reference must outlive the run too.
    return [out, onUpdate](engine::Engine&) {
        *out = engine::GameObject::Create("script")->AddComponent<FrameScript>();
        (*out)->onUpdate = onUpdate;
    };
}

TEST_F(HeadlessRunTest, FrameLimitGivesExactFramesAndSimulatedTime) {
    // One frame covers a run that ends at once, shorter than a physics step. The longer runs would
    // show a count that drifts.
    for (int frames : {1, 30, 120}) {
        LaunchOptions o = Headless();
        o.frames = frames;
        FrameScript* script = nullptr;
        int64_t lastFrame = 0;
        float lastDelta = 0;
        ASSERT_EQ(RunApplication(o, WithScript(&script,
                                               [&](int64_t f) {
                                                   lastFrame = f;
                                                   lastDelta = engine::Time::deltaTime;
                                               })),
                  0);
        // Equality here means that frame numbers start at 1 and that no update runs after the
        // limit.
        EXPECT_EQ(lastFrame, frames);
        EXPECT_FLOAT_EQ(lastDelta, 1.0f / 60.0f);
        const auto j = Report();
        EXPECT_EQ(j["frames"], frames);
        // Simulated time follows from the frame count alone: 30 frames give 0.5 s and 120 give 2
        // s.
        EXPECT_DOUBLE_EQ(j["simulatedSeconds"].get<double>(), frames / 60.0);
        EXPECT_EQ(j["endReason"], "frames");
        EXPECT_EQ(j["headless"], true);
        EXPECT_EQ(j["platform"], "ios");
        // 0.02 s physics steps in frames / 60 s (the clock may keep a fraction of a step).
        EXPECT_NEAR(j["fixedSteps"].get<double>(), frames / 60.0 / 0.02, 1.0);
        EXPECT_GT(j["peakMemoryKiB"].get<int64_t>(), 0);
        // Real time depends on the machine, so it only has a lower bound.
        EXPECT_GE(j["wallSeconds"].get<double>(), 0.0);
        for (const char* phase : {"input", "fixed", "update", "late", "render", "total"}) {
            EXPECT_TRUE(j["cpuMsPerFrame"][phase]["mean"].is_number()) << phase;
            EXPECT_GE(j["cpuMsPerFrame"][phase]["p99"].get<double>(), 0.0) << phase;
        }
        EXPECT_TRUE(j["counters"].is_object());
        EXPECT_TRUE(j["strings"].is_object());
    }
}

TEST_F(HeadlessRunTest, SecondsLimitCountsSimulatedTime) {
    LaunchOptions o = Headless();
    // 0.5 s at 1/60 s a frame is 30 frames.
    o.seconds = 0.5;
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_EQ(Report()["frames"], 30);
    EXPECT_EQ(Report()["endReason"], "seconds");
    // With both limits the first one reached ends the run.
    o.frames = 10;
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_EQ(Report()["frames"], 10);
}

TEST_F(HeadlessRunTest, WithoutLimitsItRunsUntilQuit) {
    LaunchOptions o = Headless();
    FrameScript* script = nullptr;
    ASSERT_EQ(RunApplication(o, WithScript(&script,
                                           [](int64_t f) {
                                               // Quit is a request that the loop acts on once the
                                               // frame is done, not an immediate exit.
                                               if (f == 7) Application::Quit();
                                           })),
              0);
    EXPECT_EQ(Report()["frames"], 7);  // the frame that asked still finishes
    EXPECT_EQ(Report()["endReason"], "quit");
    // A new run starts without the old request.
    o.frames = 3;
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_EQ(Report()["frames"], 3);
}

TEST_F(HeadlessRunTest, CountersSetDuringTheRunReachTheReport) {
    LaunchOptions o = Headless();
    o.frames = 5;
    FrameScript* script = nullptr;
    ASSERT_EQ(RunApplication(o, WithScript(&script,
                                           [](int64_t f) {
                                               // Called once in each of the five frames without an
                                               // amount, it adds one each time. The string is set
                                               // in frame 3 and must survive to the end of the run.
                                               engine::RunReport::AddCounter("frames.seen");
                                               if (f == 3) engine::RunReport::SetString("phase", "middle");
                                           })),
              0);
    const auto j = Report();
    EXPECT_EQ(j["counters"]["frames.seen"], 5);
    EXPECT_EQ(j["strings"]["phase"], "middle");
}

TEST_F(HeadlessRunTest, ScriptedInputReachesTheGameThroughTheSameTick) {
    LaunchOptions o = Headless();
    o.frames = 4;
    FrameScript* script = nullptr;
    std::vector<bool> downs, helds;
    ASSERT_EQ(RunApplication(o, WithScript(&script,
                                           [&](int64_t f) {
                                               downs.push_back(engine::Input::GetMouseButtonDown(0));
                                               helds.push_back(engine::Input::GetMouseButton(0));
                                               // Input fed during an update is seen in the next
                                               // frame. The press from frame 1 shows as down and
                                               // held in frame 2 and as held alone in frame 3; the
                                               // release fed in frame 3 shows in frame 4. This
                                               // gives down = F T F F and held = F T T F.
                                               if (f == 1) engine::InputState::FeedMouseButton(0, true);
                                               if (f == 3) engine::InputState::FeedMouseButton(0, false);
                                           })),
              0);
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(helds, (std::vector<bool>{false, true, true, false}));
}

TEST_F(HeadlessRunTest, OptionsReachApplicationScreenAndRandom) {
    LaunchOptions o = Headless();
    o.frames = 1;
    o.platform = engine::DeviceProfile::Android;
    o.windowWidth = 1080;
    o.windowHeight = 1920;
    o.seed = 1234;
    o.vsync = false;
    o.fps = 30;
    // This draw is the reference. It also moves the generator on, so the scene can only match it
    // if the run seeds again, and if nothing draws between that seeding and the setup callback.
    engine::Random::InitState(1234);
    const uint32_t firstDraw = engine::Random::NextUInt();
    uint32_t drawInScene = 0;
    bool playing = false, headless = false;
    ASSERT_EQ(RunApplication(o,
                             [&](engine::Engine&) {
                                 drawInScene = engine::Random::NextUInt();
                                 // These two are read inside the run, because isPlaying is false
                                 // again once RunApplication returns. The values checked further
                                 // down must outlast the run.
                                 playing = Application::isPlaying();
                                 headless = Application::isHeadless();
                             }),
              0);
    EXPECT_EQ(drawInScene, firstDraw);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(headless);
    EXPECT_FALSE(Application::isPlaying());  // over once the run ends
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    EXPECT_EQ(engine::Screen::dpi(), 96.0f);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_EQ(Report()["seed"], 1234);
    EXPECT_EQ(Report()["platform"], "android");
}

TEST_F(HeadlessRunTest, TheReportRecordsTheSeedUsedAndTheCommandLine) {
    // Without --seed the run still starts from a seed, and replaying it gives the same draws.
    const engine::CommandLineResult parsed =
        engine::CommandLine::Parse({"--headless", "--frames", "1", "--report", scratch / "report.json"});
    ASSERT_EQ(parsed.action, engine::LaunchAction::Run);
    uint32_t draw = 0;
    ASSERT_EQ(RunApplication(parsed.options, [&](engine::Engine&) { draw = engine::Random::NextUInt(); }), 0);
    // This copy is needed later: the replay writes to the same path and replaces the first report.
    const auto j = Report();
    ASSERT_TRUE(j["seed"].is_number_integer()) << j.dump();
    EXPECT_EQ(j["commandLine"],
              nlohmann::json::array({"--headless", "--frames", "1", "--report", scratch / "report.json"}));
    EXPECT_TRUE(j["scene"].is_null()) << "no scene was loaded";

    LaunchOptions replay = Headless();
    replay.frames = 1;
    // The replay is built from options and not from the same arguments, so the recorded seed is
    // all that ties its draw to the first one.
    replay.seed = j["seed"].get<int32_t>();
    uint32_t replayed = 0;
    ASSERT_EQ(RunApplication(replay, [&](engine::Engine&) { replayed = engine::Random::NextUInt(); }), 0);
    EXPECT_EQ(replayed, draw);
    EXPECT_EQ(Report()["seed"], j["seed"]);
}

TEST_F(HeadlessRunTest, DeviceProfilesReportTheirPlatform) {
    struct Case {
        engine::DeviceProfile profile;
        engine::RuntimePlatform platform;
        bool mobile;
    };
    const Case cases[] = {
        {engine::DeviceProfile::iOS, engine::RuntimePlatform::IPhonePlayer, true},
        {engine::DeviceProfile::Android, engine::RuntimePlatform::Android, true},
        {engine::DeviceProfile::Desktop, engine::RuntimePlatform::LinuxPlayer, false},
    };
    for (const Case& c : cases) {
        LaunchOptions o;
        o.platform = c.profile;
        // Configure alone sets the platform, so no run is needed. Each row checks the profile
        // itself and the two values derived from it.
        Application::Configure(o);
        EXPECT_EQ(Application::platform(), c.platform);
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile);
        EXPECT_EQ(Application::deviceProfile(), c.profile);
    }
}

TEST_F(HeadlessRunTest, NoDisplayMeansHeadless) {
    // All three variables are cleared, because a value inherited from the machine running the
    // tests could make a display seem available.
    EnvGuard display("DISPLAY", std::nullopt);
    EnvGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvGuard driver("SDL_VIDEODRIVER", std::nullopt);
    EXPECT_FALSE(engine::ApplicationLoop::DisplayAvailable());
    engine::LogCapture cap;
    LaunchOptions o = Headless();
    // The options ask for a window, so the `headless` value in the report must show how the run
    // really went, not what was asked for.
    o.headless = false;
    o.frames = 2;
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_TRUE(cap.Contains("No display found; running headless.")) << cap.Text();
    EXPECT_EQ(Report()["headless"], true);
    EXPECT_EQ(Report()["frames"], 2);
    // One variable is enough to count as a display. This guard is nested in the earlier one for
    // the same variable; locals are destroyed in reverse order, so it ends first.
    EnvGuard someDisplay("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(engine::ApplicationLoop::DisplayAvailable());
}

TEST_F(HeadlessRunTest, ScreenshotNeedsARendererAndSaysSo) {
    // A headless screenshot opens an offscreen window; this test needs no OpenGL in it.
    EnvGuard noGl("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so");
    // The same options run three times. The exit code is 1 with no handler, 0 when the handler
    // returns true and 1 when it returns false.
    LaunchOptions o = Headless();
    o.frames = 2;
    o.screenshotPath = scratch / "shot.png";
    {
        engine::LogCapture cap;
        EXPECT_EQ(RunApplication(o, nullptr), 1);
        EXPECT_TRUE(cap.Contains("no renderer is installed")) << cap.Text();
        EXPECT_FALSE(engine::FileExists(o.screenshotPath));
    }
    std::string asked;
    int64_t framesWhenAsked = 0;
    // The handler holds references to two locals. It is replaced below by one that captures
    // nothing, so no reference to them stays registered after the test.
    Application::SetScreenshotHandler([&](const std::string& path) {
        asked = path;
        framesWhenAsked = engine::Time::frameCount;
        return true;
    });
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_EQ(asked, o.screenshotPath);
    EXPECT_EQ(framesWhenAsked, 2);  // after the last frame, with the engine still there
    Application::SetScreenshotHandler([](const std::string&) { return false; });
    EXPECT_EQ(RunApplication(o, nullptr), 1);
}

TEST_F(HeadlessRunTest, AReportThatCannotBeWrittenFailsTheRun) {
    LaunchOptions o = Headless();
    o.frames = 1;
    // The report's parent folder doesn't exist and isn't created for it. The frame itself runs
    // normally, so the exit code of 1 comes from the report alone.
    o.reportPath = scratch / "missing-folder/report.json";
    engine::LogCapture cap;
    EXPECT_EQ(RunApplication(o, nullptr), 1);
    EXPECT_TRUE(cap.Contains("cannot write")) << cap.Text();
}

TEST_F(HeadlessRunTest, CtrlCEndsAHeadlessRunWithAReport) {
    LaunchOptions o = Headless();
    struct sigaction before {};
    // With a null new action, sigaction only reads the current handler and changes nothing.
    sigaction(SIGINT, nullptr, &before);
    FrameScript* script = nullptr;
    ASSERT_EQ(RunApplication(o, WithScript(&script,
                                           [](int64_t f) {
                                               // raise returns after the handler has run, so the
                                               // handler can do no more than note the request, and
                                               // frame 4 still finishes and is counted. If the run
                                               // hadn't installed its own handler, the default
                                               // action would end the whole test program here.
                                               if (f == 4) std::raise(SIGINT);
                                           })),
              0);
    EXPECT_EQ(Report()["frames"], 4);
    EXPECT_EQ(Report()["endReason"], "interrupted");
    // Outside a run the previous handler is back (the default one, or SIG_IGN when the
    // tests were started in the background).
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler);
}

TEST_F(HeadlessRunTest, StepByStepTheLoopStopsAtItsLimit) {
    LaunchOptions o = Headless();
    o.frames = 3;
    // This test does by hand what RunApplication does for the others: open the loop, step an
    // engine until Step returns false, then call Finish for the exit code.
    engine::ApplicationLoop loop(o);
    ASSERT_TRUE(loop.Open());
    EXPECT_TRUE(loop.headless());
    EXPECT_EQ(loop.window(), nullptr);
    engine::Engine e;
    EXPECT_TRUE(loop.Step(e));
    EXPECT_TRUE(loop.Step(e));
    // False means that no further frame will follow, not that this one was skipped. A caller
    // looping on Step still gets all three frames, and an extra call must leave both frame
    // counters at 3.
    EXPECT_FALSE(loop.Step(e));  // the third frame ran and was the last
    EXPECT_FALSE(loop.Step(e));  // nothing more runs
    EXPECT_EQ(loop.frames(), 3);
    EXPECT_EQ(engine::Time::frameCount, 3);
    EXPECT_EQ(loop.endReason(), "frames");
    EXPECT_EQ(loop.Finish(), 0);
}

}  // namespace

namespace {

// A replay's frames take their recorded times, windowed or not, and its finger is the recording's:
// neither the random finger nor the clock drives it.
TEST_F(HeadlessRunTest, GivenFrameTimesAreRunAsTheyAreAndNoLiveFingerPlays) {
    LaunchOptions o = Headless();
    // Four times are given for six frames, so the last two fall back to 1/60 s. The zero must be
    // kept as a real frame time and not be taken for a missing one.
    o.frameSeconds = {0.01f, 0.05f, 0.0f, 1.0f / 30.0f};
    o.frames = 6;
    o.randomInput = true;
    // Random input is switched on above on purpose: turning live input off has to win over it,
    // otherwise the check for presses would prove nothing.
    o.liveInput = false;
    o.seed = 1;
    FrameScript* script = nullptr;
    std::vector<float> deltas;
    bool pressed = false;
    ASSERT_EQ(RunApplication(o, WithScript(&script,
                                           [&](int64_t) {
                                               deltas.push_back(engine::Time::unscaledDeltaTime);
                                               // A press in any single frame is remembered, even if
                                               // it is released before the run ends.
                                               pressed = pressed || engine::Input::GetMouseButton(0);
                                           })),
              0);
    const std::vector<float> expected = {0.01f, 0.05f, 0.0f, 1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 60.0f};
    // The times are compared exactly, since they must pass through unchanged. The total of about
    // 0.1267 s gets a tolerance because it adds up rounded floats.
    EXPECT_EQ(deltas, expected);
    EXPECT_FALSE(pressed) << "the random finger pressed in a run without live input";
    EXPECT_NEAR(Report()["simulatedSeconds"].get<double>(), 0.01 + 0.05 + 1.0 / 30.0 + 2.0 / 60.0, 1e-6);
}

}  // namespace
