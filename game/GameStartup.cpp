#include "game/GameStartup.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdOverlay.h"
#include "game/bot/BotPlayer.h"
#include "game/flow/levels/Level.h"
#include "game/flow/managers/MyConstants.h"
#include "game/paper/strip/StripReport.h"
#include "game/replay/Replay.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>
#include <filesystem>
#include <set>

int StartSceneIndex(std::string& error) {
    // The root has to be set before the lookup below, which reads the scenes list from it.
    if (!engine::Application::assetsPath().empty())
        engine::Assets::SetRoot(engine::Application::assetsPath());
    const std::string& name = engine::Application::launchOptions().scene;
    if (name.empty()) return 0;
    const int index = engine::SceneManager::GetBuildIndexByName(name);
    if (index >= 0) return index;
    std::string known;
    for (const std::string& path : engine::SceneManager::ScenePaths())
        known += (known.empty() ? "" : ", ") + engine::SceneManager::SceneName(path);
    error = engine::Fmt("no scene named \"{}\" (scenes: {})", name, known.empty() ? "none" : known);
    return -1;
}

bool CheckStartLevel(std::string& error) {
    const std::string& name = engine::Application::launchOptions().level;
    if (name.empty()) return true;
    const std::string path = Level::FilePath(name);
    if (!engine::Assets::LeavesRoot(path) &&
        std::filesystem::is_regular_file(engine::Assets::FullPath(path))) {
        if (engine::Assets::Load<Level>(path)) return true;
        error = engine::Fmt("the level file {} cannot be read (see the log)", path);
        return false;
    }
    std::set<std::string> known;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::FullPath("levels"), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            known.insert(entry.path().stem().string());
    std::string list;
    for (const std::string& k : known)
        list += (list.empty() ? "" : ", ") + k;
    error = engine::Fmt("no level named \"{}\" (levels: {})", name, list.empty() ? "none" : list);
    return false;
}

void SetupFirstScene(engine::Engine& engine) {
    // Every type registered itself; report the names two types asked for, now that logging works.
    engine::RegisterEngineTypes();

    std::string error;
    const int index = std::max(StartSceneIndex(error), 0);
    // Draw with OpenGL in the game's window (the null back end when headless).
    if (engine::RenderSystem* render = engine::RenderSystem::Of(engine))
        render->UseBackend(engine::RenderBackendKind::Auto);
    StripReport::Install(engine);
    // A program run gets ads, analytics and the remote records as a player has them (or as
    // --sdk-script says), with the ads and the consent screen shown over the game; a test that
    // builds the first scene without the frame loop keeps the instant SDK it scripts itself.
    if (engine::Application::isPlaying()) {
        if (sdk::PublisherSdk* ads = sdk::PublisherSdk::Of(engine)) ads->UseLaunchOptions();
        AdOverlay::Install();
    }
    const engine::LaunchOptions& options = engine::Application::launchOptions();
    if (options.bot) {
        BotOptions bot;
        bot.lastLevel = options.botLastLevel;
        bot.tries = options.botTries;
        bot.quitWhenDone = true;
        BotPlayer::Install(engine, bot);
    }
    // Recording starts (and a replay puts back the recorded preferences) before the scene wakes.
    Replay::Install(engine);
    engine::SceneManager::LoadSceneNow(index);
}

void PrepareBotRun() {
    const engine::LaunchOptions& options = engine::Application::launchOptions();
    if (options.bot && options.botFirstLevel >= 0)
        engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::levelNumber, options.botFirstLevel);
}

int BotExitCode() {
    if (!engine::Application::launchOptions().bot) return 0;
    const auto& results = BotPlayer::lastResults;
    const bool allWon = !results.empty() && std::all_of(results.begin(), results.end(),
                                                        [](const BotLevelResult& r) { return r.won; });
    return allWon ? 0 : 1;
}
