#include "game/flow/startup/RemoteConfigsLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(RemoteConfigsLoader)

PC_PROCESS_STATE_RESET(Game, "remote configs loader",
                       [] { RemoteConfigsLoader::ABTestRemoteConfig = ::ABTestRemoteConfig{}; });

RemoteConfigsLoader* RemoteConfigsLoader::Instance() {
    if (RemoteConfigsLoader* loader = _instance.get()) return loader;
    if (RemoteConfigsLoader* found = engine::FindObjectOfType<RemoteConfigsLoader>()) {
        _instance = found;
        return found;
    }
    // None in the scene: the loader the run needs is made here and kept like one placed there.
    return engine::GameObject::Create("RemoteConfigsLoader")->AddComponent<RemoteConfigsLoader>();
}

void RemoteConfigsLoader::Awake() {
    if (RemoteConfigsLoader* other = _instance.get(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    // Only a root object outlives its scene: a loader placed inside the scene's tree leaves it.
    transform()->SetParent(nullptr, true);
    DontDestroyOnLoad(gameObject());
}

void RemoteConfigsLoader::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void RemoteConfigsLoader::InitializeABTest() {
    ABTestRemoteConfig = sdk::PublisherSdk::Instance().GetRemoteConfig<::ABTestRemoteConfig>();
}
