// Recording and replay through the program's own path: the command line, Replay::Prepare, the
// frame loop and the game's first scene, each run on a fresh process state, headless.

#include "support/TempDir.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/Version.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/GameStartup.h"
#include "game/flow/managers/MyConstants.h"
#include "game/replay/InputRecording.h"
#include "game/replay/Replay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Keys = MyConstants::PlayerPrefNames;

// Builds on the test source folder set at build time, so the fixtures are found whatever directory
// the tests are started from.
std::string SourcePath(const std::string& relative) {
    return (std::filesystem::path(PAPERCUT_TEST_SOURCE_DIR) / relative).string();
}

// The assets folder lies beside the test source folder, not in it: parent_path() drops the last
// component, so "/x/tests" gives "/x/assets". With a trailing slash it would drop only the slash
// and give "/x/tests/assets".
std::string AssetsPath() {
    return (std::filesystem::path(PAPERCUT_TEST_SOURCE_DIR).parent_path() / "assets").string();
}

/// Calls `onUpdate` every frame from a component that outlives scene loads.
class FrameHook : public engine::GameBehaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // Calling an empty std::function throws std::bad_function_call, so a hook that has no
        // callback yet must be passed over.
        if (onUpdate) onUpdate();
    }
};

struct RunResult {
    // Stays -1 when Replay::Prepare refuses, because Run then returns before the frame loop; the
    // refusal test relies on this to tell that nothing ran.
    int code = -1;
    /// Why Replay::Prepare refused the run; empty when it ran.
    std::string refusal;
    // Null until a run has left a report file. hash() and counter() index into it and throw on
    // null, so check code before calling them.
    nlohmann::json report;
    std::string log;

    std::string hash() const { return report["strings"].value("state.hash", std::string()); }
    // A counter the report lacks reads as -1.0, so a check against 0.0, such as the one for missed
    // clicks, fails when the counter was not written at all.
    double counter(const std::string& name) const { return report["counters"].value(name, -1.0); }
};

// GoogleTest makes a new fixture object for each test, so tests do not share a folder, while the
// runs inside one test do. That is how one Run can record a file and the next can replay it.
class ReplayTest : public ::testing::Test {
protected:
    /// Runs the program as `papercut --headless ARGS` does, on a fresh process state, with the
    /// preference store in memory: `before` runs first (to fill the store), `during` once the
    /// first scene is set up (to add a scripted player).
    RunResult Run(std::vector<std::string> args, const std::function<void()>& before = {},
                  const std::function<void(engine::Engine&)>& during = {}) {
        // Several runs share one test process, so the reset has to come before anything else: the
        // folders, the preferences and the options set below must land in the new state.
        engine::ProcessState::Reset();
        engine::LogCapture capture;
        const std::string report = dir.File("report.json");
        // Each run in a test writes to the same report path. Without the removal, a run that wrote
        // no report would be judged by the previous one's. Removing a file that does not exist is
        // not an error here.
        std::filesystem::remove(report);
        args.insert(args.end(), {"--headless", "--report", report});
        const engine::CommandLineResult parsed = engine::CommandLine::Parse(args);
        RunResult result;
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and do not
        // compile in a function that returns a result.
        EXPECT_EQ(parsed.action, engine::LaunchAction::Run) << parsed.error;
        // A copy that can be changed: Prepare, Configure and RunApplication are all given this one
        // object, so whatever Prepare sets in it reaches the run.
        engine::LaunchOptions options = parsed.options;
        engine::Application::SetFolders(dir.path(), AssetsPath());
        // Has to come before Prepare, so that a recording starts from the filled store and a
        // replay finds a store that already holds other values.
        if (before) before();
        if (!Replay::Prepare(options, result.refusal)) {
            result.log = capture.Text();
            return result;
        }
        engine::Application::Configure(options);
        PrepareBotRun();
        result.code = engine::RunApplication(options, [&](engine::Engine& engine) {
            SetupFirstScene(engine);
            if (during) during(engine);
        });
        result.log = capture.Text();
        // A run may end without a report; the check then leaves the JSON null, where reading and
        // parsing a file that is not there would hide the exit code the tests look at first.
        if (engine::FileExists(report)) result.report = nlohmann::json::parse(engine::ReadTextFile(report));
        return result;
    }

    // A failed load marks the test as failed but still returns the object, so the caller carries
    // on with whatever was read.
    InputRecording Load(const std::string& path) {
        InputRecording r;
        std::string error;
        EXPECT_TRUE(r.Load(path, error)) << error;
        return r;
    }

    testsupport::TempDir dir{"replay"};
};

TEST_F(ReplayTest, AHandWrittenInputFileEndsWithTheSameStateEveryTime) {
    const std::string file = SourcePath("fixtures/replay/hand_written.json");
    const RunResult first = Run({"--replay", file});
    const RunResult second = Run({"--replay", file});
    ASSERT_EQ(first.code, 0) << first.refusal << first.log;
    ASSERT_EQ(second.code, 0) << second.log;
    // Neither the frame count nor the seed is on the command line, so 900 and 4242 can only have
    // come from the file.
    EXPECT_EQ(first.report["frames"], 900);
    EXPECT_EQ(first.report["seed"], 4242);
    // A missing hash reads as an empty string, and two empty strings are equal; checking the
    // length first keeps the comparison below meaningful.
    ASSERT_EQ(first.hash().size(), 16u);
    EXPECT_EQ(first.hash(), second.hash());
    for (const char* name : {"state.sections", "state.score", "state.money", "state.level"})
        EXPECT_EQ(first.counter(name), second.counter(name)) << name;

    // The inputs are what made it end so: without them the same seed ends elsewhere.
    InputRecording still = Load(file);
    // Only the inputs go. Seed, frame count and the rest stay as loaded, so a different hash can
    // be put down to the inputs alone.
    still.inputs.clear();
    std::string error;
    ASSERT_TRUE(still.Save(dir.File("still.json"), error)) << error;
    const RunResult idle = Run({"--replay", dir.File("still.json")});
    ASSERT_EQ(idle.code, 0) << idle.log;
    EXPECT_NE(idle.hash(), first.hash());
}

TEST_F(ReplayTest, ARecordedRunReplaysToTheRecordedState) {
    const std::string file = dir.File("random.json");
    // Progress from an earlier session: the replay must start from it, not from the store it finds.
    const RunResult recorded = Run(
        {"--random-input", "--seed", "99", "--frames", "1500", "--sdk-script", "complete", "--record", file},
        [] {
            // Level 1 and 75 money here, level 3 and 0 money before the replay: the two stores
            // differ on purpose, so a replay that read its own store would show in state.level and
            // state.money.
            engine::PlayerPrefs::SetInt(Keys::levelNumber, 1);
            engine::PlayerPrefs::SetInt(Keys::money, 75);
        });
    ASSERT_EQ(recorded.code, 0) << recorded.log;
    const InputRecording recording = Load(file);
    EXPECT_EQ(recording.frames, 1500);
    EXPECT_EQ(recording.seed, 99);
    EXPECT_EQ(recording.version, engine::kPapercutVersion);
    EXPECT_EQ(recording.sdkScript, "complete");
    EXPECT_GT(recording.inputs.size(), 4u) << "the random finger pressed and released";
    // One frame length is kept for each frame, so the list must be exactly as long as the run.
    EXPECT_EQ(recording.frameSeconds.size(), 1500u);

    const RunResult replayed = Run({"--replay", file}, [] {
        engine::PlayerPrefs::SetInt(Keys::levelNumber, 3);
        engine::PlayerPrefs::SetInt(Keys::money, 0);
    });
    ASSERT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(replayed.report["frames"], 1500);
    EXPECT_EQ(replayed.report["seed"], 99);
    EXPECT_EQ(replayed.hash(), recorded.hash());
    for (const char* name :
         {"state.sections", "state.score", "state.bestScore", "state.money", "state.level", "strip.distance"})
        EXPECT_EQ(replayed.counter(name), recorded.counter(name)) << name;
    // Equal counters alone would also hold if both runs had ignored the store; the fixed value
    // shows that the recorded run really began from the level 1 set above.
    EXPECT_EQ(recorded.counter("state.level"), 1.0);
    EXPECT_EQ(replayed.report["strings"]["state.menu"], recorded.report["strings"]["state.menu"]);
    EXPECT_EQ(replayed.counter("replay.missedClicks"), 0.0);
}

TEST_F(ReplayTest, ProgrammaticClicksAreRecordedAndMadeAgainInTheirFrame) {
    const std::string file = dir.File("clicks.json");
    constexpr const char* kSettings = "Scene/GameUI/StartScreen/SettingsButton/Face";
    constexpr const char* kClose = "Scene/GameUI/SettingsPopUp/Panel/Card/Header/Close";
    int clicked = 0;
    // A scripted player opens the settings from the start screen and closes them again, once during
    // a frame and once between two frames.
    const auto script = [&](engine::Engine&) {
        engine::GameObject* go = engine::GameObject::Create("ClickScript");
        engine::Object::DontDestroyOnLoad(go);
        // The callback holds a reference to clicked, a local of the test, which is still there for
        // as long as Run is ticking frames.
        go->AddComponent<FrameHook>()->onUpdate = [&] {
            // The start screen shows from the second second on.
            engine::EventSystem* events = engine::EventSystem::current();
            // Comparing for equality gives a single attempt, well inside the 400 frames. If there
            // is no event system or the click finds no target, clicked stays 0 and the assertion
            // after the run reports it.
            if (engine::Time::frameCount == 240 && events && events->Click(kSettings)) clicked = 1;
        };
    };
    const RunResult recorded =
        Run({"--seed", "5", "--frames", "400", "--record", file}, {}, [&](engine::Engine& e) {
            script(e);
            // Pressed after the scene is set up but before any frame has run, to give the
            // recording an input on the very edge of frame 1.
            engine::InputState::FeedKey(engine::KeyCode::Space, true);
        });
    ASSERT_EQ(recorded.code, 0) << recorded.log;
    ASSERT_EQ(clicked, 1) << recorded.log;
    const InputRecording recording = Load(file);
    int clicks = 0;
    for (const RecordedInput& in : recording.inputs)
        if (in.click) {
            ++clicks;
            EXPECT_EQ(in.path, kSettings);
            // The click came from an Update, inside the frame, so it must not be marked as made
            // ahead of the frame's input.
            EXPECT_FALSE(in.beforeInput);
        }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recording.inputs.front().frame, 1) << "a key fed before the first frame belongs to it";

    // A click made between frames is written for the next frame, before its input.
    InputRecording edited = recording;
    RecordedInput close;
    close.click = true;
    close.path = kClose;
    close.beforeInput = true;
    // With 400 frames recorded this is frame 300: later than the click at 240 that opens the
    // settings, so the Close button is there to be hit, and early enough to be played before the
    // end.
    close.frame = recording.frames - 100;
    edited.inputs.push_back(close);
    std::string error;
    // Overwrites the recording, so the replay below reads the edited inputs from the same path.
    ASSERT_TRUE(edited.Save(file, error)) << error;

    clicked = 0;
    const RunResult replayed = Run({"--replay", file});
    ASSERT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(clicked, 0) << "the replay has no scripted player of its own";
    // One click from the recording and one added by hand.
    EXPECT_EQ(replayed.counter("replay.clicks"), 2.0) << replayed.log;
    EXPECT_EQ(replayed.counter("replay.missedClicks"), 0.0) << replayed.log;
}

TEST_F(ReplayTest, AReplayOfARecordedBotRunEndsWithTheSameHash) {
    const std::string file = dir.File("bot.json");
    // No --frames is given: the bot decides when the run ends, which is why the replay's length is
    // later compared with recording.frames and not with a fixed number.
    const RunResult recorded = Run({"--bot", "--levels", "0-0", "--seed", "1", "--record", file});
    ASSERT_EQ(recorded.code, 0) << recorded.log;
    EXPECT_EQ(recorded.report["endReason"], "quit") << "the bot ends the run when its levels are played";
    const InputRecording recording = Load(file);
    EXPECT_EQ(recording.sdkScript, "complete") << "the bot's scripted ads are part of the recording";
    int clicks = 0, presses = 0;
    for (const RecordedInput& in : recording.inputs) {
        clicks += in.click ? 1 : 0;
        // An entry is either a click or a touch or key event, and event is looked at only when
        // click is false. Releases are counted in neither total.
        presses += !in.click && in.event.down ? 1 : 0;
    }
    EXPECT_GT(presses, 0);
    EXPECT_GT(clicks, 0) << "the bot leaves the win screen with a click";

    // Replayed with --bot still on the command line: the recording plays, not a new bot.
    const RunResult replayed = Run({"--replay", file, "--bot"});
    ASSERT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_EQ(replayed.report["frames"], recording.frames);
    EXPECT_EQ(replayed.hash(), recorded.hash());
    for (const char* name :
         {"state.score", "state.bestScore", "state.money", "state.level", "state.sections"})
        EXPECT_EQ(replayed.counter(name), recorded.counter(name)) << name;
    EXPECT_EQ(recorded.counter("state.level"), 1.0) << "the bot won level 0";
    // Exactly as many clicks as were recorded: a second bot playing alongside would be free to add
    // its own.
    EXPECT_EQ(replayed.counter("replay.clicks"), clicks);
    EXPECT_EQ(replayed.counter("replay.missedClicks"), 0.0);
}

TEST_F(ReplayTest, AFileOfAnotherVersionIsReportedAndStillPlayed) {
    const std::string file = SourcePath("fixtures/replay/hand_written.json");
    const RunResult current = Run({"--replay", file});
    InputRecording old = Load(file);
    // The version is the only field changed, so the hash must still match the run of the untouched
    // file.
    old.version = "0.0.1-old";
    std::string error;
    ASSERT_TRUE(old.Save(dir.File("old.json"), error)) << error;
    const RunResult replayed = Run({"--replay", dir.File("old.json")});
    ASSERT_EQ(replayed.code, 0) << replayed.log;
    EXPECT_NE(replayed.log.find("was recorded by Papercut 0.0.1-old, this is Papercut " +
                                std::string(engine::kPapercutVersion) + "; playing it anyway"),
              std::string::npos)
        << replayed.log;
    EXPECT_EQ(replayed.report["frames"], 900);
    EXPECT_EQ(replayed.hash(), current.hash());
    EXPECT_EQ(current.log.find("playing it anyway"), std::string::npos) << "the same version says nothing";
}

TEST_F(ReplayTest, AFileThatCannotBePlayedIsRefusedBeforeTheRun) {
    // Cut off inside the array, so it fails as JSON. The next file is well-formed JSON and fails
    // only on the phase name of its first input, which the message must point to by index.
    engine::WriteFileAtomic(dir.File("garbage.json"), "{\"format\": \"papercut input\", \"frames\": [");
    engine::WriteFileAtomic(dir.File("bad_event.json"),
                            R"({"format": "papercut input", "formatVersion": 1, "version": "0.1.0", "seed": 1,
                                "frames": 10, "inputs": [{"frame": 3, "touch": 0, "phase": "lifted", "at": [1, 2]}]})");
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {dir.File("missing.json"), "no such file"},
        {dir.path(), "not a file"},
        {dir.File("garbage.json"), "file: not JSON"},
        {dir.File("bad_event.json"),
         "inputs[0].phase: expected one of began|moved|stationary|ended|canceled, got \"lifted\""},
    };
    for (const Case& c : cases) {
        // The command line itself is accepted, even for the missing file; the refusal comes from
        // Prepare. The report is null here, so only code and refusal may be read.
        const RunResult r = Run({"--replay", c.file});
        EXPECT_EQ(r.code, -1) << c.file << ": it ran";
        EXPECT_NE(r.refusal.find("cannot replay " + c.file + ": " + c.message), std::string::npos)
            << "got: " << r.refusal;
    }
}

// Parsing only stores the paths, so these files need not exist and no fixture is used.
TEST(ReplayCommandLine, RecordAndReplayTakeAFileAndDoNotCombine) {
    const auto parse = [](std::vector<std::string> args) { return engine::CommandLine::Parse(args); };
    EXPECT_EQ(parse({"--record", "a.json"}).options.recordPath, "a.json");
    EXPECT_EQ(parse({"--replay", "b.json"}).options.replayPath, "b.json");
    const auto both = parse({"--record", "a.json", "--replay", "b.json"});
    EXPECT_EQ(both.action, engine::LaunchAction::Error);
    EXPECT_NE(both.error.find("cannot be combined"), std::string::npos) << both.error;
    // An option that takes a file is an error when it is the last argument.
    EXPECT_EQ(parse({"--replay"}).action, engine::LaunchAction::Error);
}

}  // namespace
