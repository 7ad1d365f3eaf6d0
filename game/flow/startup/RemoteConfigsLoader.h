#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/startup/ABTestRemoteConfig.h"

/// Keeps the remote A/B record for the whole run: one instance, kept across scene loads.
class RemoteConfigsLoader : public engine::GameBehaviour {
    PC_COMPONENT(RemoteConfigsLoader)
public:
    /// The record last fetched.
    static inline ::ABTestRemoteConfig ABTestRemoteConfig;
    /// The loader of the run; found in the loaded scenes on first use, or made when none is there.
    static RemoteConfigsLoader* Instance();
    /// Fetches the SDK's record into abTestRemoteConfig.
    void InitializeABTest();

    void Awake() override;
    void OnDestroy() override;

    /// The loader of the run; none until one wakes.
    static inline engine::Ref<RemoteConfigsLoader> _instance;
};
