#pragma once

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine {
class Visitor;
}

/// One layer of a SoundEffect: a clip with its own level, pitch and start delay, each combined
/// with what the caller asks for.
struct SoundGroup {
    /// The clip to play; none plays nothing in this slot.
    engine::Asset<engine::AudioClip> sound;
    /// Multiplied with the caller's volume.
    float volume = 1.0f;
    /// Multiplied with the caller's pitch.
    float pitch = 1.0f;
    /// Added to the caller's delay, seconds.
    float delay = 0.0f;

    void Reflect(engine::Visitor& v);
};

/// A sound of the game as the designers compose it: clips played together, in order, on every
/// play. Shared by every component that names it; the game only reads it.
struct SoundEffect {
    std::vector<SoundGroup> Sounds;

    void Reflect(engine::Visitor& v);

    /// Plays the effect beside the camera, to try it out while the game runs; logs why not
    /// otherwise.
    void TestSound() const;
};
