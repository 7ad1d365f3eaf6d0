#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Visitor;
}

class Paper;
class PaperSection;
struct SoundEffect;

/// Sounds the strip's growth and losses beside the camera: every section added plays
/// `sectionAdded`, every section taken away plays `sectionRemoved`, each capped at
/// `maxFrequency` plays per second so a burst of sections sounds as a quick run of ticks.
/// Follows whichever strip is the main one.
class StripSoundCues : public engine::GameBehaviour {
    PC_COMPONENT(StripSoundCues)
public:
    engine::Asset<SoundEffect> sectionAdded;
    engine::Asset<SoundEffect> sectionRemoved;
    /// Cap of each cue, plays per second (0: none).
    float maxFrequency = 12.0f;
    /// Cues stay quiet for this long after a strip appears (its first sections are laid out
    /// then), seconds.
    float quietAfterSpawn = 0.5f;

    void Reflect(engine::Visitor& v);

    void Update() override;
    void OnDestroy() override;

private:
    void OnAdded(PaperSection* section, int index);
    void OnRemoved(PaperSection* section, int index);
    void Play(const SoundEffect* effect);
    void Follow(Paper* paper);

    engine::Ref<Paper> followed_;
    float followedSince_ = 0.0f;
};
