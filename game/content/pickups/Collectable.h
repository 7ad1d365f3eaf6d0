#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "game/content/pickups/CollectableType.h"

namespace engine {
class Collider;
class Visitor;
}  // namespace engine

class PaperSection;
struct SoundEffect;

/// A pickup that gives the strip sections or length when the strip touches it, with a bump, a
/// ring and a sound. With `rise`, a quick series of pickups (any pickups, the series is shared)
/// climbs in pitch by `rising` each, up to `maxPitch`, and starts again at `pitch` after a pause.
class Collectable : public engine::GameBehaviour {
    PC_COMPONENT(Collectable)
public:
    CollectableType collectableType = CollectableType::SECTION;
    /// Sections (rounded half to even) or length (world units) given.
    float value = 1.0f;
    /// Played at the pickup; none plays nothing.
    engine::Asset<SoundEffect> sound;
    /// Base pitch.
    float pitch = 1.0f;
    /// Raise the pitch over a series of pickups.
    bool rise = false;
    /// Pitch step of a series.
    float rising = 0.1f;
    float maxPitch = 3.0f;
    /// Seconds: pickups closer than minTime sound alike; up to maxTime apart they climb.
    float minTime = 0.01f;
    float maxTime = 2.0f;
    /// The section that touched it; none until then.
    engine::Ref<PaperSection> paperSection;
    /// It has been collected.
    bool collected = false;

    /// Pitch of the last rising pickup of any collectable, and its game time (seconds). The game
    /// starts with no pickup behind it, so the first one plays at its base pitch.
    static inline float lastSoundPitch = 0.0f;
    static inline float lastSoundTime = -engine::Mathf::Infinity;

    /// The pitch of a pickup at game time `now`; with `rise` it moves the shared series on.
    float NextPitch(float now);

    /// A collider of a strip's section collects it, once.
    void OnTriggerEnter(engine::Collider* other) override;
    /// Gives the strip of `paperSection` (else the main strip) its sections or length and destroys
    /// the pickup at the end of the frame.
    void Collect();

    /// The serialised fields, in declaration order.
    void Reflect(engine::Visitor& v);

private:
    void Feedback();
};
