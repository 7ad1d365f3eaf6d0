#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <optional>

namespace engine {
class GameObject;
class Visitor;
}  // namespace engine
namespace sdk {
struct InitResult;
}

/// A load of a scene started early, held back from showing until allowed. The engine builds a
/// scene whole at the end of a frame, so a held load is ready (0.9) as soon as it is asked for.
struct SceneLoadOperation {
    int buildIndex = -1;
    /// Whether the scene may replace the current one once loaded.
    bool allowSceneActivation = false;
    /// 0..0.9 while loading, 0.9 when ready and held back, 1 once activated.
    float progress = 0.0f;
};

/// The loading scene's driver: waits until the publisher SDK has finished initialising and at
/// least one second has passed, keeps the remote A/B record for the run, then loads the game
/// scene (build index 1). The progress it exposes creeps up while it waits and is full when the
/// game scene is requested.
class LoadingController : public engine::GameBehaviour {
    PC_COMPONENT(LoadingController)
public:
    /// Least time the loading screen stays up, seconds.
    static constexpr float MINIMUM_WAIT = 1.0f;
    /// Progress added every 0.1 s while waiting.
    static constexpr float PERCENT_PER_STEP = 0.05f;
    /// Time between two steps of the progress, seconds.
    static constexpr float kStepSeconds = 0.1f;
    /// Build index of the game scene.
    static constexpr int kGameSceneIndex = 1;

    /// Shown while loading; none to show nothing.
    engine::Ref<engine::GameObject> LoadingBar;

    /// The progress shown by the bar (0 at start; may pass 1 by a step while the SDK is late).
    float LoadingProgress() const { return sdkProgress_; }
    /// Whether the SDK has reported the end of its initialisation.
    bool sdkReady() const { return sdkReady_; }
    /// Progress of the game scene's own load, 0..1.
    float mainSceneProgress() const { return _mainSceneProgress; }

    /// The loading routine (started on start).
    engine::Routine InitialLoad();
    /// Loads the game scene: replacing this one directly, or activating the early load.
    void LoadGameScene();
    /// Follows an early load that is still on its way into the bar.
    engine::Routine FinishAsyncLoad();
    /// Starts an early load of the game scene, held back until LoadGameScene.
    void PreloadGameScene();
    /// The pending early load; none normally.
    const std::optional<SceneLoadOperation>& currentSceneLoading() const { return _currentSceneLoading; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnSdkInitialized(sdk::InitResult result);
    void Unsubscribe();

    float _mainSceneProgress = 0.0f;
    float sdkProgress_ = 0.0f;
    bool sdkReady_ = false;
    bool subscribed_ = false;
    float _startTime = 0.0f;  // game time the loading began, seconds
    std::optional<SceneLoadOperation> _currentSceneLoading;
};
