// The loading routine: every 0.1 s (kStepSeconds) while the SDK is not ready or the minimum second has not
// passed, the shown progress grows by 5 % (it stops once past 1, so a late SDK leaves it at 1.05
// at most, which the bar's image clamps); then the record is fetched and the game scene requested.
#include "game/flow/startup/LoadingController.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/startup/RemoteConfigsLoader.h"
#include "services/sdk/PublisherSdk.h"

#include <algorithm>

PC_REGISTER_COMPONENT(LoadingController)

void LoadingController::Awake() {
    sdkReady_ = false;
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    ads.onInitializationFinished.Add(this, &LoadingController::OnSdkInitialized);
    subscribed_ = true;
    // An SDK that finished before this scene woke has already raised its event.
    if (ads.isInitialized()) sdkReady_ = true;
}

void LoadingController::Start() {
    StartRoutine(InitialLoad());
}

void LoadingController::OnDestroy() {
    Unsubscribe();
}

void LoadingController::Reflect(engine::Visitor& v) {
    v.Field("LoadingBar", LoadingBar);
}

void LoadingController::OnSdkInitialized(sdk::InitResult) {
    sdkReady_ = true;
}

void LoadingController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (engine::Engine::current())
        sdk::PublisherSdk::Instance().onInitializationFinished.Remove(this,
                                                                      &LoadingController::OnSdkInitialized);
}

engine::Routine LoadingController::InitialLoad() {
    if (engine::GameObject* bar = LoadingBar.get()) bar->SetActive(true);
    engine::Debug::Log("LOADING MAIN SCENE...");
    _startTime = engine::Time::time;
    sdkProgress_ = 0.0f;
    // Steps fall every 0.1 s from the start, not 0.1 s after the frame that ran the last one, so
    // the bar keeps its pace whatever the frame rate (half full at one second).
    int step = 0;
    while (!sdkReady_ || engine::Time::time - _startTime < MINIMUM_WAIT) {
        ++step;
        co_await engine::WaitForSeconds{_startTime + kStepSeconds * static_cast<float>(step) -
                                        engine::Time::time};
        if (sdkProgress_ <= 1.0f) sdkProgress_ += PERCENT_PER_STEP;
    }
    sdkProgress_ = 1.0f;
    Unsubscribe();
    RemoteConfigsLoader::Instance();
    RemoteConfigsLoader::ABTestRemoteConfig =
        sdk::PublisherSdk::Instance().GetRemoteConfig<ABTestRemoteConfig>();
    LoadGameScene();
    while (_mainSceneProgress < 0.95f) {
        co_await engine::WaitForSeconds{kStepSeconds};
        _mainSceneProgress += (1.0f - _mainSceneProgress) * 0.1f;
    }
    _mainSceneProgress = 1.0f;
}

void LoadingController::LoadGameScene() {
    if (!_currentSceneLoading) {
        engine::SceneManager::LoadScene(kGameSceneIndex);
        return;
    }
    SceneLoadOperation& load = *_currentSceneLoading;
    load.allowSceneActivation = true;
    if (load.progress < 0.9f) {
        StartRoutine(FinishAsyncLoad());
        return;
    }
    load.progress = 1.0f;
    engine::SceneManager::LoadScene(load.buildIndex);
}

engine::Routine LoadingController::FinishAsyncLoad() {
    if (engine::GameObject* bar = LoadingBar.get()) bar->SetActive(true);
    while (_currentSceneLoading && _currentSceneLoading->progress < 1.0f) {
        // The engine builds the held scene whole: it is ready on the next frame.
        _currentSceneLoading->progress = std::max(_currentSceneLoading->progress, 0.9f);
        sdkProgress_ = _currentSceneLoading->progress;
        co_await engine::NextFrame{};
        if (_currentSceneLoading->allowSceneActivation) {
            _currentSceneLoading->progress = 1.0f;
            sdkProgress_ = 1.0f;
            engine::SceneManager::LoadScene(_currentSceneLoading->buildIndex);
        }
    }
}

void LoadingController::PreloadGameScene() {
    // Ready at once and held back: the scene is built when LoadGameScene lets it in.
    _currentSceneLoading = SceneLoadOperation{kGameSceneIndex, false, 0.9f};
}
