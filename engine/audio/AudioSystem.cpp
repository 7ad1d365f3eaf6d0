/*
 * Once per frame this code moves the registered sources on by game time and then makes the device
 * agree with them. The data runs one way: a source's state decides whether its voice is started,
 * adjusted, held or stopped, and nothing is read back from the back end. Voice ids live in the
 * sources but belong to the current back end, so whoever drops or swaps that back end must stop
 * the voices and zero the ids first.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/RunReport.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The initialiser exists for its side effect, which is handing the engine a factory during static
// initialisation; the bool itself is never read.
[[maybe_unused]] static const bool kSystemRegistered = Engine::RegisterSystem(
    AudioSystem::kOrder,
    [](Engine&) -> std::unique_ptr<EngineSystem> { return std::make_unique<AudioSystem>(); });

AudioSystem::AudioSystem() : backend_(std::make_unique<GameTimeAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : sources_)
        if (source->voice) {
            backend_->Stop(source->voice);
            source->voice = 0;
        }
}

AudioSystem* AudioSystem::Of(Engine& engine) {
    return engine.SystemAs<AudioSystem>(kOrder);
}

AudioSystem* AudioSystem::current() {
    Engine* engine = Engine::current();
    return engine ? Of(*engine) : nullptr;
}

// Ids mean nothing to another back end, so the voices are stopped on the old one before it is
// replaced. With the ids at 0, the next Sync starts the playing sources again at their current
// time(). A null argument selects a fresh game-time back end, so backend_ is never null.
void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* source : sources_)
        if (source->voice) {
            backend_->Stop(source->voice);
            source->voice = 0;
            source->seekPending = true;
        }
    backend_ = backend ? std::move(backend) : std::make_unique<GameTimeAudioBackend>();
    chosen_ = true;
}

void AudioSystem::ChooseBackend() {
    GameWindow* window = GameWindow::current();
    // chosen_ stays false here, so the choice is tried again each frame until a window is open.
    if (!window || !window->isOpen()) return;  // headless so far: game time alone
    // Set before the attempt, so a mute run or a failed device is settled once and not retried
    // every frame.
    chosen_ = true;
    if (Application::launchOptions().mute) {
        Debug::LogOnce(LogLevel::Info, "audio-muted", "AUDIO: sound is off (--mute); the game runs silent");
        return;
    }
    std::string error;
    if (auto openal = CreateOpenALBackend(error)) {
        UseBackend(std::move(openal));
        Debug::Log("AUDIO: playing through OpenAL");
    } else {
        Debug::LogOnce(LogLevel::Warning, "audio-nodevice", "AUDIO: " + error + "; the game runs silent");
    }
}

int AudioSystem::playingSources() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->isPlaying(); }));
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

// The voice must go before the pointer does, because Sync only reaches sources that are in the
// list.
void AudioSystem::Unregister(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    if (source->voice) {
        backend_->Stop(source->voice);
        source->voice = 0;
    }
    sources_.erase(it);
}

void AudioSystem::Sync(AudioSource& source) {
    const AudioSource::State state = source.state();
    if (state == AudioSource::State::Playing) {
        VoiceState v;
        // NaN is caught first because std::clamp would pass it through; a volume of 1.5 becomes 1.
        v.gain = std::isnan(source.volume()) ? 0.0f : std::clamp(source.volume(), 0.0f, 1.0f);
        v.pitch = source.pitch();
        v.loop = source.loop();
        v.spatial = source.spatialBlend() >= 0.5f;
        v.position = source.transform()->position();
        v.minDistance = source.minDistance();
        v.maxDistance = source.maxDistance();
        v.linearRolloff = source.rolloffMode() == AudioRolloffMode::Linear;
        if (!source.voice) {
            // Start may return 0, in which case the source keeps playing in game time and the
            // start is tried again next frame, at the position reached by then.
            source.voice = backend_->Start(source.clip().shared(), v, source.time());
        } else {
            if (source.seekPending) backend_->Seek(source.voice, source.time());
            backend_->Update(source.voice, v);
            if (source.voicePaused) backend_->SetPaused(source.voice, false);
        }
        source.voicePaused = false;
    } else if (state == AudioSource::State::Paused) {
        if (source.voice && !source.voicePaused) backend_->SetPaused(source.voice, true);
        // Remembering the hold keeps SetPaused from being sent again on each paused frame.
        source.voicePaused = true;
    } else if (source.voice) {
        backend_->Stop(source.voice);
        source.voice = 0;
    }
    source.seekPending = false;
}

void AudioSystem::OnFrameEnd() {
    if (!chosen_) ChooseBackend();
    ListenerState listener;
    if (AudioListener* l = AudioListener::main()) {
        listener.position = l->transform()->position();
        listener.rotation = l->transform()->rotation();
    }
    listener.gain = AudioListener::volume();
    backend_->SetListener(listener);

    const float now = Time::time;
    int playing = 0;
    for (AudioSource* source : sources_) {
        // Advancing comes before Sync, so a source that ends this frame loses its voice in this
        // same frame. Nothing called from this loop may register or unregister a source, as that
        // would invalidate the iteration.
        source->Advance(now);
        Sync(*source);
        if (source->isPlaying()) ++playing;
    }
    if (playing > peak_) {
        peak_ = playing;
        // The larger value wins: with 7 already in the report, a new peak of 5 leaves it at 7.
        RunReport::SetCounter(
            "sound.liveSourcesPeak",
            std::max(static_cast<double>(peak_), RunReport::GetCounter("sound.liveSourcesPeak")));
    }
}

}  // namespace engine
