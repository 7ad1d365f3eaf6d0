#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine {
class Visitor;
}

class Paper;

/// A group of particle systems (fire, rainbow sparkle) that rides on the front of the strip's head,
/// or the back of its tail, while it plays, rolling with the paper.
class PaperParticles : public engine::GameBehaviour {
    PC_COMPONENT(PaperParticles)
public:
    /// The strip to follow.
    engine::Ref<Paper> paper;
    /// Sit at the tail's back end instead of the head's front end.
    bool useAtBack = false;
    /// The particle systems of the group.
    std::vector<engine::Ref<engine::Component>> particles;
    /// Whether the group plays.
    bool isPlaying = false;

    /// Plays (true) or stops (false) one particle system in place of the engine's particle systems
    /// (a tool's or test's stand-in); while unset, the systems that are ParticleSystems are played
    /// and stopped, and any other component is left alone.
    static inline std::function<void(engine::Component* system, bool play)> playSystem;

    /// Plays every system and sets isPlaying, unless already playing (and not forced).
    void Play(bool force = false);
    /// Stops every system and clears isPlaying, unless already stopped (and not forced).
    void Stop(bool force = false);
    /// While playing and the strip has sections: moves onto the head's front end (or the tail's
    /// back end) with the world rotation of that section's roll holder.
    void GameUpdate();

    /// Stops every system and clears isPlaying.
    void Start() override;
    /// Runs GameUpdate.
    void Update() override { GameUpdate(); }

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void SetSystemsPlaying(bool play);
};
