#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

/// What the device needs to know about a playing source, refreshed every frame.
struct VoiceState {
    /// World position (ignored when not spatial).
    Vector3 position;
    /// 0..1.
    float gain = 1.0f;
    /// Above 0 (the audio system never sends another).
    float pitch = 1.0f;
    bool loop = false;
    /// Placed in the world (else played beside the listener).
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    /// Linear rather than inverse-distance rolloff.
    bool linearRolloff = false;
};

/// Where the listener is and how loud everything plays.
struct ListenerState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    /// Master level 0..1.
    float gain = 1.0f;
};

/// A sound device. The audio system keeps time for every source; a back end only makes that
/// heard. Voices are numbered from 1; 0 means none.
class AudioBackend {
public:
    virtual ~AudioBackend();
    /// "gametime" or "openal".
    virtual std::string_view name() const = 0;
    virtual void SetListener(const ListenerState& listener) = 0;
    /// Starts `clip` at `offset` seconds into it; returns its voice (0 when the device could not).
    virtual uint32_t Start(const std::shared_ptr<AudioClip>& clip, const VoiceState& state, float offset) = 0;
    virtual void Update(uint32_t voice, const VoiceState& state) = 0;
    virtual void Seek(uint32_t voice, float offset) = 0;
    virtual void SetPaused(uint32_t voice, bool paused) = 0;
    /// Stops the voice and frees it.
    virtual void Stop(uint32_t voice) = 0;
    /// Whether the device is still sounding the voice.
    virtual bool IsSounding(uint32_t voice) const = 0;
};

/// The back end of headless runs and tests: no device, game time alone decides.
class GameTimeAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "gametime"; }
    void SetListener(const ListenerState&) override {}
    uint32_t Start(const std::shared_ptr<AudioClip>&, const VoiceState&, float) override { return 0; }
    void Update(uint32_t, const VoiceState&) override {}
    void Seek(uint32_t, float) override {}
    void SetPaused(uint32_t, bool) override {}
    void Stop(uint32_t) override {}
    bool IsSounding(uint32_t) const override { return false; }
};

/// Opens the default OpenAL device; null, with the reason in `error`, when there is none or its
/// context cannot be made.
std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& error);

}  // namespace engine
