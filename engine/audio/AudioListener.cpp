/*
 * Keeps the master volume and a list of enabled listeners for the whole process. OnEnable and
 * OnDisable maintain the list, main() picks from it, and the registered reset clears both.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

PC_REGISTER_COMPONENT(AudioListener)

namespace {

float masterVolume = 1.0f;

std::vector<Ref<AudioListener>>& EnabledListeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

}  // namespace

float AudioListener::volume() {
    return masterVolume;
}

void AudioListener::volume(float value) {
    masterVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : masterVolume;
}

void AudioListener::ResetVolume() {
    masterVolume = 1.0f;
}

// Order of enabling decides: the earliest entry that is still alive and active wins.
AudioListener* AudioListener::main() {
    for (const Ref<AudioListener>& ref : EnabledListeners())
        if (AudioListener* listener = ref.get(); listener && listener->isActiveAndEnabled()) return listener;
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& listeners = EnabledListeners();
    // Removing this listener before appending prevents duplicates and moves a re-enabled one to
    // the back; dead references go in the same pass.
    std::erase_if(listeners, [this](const Ref<AudioListener>& ref) { return !ref || ref.get() == this; });
    listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(EnabledListeners(),
                  [this](const Ref<AudioListener>& ref) { return !ref || ref.get() == this; });
}

PC_PROCESS_STATE_RESET(Engine, "audio listener", [] {
    AudioListener::ResetVolume();
    EnabledListeners().clear();
});

}  // namespace engine
