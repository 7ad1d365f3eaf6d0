// The program: reads the command line, prepares the data folder, the log and the preference
// store, then runs the frame loop on the first scene.

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Startup.h"
#include "engine/platform/Version.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameStartup.h"
#include "game/levelcheck/LevelCheckProgram.h"
#include "game/replay/Replay.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const engine::CommandLineResult parsed = engine::CommandLine::Parse(argc, argv);
    switch (parsed.action) {
        case engine::LaunchAction::Help:
            std::fputs(engine::CommandLine::Usage().c_str(), stdout);
            return 0;
        case engine::LaunchAction::Version:
            std::printf("papercut %s\n", engine::kPapercutVersion);
            return 0;
        case engine::LaunchAction::Error:
            std::fprintf(stderr, "papercut: %s\n\n%s", parsed.error.c_str(),
                         engine::CommandLine::Usage().c_str());
            return engine::CommandLine::kUsageErrorExitCode;
        case engine::LaunchAction::Run:
            break;
    }
    engine::LaunchOptions options = parsed.options;
    if (!engine::PrepareApplication(options)) return 1;
    std::string replayError;
    if (!Replay::Prepare(options, replayError)) {
        std::fprintf(stderr, "papercut: %s\n", replayError.c_str());
        engine::ShutdownApplication();
        return 1;
    }
    engine::Application::Configure(options);
    std::string sceneError;
    if (StartSceneIndex(sceneError) < 0 || !CheckStartLevel(sceneError)) {
        std::fprintf(stderr, "papercut: %s\n", sceneError.c_str());
        engine::ShutdownApplication();
        return engine::CommandLine::kUsageErrorExitCode;
    }
    if (options.checkLevels) {
        const int checked = RunLevelCheckProgram(options);
        engine::ShutdownApplication();
        return checked;
    }
    // A replay starts from the recorded preferences in a store of its own: the player's stays as it is.
    if (options.replayPath.empty())
        engine::PlayerPrefs::Open(engine::DataFolder::PrefsFile(engine::Application::persistentDataPath()));
    PrepareBotRun();

    int code = engine::RunApplication(options, SetupFirstScene);
    if (code == 0) code = BotExitCode();

    // The engine (and every OnDestroy that might write preferences) is gone by now.
    engine::PlayerPrefs::Close();
    engine::ShutdownApplication();
    return code;
}
