#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
struct AssetHandle;
}

/// Where gameplay asks for its sound records to be played: the scene's sound component derives
/// from it and becomes `instance` when it wakes. The game has no such component yet, so every
/// caller skips the sound while `instance` is none.
class SoundPlayer : public engine::GameBehaviour {
public:
    /// The player of the running scene; none before one wakes and once it is destroyed.
    static inline engine::Ref<SoundPlayer> instance;

    /// Plays one sound record.
    virtual void PlaySound(const engine::AssetHandle& sound) = 0;

    /// Becomes `instance`, replacing the one before.
    void Awake() override { instance = this; }
    /// Stops being `instance` (a newer player is left alone).
    void OnDestroy() override {
        if (instance.get() == this) instance.reset();
    }
};
