#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class Visitor;

/// The ears of the scene, normally on the main camera: the sound device hears from this object's
/// position and facing. The global volume scales everything that plays.
class AudioListener : public Behaviour {
    PC_COMPONENT(AudioListener)
public:
    /// Master level 0..1 of every sound (0 silences what plays at once).
    static float volume();
    static void volume(float value);
    /// The listener that hears: the first enabled one, or null (then the device hears from the
    /// world's origin).
    static AudioListener* main();
    /// Back to full volume (a new run, a new test).
    static void ResetVolume();

    void Reflect(Visitor& v) {}
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
