/*
 * Plays a sound for a successful cut, its pitch chosen in two steps: NextPitch gives the base
 * pitch, and PitchRange the band from which the played one is drawn. The last rising pitch and its
 * time are static, so cuts of different objects continue one climb.
 */
#include "game/slicing/SliceableSound.h"

#include "engine/assets/Visitor.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/feedback/sound/RisingPitch.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableSound)
PC_PROCESS_STATE_RESET(Game, "sliceable sound pitch", [] {
    SliceableSound::lastSoundPitch = 1.0f;
    // Lies so far in the past that the first cut after a reset counts as following a long pause.
    SliceableSound::lastSoundTime = -1e9f;
});

void SliceableSound::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("soundEffect", soundEffect);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("pitchRandomness", pitchRandomness);
    v.Field("rise", rise);
    v.Field("rising", rising);
    v.Field("maxPitch", maxPitch);
    v.Field("minTime", minTime);
    v.Field("maxTime", maxTime);
}

void SliceableSound::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableSound::OnSliced);
}

float SliceableSound::NextPitch(float now) {
    if (!rise) return pitch;
    return NextRisingPitch(lastSoundPitch, lastSoundTime, now, pitch, rising, minTime, maxTime, maxPitch);
}

void SliceableSound::PitchRange(float p, float& low, float& high) const {
    // A pitch of 1 with the default spread gives 0.95 to 1.05.
    low = p - p * pitchRandomness;
    high = p + p * pitchRandomness;
}

void SliceableSound::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    float low = 0, high = 0;
    PitchRange(NextPitch(engine::Time::time), low, high);
    // The drawn value is kept apart from lastSoundPitch, so the random spread does not build up
    // from cut to cut.
    lastPlayedPitch = engine::Random::Range(low, high);
    if (SoundManager* manager = SoundManager::instance.get())
        manager->PlaySound(soundEffect.get(), result.cutPosition, volume, lastPlayedPitch);
}
