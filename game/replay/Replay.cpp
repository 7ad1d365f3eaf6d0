/*
 * Turns a saved input recording into a run that repeats it, or starts a new recording. The work
 * falls in two steps: Prepare reads the file and rewrites the launch options, then Install hands
 * the recording to the player once there is an engine. Between the two the recording waits in one
 * process-wide slot, so an Install that finds the slot empty logs an error and plays nothing. When
 * both a replay and a record path are given, the replay wins and no recorder starts.
 */
#include "game/replay/Replay.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Version.h"
#include "game/replay/InputPlayer.h"
#include "game/replay/InputRecorder.h"
#include "game/replay/RunState.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

using engine::Debug;
using engine::Fmt;

/// The recording Prepare read, until Install hands it to the player.
std::optional<InputRecording>& Prepared() {
    static std::optional<InputRecording> prepared;
    return prepared;
}

// The ad stand-in keeps its state (consent, games played) in the data folder: a replay gives it a
// folder of its own holding the recorded state, so it starts as recorded and the player's is left
// alone.
void UsePrivateSdkState(engine::Engine& engine, const InputRecording& recording) {
    sdk::PublisherSdk* ads = sdk::PublisherSdk::Of(engine);
    const std::string& data = engine::Application::persistentDataPath();
    if (!ads || data.empty()) return;
    const std::string folder = engine::JoinPath(data, "replay");
    const std::string state = engine::JoinPath(folder, sdk::PublisherSdk::kStateFile);
    // No recorded state is the state of a first start (the stand-in already read the player's).
    const std::string text = recording.sdkState.empty()
                                 ? std::string("{\"consent\": \"unknown\", \"game_count\": 0}\n")
                                 : recording.sdkState;
    if (!engine::EnsureDirectory(folder) || !engine::WriteFileAtomic(state, text)) {
        Debug::LogWarning(Fmt("REPLAY: cannot prepare {}; the ads keep the player's state", folder));
        return;
    }
    ads->SetDataFolder(folder);
}

}  // namespace

// The recording read for a replay waits here between the command line and the first scene.
PC_PROCESS_STATE_RESET(Game, "replay.prepared", [] { Prepared().reset(); });

namespace Replay {

bool Prepare(engine::LaunchOptions& options, std::string& error) {
    // Dropped before the early return too, so a recording left by an earlier call can't be picked
    // up by a later Install.
    Prepared().reset();
    if (options.replayPath.empty()) return true;
    InputRecording recording;
    std::string why;
    // A failed load returns before any option is changed, so the caller gets its options back as
    // they were.
    if (!recording.Load(options.replayPath, why)) {
        error = Fmt("cannot replay {}: {}", options.replayPath, why);
        return false;
    }
    if (recording.version != engine::kPapercutVersion)
        Debug::LogWarning(
            Fmt("REPLAY: {} was recorded by Papercut {}, this is Papercut {}; playing it anyway, the "
                "run may end differently",
                options.replayPath, recording.version, engine::kPapercutVersion));
    engine::ParseDeviceProfile(recording.platform, options.platform);
    options.seed = recording.seed;
    options.scene = recording.scene;
    options.level = recording.level;
    options.sdkScript = recording.sdkScript;
    // A headless run takes the recorded size even if another was asked for. A windowed run keeps a
    // size given at launch, which is how Install can find a view that differs from the recorded
    // one.
    if (options.headless || !options.windowSizeGiven) {
        options.windowWidth = recording.screenWidth;
        options.windowHeight = recording.screenHeight;
    }
    // The limit can shorten the replay but not lengthen it: for a recording of 600 frames, a limit
    // of 100 plays 100, while 900 or 0 plays 600.
    options.frames = options.frames > 0 ? std::min(options.frames, recording.frames) : recording.frames;
    options.seconds = 0.0;
    options.frameSeconds = recording.frameSeconds;
    // Makes the list hold one time per recorded frame: with 600 frames and 590 times, the last ten
    // become 1/60 s; surplus times are cut off.
    options.frameSeconds.resize(static_cast<size_t>(recording.frames), 1.0f / 60.0f);
    options.liveInput = false;
    options.randomInput = false;
    if (options.bot)
        Debug::Log("REPLAY: --bot is left out: the recording holds the bot's presses and clicks");
    options.bot = false;
    options.botFirstLevel = options.botLastLevel = -1;
    Debug::Log(Fmt("REPLAY: playing {}: {} frames, {} inputs, seed {}, platform {}{}", options.replayPath,
                   recording.frames, recording.inputs.size(), recording.seed, recording.platform,
                   recording.headless ? ", recorded headless" : ", recorded in a window"));
    // Moved only now, because the log line above still reads the recording.
    Prepared() = std::move(recording);
    return true;
}

void Install(engine::Engine& engine) {
    const engine::LaunchOptions& options = engine::Application::launchOptions();
    if (!options.replayPath.empty()) {
        if (!Prepared()) {
            Debug::LogError(
                Fmt("REPLAY: {} was not read before the run; nothing is played", options.replayPath));
        } else {
            // Refers into the slot itself, so everything that reads it must run before the move
            // into the player below.
            const InputRecording& r = *Prepared();
            if (engine::Screen::width() != r.screenWidth || engine::Screen::height() != r.screenHeight)
                Debug::LogWarning(
                    Fmt("REPLAY: the game view is {}x{}, the recorded one was {}x{}; pointer input "
                        "may land elsewhere",
                        engine::Screen::width(), engine::Screen::height(), r.screenWidth, r.screenHeight));
            InputPlayer::LoadPrefs(r);
            UsePrivateSdkState(engine, r);
            InputPlayer::Install(engine, std::move(*Prepared()));
            // Moving from the value leaves the optional engaged, so without this reset the slot
            // would still count as holding a recording.
            Prepared().reset();
        }
    } else if (!options.recordPath.empty()) {
        InputRecorder::Install(engine, options.recordPath);
    }
    if (!options.reportPath.empty() || !options.recordPath.empty() || !options.replayPath.empty())
        RunStateReport::Install(engine);
}

}  // namespace Replay
