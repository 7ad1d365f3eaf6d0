/*
 * Turns requests for effects or bare clips into playing copies of a template object. Effects are
 * split into one clip play per group, and the shorter overloads fill in defaults until the longest
 * clip overload is reached, where the on/off choice, the argument checks, the frequency cap and
 * the copying take place. That overload reads and updates soundAndTimes, so capped and uncapped
 * plays of a clip share one record. The static instance is set on wake and is how other code finds
 * the manager.
 */
#include "game/feedback/sound/SoundManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/RunReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/flow/managers/MyConstants.h"

#include <cmath>

PC_REGISTER_COMPONENT(SoundManager)

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;

namespace {

int SoundDisable() {
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::soundDisable, 0);
}

}  // namespace

bool SoundManager::soundEnable() const {
    return SoundDisable() == 0;
}

// The stored value is the inverse of the argument: true writes 0, false writes 1. The stored flag
// holds back new plays, while the listener volume also acts on sounds that are already running.
void SoundManager::soundEnable(bool value) {
    engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::soundDisable, value ? 0 : 1);
    engine::AudioListener::volume(value ? 1.0f : 0.0f);
}

void SoundManager::Awake() {
    SoundPlayer::Awake();
    instance = this;
    // Just the off state is applied here; when sound is on, the listener volume is left as it is.
    if (SoundDisable() != 0) engine::AudioListener::volume(0.0f);
}

void SoundManager::OnDestroy() {
    SoundPlayer::OnDestroy();
    // Another manager may have woken and taken over the reference since, so it is emptied only
    // while it still points here.
    if (instance.get() == this) instance.reset();
}

void SoundManager::Reflect(engine::Visitor& v) {
    v.Field("audioSourceObject", audioSourceObject);
}

Vector3 SoundManager::CameraPosition() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform()->position() : Vector3::zero;
}

void SoundManager::AttachToCamera(AudioSource* source) {
    engine::Camera* camera = engine::Camera::main();
    // A null source is expected here, since refused and dropped plays return null. Without a main
    // camera the source stays under the manager, where it was created.
    if (source && camera) source->transform()->SetParent(camera->transform(), true);
}

// --- Effects -----------------------------------------------------------------------------------

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect) {
    // This spells out all the arguments to reach the longest overload directly; a frequency of 0
    // means no cap.
    std::vector<AudioSource*> sources = PlaySound(soundEffect, CameraPosition(), 1.0f, 1.0f, 0.0f, 0.0f);
    for (AudioSource* source : sources)
        AttachToCamera(source);
    return sources;
}

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect, const Vector3& position) {
    return PlaySound(soundEffect, position, 1.0f, 1.0f);
}

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect, const Vector3& position,
                                                  float volume) {
    return PlaySound(soundEffect, position, volume, 1.0f);
}

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect, const Vector3& position,
                                                  float volume, float pitch) {
    return PlaySound(soundEffect, position, volume, pitch, 0.0f);
}

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect, const Vector3& position,
                                                  float volume, float pitch, float delay) {
    return PlaySound(soundEffect, position, volume, pitch, delay, 0.0f);
}

std::vector<AudioSource*> SoundManager::PlaySound(const SoundEffect* soundEffect, const Vector3& position,
                                                  float volume, float pitch, float delay,
                                                  float maxFrequency) {
    std::vector<AudioSource*> sources;
    if (!soundEffect) return sources;
    sources.reserve(soundEffect->Sounds.size());
    // Volume and pitch multiply and delays add: a group at 0.5 volume and 0.1 delay, asked for at
    // 0.8 and 0.2, plays at 0.4 after 0.3 seconds. The cap counts per clip, so under a cap a
    // second group with the same clip and delay is dropped and leaves a null slot. Null results
    // are pushed too, which keeps slot i matched to group i.
    for (const SoundGroup& group : soundEffect->Sounds)
        sources.push_back(PlaySound(group.sound, position, group.volume * volume, group.pitch * pitch,
                                    group.delay + delay, maxFrequency));
    return sources;
}

// --- Clips -------------------------------------------------------------------------------------

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound) {
    AudioSource* source = PlaySound(sound, CameraPosition(), 1.0f, 1.0f, 0.0f, 0.0f);
    AttachToCamera(source);
    return source;
}

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound, const Vector3& position) {
    return PlaySound(sound, position, 1.0f, 1.0f);
}

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound, const Vector3& position,
                                     float volume) {
    return PlaySound(sound, position, volume, 1.0f);
}

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound, const Vector3& position,
                                     float volume, float pitch) {
    return PlaySound(sound, position, volume, pitch, 0.0f);
}

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound, const Vector3& position,
                                     float volume, float pitch, float delay) {
    return PlaySound(sound, position, volume, pitch, delay, 0.0f);
}

AudioSource* SoundManager::PlaySound(const engine::Asset<AudioClip>& sound, const Vector3& position,
                                     float volume, float pitch, float delay, float maxFrequency) {
    // Tested before everything else, so with sound off a play logs nothing, leaves the clip's
    // record alone and creates no copy.
    if (SoundDisable() != 0) return nullptr;

    // Plays the device must never see: refused before any record is touched.
    const auto refuse = [&](std::string_view fault, const std::string& message) -> AudioSource* {
        // The key joins clip path and fault, so each such pair is logged once however often the
        // play is repeated.
        engine::Debug::LogOnce(engine::LogLevel::Warning,
                               engine::Fmt("sound-refused:{}:{}", sound.path(), fault),
                               engine::Fmt("SOUND: [{}] {}; the play is skipped", sound.path(), message));
        return nullptr;
    };
    if (!sound) return refuse("clip", "no clip");
    // Written as a negated comparison so that NaN fails it too; infinity passes the comparison and
    // is caught by isfinite.
    if (!(pitch > 0.0f) || !std::isfinite(pitch))
        return refuse("pitch", engine::Fmt("pitch {} is not above 0", pitch));
    if (std::isnan(volume)) return refuse("volume", "volume is not a number");
    // An infinite or NaN delay would spoil the start time kept in the record and the copy's
    // lifetime, so the clip starts without delay instead.
    if (!std::isfinite(delay)) delay = 0.0f;

    AudioSourceAndTime* record = nullptr;
    // Clips are matched by object identity, and the search is linear over the distinct clips
    // played so far.
    for (AudioSourceAndTime& r : soundAndTimes)
        if (r.audioClip.get() == sound.get()) {
            record = &r;
            break;
        }
    const float now = engine::Time::time;
    // Compares intended start times, delay included. At 12 plays per second the gap is about 0.083
    // seconds: after a start at 10.00, one at 10.05 is dropped and one at 10.09 is accepted. A
    // dropped play leaves the record unchanged, so a steady stream of requests can't push the next
    // accepted start further away.
    if (record && maxFrequency > 0.0f && now + delay < record->time + 1.0f / maxFrequency) {
        engine::RunReport::AddCounter("sound.droppedByCap");
        return nullptr;
    }

    engine::GameObject* original = audioSourceObject.get();
    AudioSource* templateSource = original ? original->GetComponent<AudioSource>() : nullptr;
    // Checked before the record is written, so a play that fails for want of a template doesn't
    // count against the cap.
    if (!templateSource) {
        engine::Debug::LogOnce(engine::LogLevel::Warning, "sound-no-template",
                               engine::Fmt("SOUND: [{}] SoundManager.audioSourceObject: no template with an "
                                           "AudioSource; nothing plays",
                                           gameObject()->name()));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(original, transform());
    copy->name("SoundPlayer_" + sound->name());
    copy->transform()->position(position);
    AudioSource* source = copy->GetComponent<AudioSource>();
    source->clip(sound);
    source->pitch(pitch);
    source->volume(volume);
    source->playOnAwake(false);

    // Uncapped plays are recorded as well, so a later capped request for the clip is measured
    // against them.
    if (record)
        *record = AudioSourceAndTime(source, now + delay);
    else
        soundAndTimes.emplace_back(source, now + delay);

    // The source is fully set up before it starts. Its copy's lifetime includes the delay, so
    // waiting to start doesn't use up playing time.
    source->PlayDelayed(delay);
    engine::Object::Destroy(copy, sound->length() + delay);
    engine::RunReport::AddCounter("sound.plays");
    return source;
}

void SoundManager::PlaySound(const engine::AssetHandle& sound) {
    // The handle is tried as an effect first, then as a clip; one that is neither plays nothing.
    // Both routes use the overload without a position, and the sources are not returned.
    if (auto effect = engine::Asset<SoundEffect>::FromHandle(sound)) {
        PlaySound(effect.get());
        return;
    }
    if (auto clip = engine::Asset<AudioClip>::FromHandle(sound)) PlaySound(clip);
}

// The reference is static and belongs to no single manager object, so a reset function is
// registered to empty it.
PC_PROCESS_STATE_RESET(Game, "sound manager", [] { SoundManager::instance.reset(); });
