#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Visitor;
}

class ContinuousSoundPlayer;

/// An endless bed of sound (ambience, music) made of child players that each play their clip
/// once and cross-fade into a randomly chosen other one. With a single player the bed restarts
/// that player when its clip has faded out.
class ContinuousSound : public engine::GameBehaviour {
    PC_COMPONENT(ContinuousSound)
public:
    /// Start playing on start.
    bool PlayOnAwake = false;
    /// Upper bound of each cross-fade, seconds.
    float fadeDuration = 1.0f;
    /// Target volume, clamped to 0..1 when applied.
    float volume = 1.0f;
    /// Pitch applied to the playing players every frame.
    float pitch = 1.0f;
    /// Every player of this object and its children; filled on wake.
    std::vector<engine::Ref<ContinuousSoundPlayer>> continuousSoundPlayers;
    /// Whether the bed is running.
    bool isPlaying = false;

    /// Starts the bed (nothing when it already runs).
    void Play();
    /// Stops every player.
    void Stop();
    /// Picks a player other than `continuousSoundPlayer` and starts it, fading in over `fadeOUT`
    /// seconds (the time the outgoing one takes to fade out).
    void StartNewPlayer(ContinuousSoundPlayer* continuousSoundPlayer, float fadeOUT);

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    void Awake() override;
    void Start() override;

private:
    void StopAll();
};
