// Scene loading: the scenes list, and the engine's scene loader, which replaces the scene at the
// end of the frame a load was asked in (after the frame's deferred destroys).
//
// Invariants: a load destroys every root of the current scene (DontDestroyOnLoad ones stay) and
// flushes the destroys before the new scene's objects are built; scene handles only grow within
// an engine.
#include "engine/assets/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/RunReport.h"

#include <algorithm>
#include <memory>

namespace engine {

Event<Scene> SceneManager::sceneLoaded;

namespace {

// One per engine (made with its other systems), so a new engine starts with no scene loaded.
class SceneLoader final : public EngineSystem {
public:
    int pending = -1;
    Scene active;
    /// A scene was asked for in this engine; until then GetActiveScene reports the engine's handle.
    bool used = false;

    void OnFrameComplete() override {
        if (pending < 0) return;
        const int index = pending;
        // Cleared before loading: an Awake or sceneLoaded handler may call LoadScene, and clearing
        // afterwards would lose that request.
        pending = -1;
        Load(index);
    }

    void Load(int index) {
        Engine* engine = Engine::current();
        const std::vector<std::string> paths = SceneManager::ScenePaths();
        if (!engine || index < 0 || static_cast<size_t>(index) >= paths.size()) return;
        if (Assets::LeavesRoot(paths[static_cast<size_t>(index)])) return;  // reported with the list
        const int old = engine->activeScene();
        engine->DestroyScene(old);
        engine->FlushDestroys();
        const int handle = std::max(old, active.handle) + 1;
        engine->activeScene(handle);

        Scene scene;
        scene.buildIndex = index;
        scene.path = paths[static_cast<size_t>(index)];
        scene.name = SceneManager::SceneName(scene.path);
        scene.handle = handle;
        active = scene;
        RunReport::SetString("scene", scene.name);

        const std::string full = Assets::FullPath(scene.path);
        if (!FileExists(full)) {
            assets_detail::Report(Fmt("no scene file \"{}\" (scene {})", scene.path, index));
        } else if (auto prefab = Prefab::Parse(ReadTextFile(full), scene.path)) {
            prefab->Instantiate();
        }
        SceneManager::sceneLoaded.Invoke(active);
    }
};

SceneLoader* Loader() {
    Engine* engine = Engine::current();
    SceneLoader* loader = engine ? engine->SystemAs<SceneLoader>(SystemOrder::SceneLoader) : nullptr;
    if (!loader) {
        Debug::LogError("ASSETS: scenes need a running engine");
        return nullptr;
    }
    loader->used = true;
    return loader;
}

}  // namespace

// Every engine of a program that links the assets module gets a scene loader.
[[maybe_unused]] static const bool kSystemRegistered = Engine::RegisterSystem(
    SystemOrder::SceneLoader,
    [](Engine&) -> std::unique_ptr<EngineSystem> { return std::make_unique<SceneLoader>(); });

std::vector<std::string> SceneManager::ScenePaths() {
    Json j;
    std::string error;
    std::vector<std::string> paths;
    if (FileExists(Assets::FullPath("scenes/scenes.json")) &&
        assets_detail::ReadJsonFile("scenes/scenes.json", j, error)) {
        const auto it = j.is_object() ? j.find("scenes") : j.end();
        if (it != j.end() && it->is_array()) {
            for (const Json& p : *it) {
                if (!p.is_string()) continue;
                // Kept in the list so the build indices stay, but never loaded.
                if (Assets::LeavesRoot(p.get_ref<const std::string&>()))
                    assets_detail::Report(
                        Fmt("[scenes/scenes.json] scene {}: asset path \"{}\" leaves the assets folder",
                            paths.size(), p.get_ref<const std::string&>()));
                paths.push_back(p.get<std::string>());
            }
            return paths;
        }
        assets_detail::Report("[scenes/scenes.json] expected {\"scenes\": [paths]}");
    }
    return {"scenes/loading.json", "scenes/game.json"};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(ScenePaths().size());
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError(Fmt("ASSETS: no scene with build index {}", buildIndex));
        return;
    }
    if (SceneLoader* loader = Loader()) loader->pending = buildIndex;
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    const std::vector<std::string> paths = ScenePaths();
    for (size_t i = 0; i < paths.size(); ++i)
        if (SceneName(paths[i]) == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::SceneName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // "scenes/game.json" gives "game". Without a dot rfind returns npos and the whole file name is
    // kept.
    return std::string(file.substr(0, file.rfind('.')));
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = GetBuildIndexByName(name);
    if (index < 0) {
        Debug::LogError(Fmt("ASSETS: no scene named \"{}\"", name));
        return;
    }
    LoadScene(index);
}

void SceneManager::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError(Fmt("ASSETS: no scene with build index {}", buildIndex));
        return;
    }
    if (SceneLoader* loader = Loader()) {
        // Drops a queued load, which would otherwise replace this scene at the end of the frame.
        loader->pending = -1;
        loader->Load(buildIndex);
    }
}

Scene SceneManager::GetActiveScene() {
    Engine* engine = Engine::current();
    const SceneLoader* loader = engine ? engine->SystemAs<SceneLoader>(SystemOrder::SceneLoader) : nullptr;
    if (loader && loader->used) return loader->active;
    Scene none;
    none.handle = engine ? engine->activeScene() : 0;
    return none;
}

// Subscribers to scene loads.
PC_PROCESS_STATE_RESET(Engine, "scene loaded event", [] { SceneManager::sceneLoaded.Clear(); });

}  // namespace engine
