#pragma once

#include "engine/core/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A loaded scene: which file it came from and the handle its objects carry.
struct Scene {
    /// Position in the scenes list (assets/scenes/scenes.json), -1 when none was loaded.
    int buildIndex = -1;
    /// File name without folder and extension ("loading", "game").
    std::string name;
    /// Path under the assets folder ("scenes/game.json").
    std::string path;
    /// GameObject::sceneHandle() of the scene's objects.
    int handle = 0;

    bool IsValid() const { return buildIndex >= 0; }
};

/// Loads the game's scenes. LoadScene only asks: at the end of the frame (after its deferred
/// destroys) every root of the current scene is destroyed — objects kept with
/// DontDestroyOnLoad stay — and the new scene's objects are built and woken; then sceneLoaded
/// fires. The scenes list comes from assets/scenes/scenes.json ({"scenes": [paths]}), else
/// scenes/loading.json (index 0) and scenes/game.json (index 1).
class SceneManager {
public:
    /// Asks for the scene at `buildIndex` to replace the current one at the end of this frame
    /// (the last request of a frame wins); an index outside the list is logged and ignored.
    static void LoadScene(int buildIndex);
    /// The same by scene name ("game").
    static void LoadScene(std::string_view name);
    /// Replaces the scene at once; for start-up and tools, never from engine callbacks.
    static void LoadSceneNow(int buildIndex);
    /// The scene last loaded in the running engine.
    static Scene GetActiveScene();
    /// Number of scenes in the list.
    static int sceneCountInBuildSettings();
    /// Build index of the scene named `name` ("game"), or -1 when the list has none of that name.
    static int GetBuildIndexByName(std::string_view name);
    /// A scene's name from its path: the file name without folder and extension ("game").
    static std::string SceneName(std::string_view path);
    /// Scene paths by build index.
    static std::vector<std::string> ScenePaths();

    /// Raised after a scene has been built and woken.
    static Event<Scene> sceneLoaded;
};

}  // namespace engine
