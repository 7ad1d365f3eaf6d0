// The OpenAL Soft back end. Clips become 16-bit buffers once per clip (keyed by the clip's id and
// dropped when the clip is gone); each playing source gets one OpenAL source. Positions are
// converted from the game's left-handed space (z forward) to OpenAL's right-handed one by negating
// z. Only settings that pass the audio system's checks arrive here, so no invalid pitch or gain
// reaches the device.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

// The interface's destructor is defined here, so other back ends need this file linked too.
AudioBackend::~AudioBackend() = default;

namespace {

// Owns the device and context it is given, along with the OpenAL sources and buffers made through
// them. Callers see ids from its own counter, never OpenAL names, and calls with an id it does not
// know do nothing.
class OpenALBackend final : public AudioBackend {
public:
    // The context must already be current, since these calls act on it. With the extension each
    // source picks its own distance model; without it the inverse clamped model set here applies
    // to them all, whatever rolloff they ask for.
    OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        sourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
        if (sourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    // The order matters: OpenAL will not delete a buffer still attached to a source, a context
    // should not be current when it is destroyed, and a device cannot be closed while it still has
    // contexts.
    ~OpenALBackend() override {
        for (auto& [id, voice] : voices_) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        for (auto& [id, buffer] : buffers_)
            alDeleteBuffers(1, &buffer.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "openal"; }

    void SetListener(const ListenerState& l) override {
        alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
        // The axes are rotated in game space and mirrored afterwards, like the position. With no
        // rotation, forward (0, 0, 1) becomes (0, 0, -1), which is where an OpenAL listener faces
        // by default.
        const Vector3 f = l.rotation * Vector3::forward, u = l.rotation * Vector3::up;
        const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::clamp(l.gain, 0.0f, 1.0f));
    }

    // Returns 0 when the clip has no usable buffer or OpenAL can give no further source. The clip
    // must not be null.
    uint32_t Start(const std::shared_ptr<AudioClip>& clip, const VoiceState& state, float offset) override {
        const ALuint buffer = BufferOf(clip);
        if (!buffer) return 0;
        ALuint source = 0;
        // Clears any error left by earlier calls, so that the check below speaks for alGenSources
        // alone.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Level, pitch and place are set before playing, so the first samples are already right.
        // The offset needs the buffer attached and takes effect at the play call.
        Apply(source, state);
        alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offset));
        alSourcePlay(source);
        const uint32_t id = nextVoice_++;
        voices_[id] = Voice{source, clip->id()};
        return id;
    }

    void Update(uint32_t voice, const VoiceState& state) override {
        if (auto it = voices_.find(voice); it != voices_.end()) Apply(it->second.source, state);
    }

    void Seek(uint32_t voice, float offset) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            alSourcef(it->second.source, AL_SEC_OFFSET, std::max(0.0f, offset));
    }

    void SetPaused(uint32_t voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        if (paused)
            alSourcePause(it->second.source);
        else
            alSourcePlay(it->second.source);
    }

    void Stop(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
        // Runs after the source is deleted, because its buffer cannot be freed while attached.
        ForgetDeadClips();
    }

    // False for an unknown or paused voice as well as for one that has ended.
    bool IsSounding(uint32_t voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    struct Voice {
        ALuint source = 0;
        uint64_t clip = 0;
    };
    struct Buffer {
        // Weak, so that the cache does not itself keep a clip in memory.
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    // Converts a clip on first use and answers from the cache afterwards. Clips that are empty or
    // have more than two channels give 0, as does a failed upload; failures are not cached, so the
    // next start tries again.
    ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
        if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
        if (clip->channels() > 2 || clip->samples() == 0) return 0;
        std::vector<int16_t> pcm(clip->data().size());
        // Clamping keeps the result within 16 bits: 0.5 becomes 16384, while an unclamped 1.5
        // would give 49151, past the limit of 32767.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767.0f));
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
        // One check covers both calls above. If no buffer was generated the name is still 0, which
        // OpenAL ignores on deletion.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip->id()] = Buffer{clip, buffer};
        return buffer;
    }

    /// Frees the buffers of clips nobody holds any more (no voice can be using them: a voice's
    /// source keeps its clip alive).
    void ForgetDeadClips() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Used at the start and on every later update. Both branches set the relative flag, position
    // and rolloff, so a voice can change between placed and flat while it sounds.
    void Apply(ALuint source, const VoiceState& s) {
        alSourcef(source, AL_GAIN, std::clamp(s.gain, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, s.pitch);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        if (s.spatial) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(source, AL_POSITION, s.position.x, s.position.y, -s.position.z);
            // With a rolloff of 1 the inverse model's gain is reference / distance: a minDistance
            // of 2 heard from 8 units gives 2 / 8, a quarter. The floor keeps the reference above
            // 0.
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, s.minDistance));
            // Keeps the range from being inverted: a minimum of 5 with a maximum of 3 uses 5 for
            // both.
            alSourcef(source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
            if (sourceDistanceModel_)
                alSourcei(source, AL_DISTANCE_MODEL,
                          s.linearRolloff ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
        } else {
            // A relative position is measured from the listener, so the origin is the listener
            // itself, and a rolloff of 0 switches distance fading off.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool sourceDistanceModel_ = false;
    // Starts at 1 because 0 means no voice.
    uint32_t nextVoice_ = 1;
    std::unordered_map<uint32_t, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;
};

}  // namespace

// On failure, returns null with the reason in `error` and releases what was opened, context before
// device. On success the back end takes over both; the context is made current first because the
// constructor already calls OpenAL.
std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        error = "the sound device refused a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace engine
