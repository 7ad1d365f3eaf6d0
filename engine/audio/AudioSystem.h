#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SystemOrder.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class Engine;

/// The engine's audio: once per frame, after the late phase, it moves every enabled AudioSource
/// on by the frame's game time (delays, play positions, ends) and mirrors the result to its back
/// end, with the listener placed where the scene's AudioListener is.
///
/// Every engine starts on the game-time back end (no device). The first frame with an open window
/// tries OpenAL; without a device, with a failing context or with --mute the game stays silent
/// on the game-time back end after one log line, and plays exactly as it would with sound.
/// The run report gets "sound.liveSourcesPeak" (most sources playing in one frame).
class AudioSystem : public EngineSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Audio;

    AudioSystem();
    ~AudioSystem() override;

    /// The audio system of `engine` / of the running engine, or null.
    static AudioSystem* Of(Engine& engine);
    static AudioSystem* current();

    /// Uses `backend` from now on (tools and tests choose the device themselves); voices of the
    /// old one stop and start again on the new one.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    std::string_view backendName() const { return backend_->name(); }

    /// Sources that are playing or waiting for their delay.
    int playingSources() const;
    /// Enabled sources known to the system.
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    void OnFrameEnd() override;

    /// Called by AudioSource when it is enabled and disabled.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    void ChooseBackend();
    void Sync(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    bool chosen_ = false;
    int peak_ = 0;
};

}  // namespace engine
