/*
 * Works out one clip's volume afresh each frame from the playback position: a ramp up, a steady
 * stretch, a ramp down. Play arms the update and Stop disarms it through the same flag. The bed
 * supplies volume and pitch, and is called back when the fade-out begins so that the next player
 * overlaps this one.
 */
#include "game/feedback/sound/ContinuousSoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/feedback/sound/ContinuousSound.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>

PC_REGISTER_COMPONENT(ContinuousSoundPlayer)

float ContinuousSoundPlayer::maxFade() const {
    engine::AudioSource* source = audioSource_.get();
    return source && source->clip() ? source->clip()->length() * 0.5f : 0.0f;
}

void ContinuousSoundPlayer::Awake() {
    audioSource_ = GetComponent<engine::AudioSource>();
    continuousSound = GetComponentInParent<ContinuousSound>(true);
    if (engine::AudioSource* source = audioSource_.get()) {
        source->volume(0.0f);
        source->time(0.0f);
    }
}

void ContinuousSoundPlayer::Stop() {
    if (engine::AudioSource* source = audioSource_.get()) {
        source->playOnAwake(false);
        source->Stop();
    }
    stop = true;
    isFaddingIN = false;
    isFaddingOUT = false;
    restartPending_ = false;
}

void ContinuousSoundPlayer::Play(float fadeIN, float fadeOUT) {
    durationFadeIN = fadeIN;
    durationFadeOUT = fadeOUT;
    // A fade over half the clip is logged but still used. Within that limit the two ramps can't
    // overlap: a 10 second clip allows 5 seconds each.
    if (fadeIN > maxFade() || fadeOUT > maxFade()) engine::Debug::LogError("EROOOOOOOORRR");
    stop = false;
    restartPending_ = false;
    if (engine::AudioSource* source = audioSource_.get()) {
        source->volume(0.0f);
        source->time(0.0f);
        source->Play();
    }
}

void ContinuousSoundPlayer::RestartWhenDone(float fadeIN, float fadeOUT) {
    restartPending_ = true;
    restartFadeIn_ = fadeIN;
    restartFadeOut_ = fadeOUT;
}

void ContinuousSoundPlayer::Update() {
    if (stop) return;
    engine::AudioSource* source = audioSource_.get();
    ContinuousSound* bed = continuousSound.get();
    if (!source || !bed || !source->clip()) return;
    const float L = source->clip()->length();
    // A source that has ended on its own reads as being at its end.
    const float t = source->isPlaying() ? source->time() : L;
    const float V = std::clamp(bed->volume, 0.0f, 1.0f);
    float volume;
    // With L = 10, fades of 2 and 3 and V = 0.8, the volume is 0.4 at t = 1, 0.8 from 2 to 7 and
    // 0.4 at 8.5.
    if (t < durationFadeIN) {
        isFaddingIN = true;
        isFaddingOUT = false;
        volume = MyLib::MyLerp(0.0f, durationFadeIN, 0.0f, V, t);
    } else if (t < L - durationFadeOUT) {
        isFaddingIN = false;
        isFaddingOUT = false;
        volume = V;
    } else {
        // The flag is set just below, so one play asks for one successor, on the first frame of
        // its fade-out.
        if (!isFaddingOUT) bed->StartNewPlayer(this, durationFadeOUT);
        isFaddingIN = false;
        isFaddingOUT = true;
        volume = MyLib::MyLerp(L - durationFadeOUT, L, V, 0.0f, t);
    }
    source->volume(volume);
    source->pitch(bed->pitch);
    if (t >= L) {
        // Stop clears restartPending_, so the request must be read before it.
        const bool restart = restartPending_;
        const float fadeIn = restartFadeIn_, fadeOut = restartFadeOut_;
        Stop();
        if (restart) Play(fadeIn, fadeOut);
    }
}
