/*
 * Turns section events of the main strip into capped sounds. Update compares Paper::main with the
 * followed strip each frame and calls Follow on a change, which moves both subscriptions and
 * restarts the quiet period. The event handlers differ just in the effect they pass to Play.
 */
#include "game/feedback/sound/StripSoundCues.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/paper/strip/Paper.h"

PC_REGISTER_COMPONENT(StripSoundCues)

void StripSoundCues::Reflect(engine::Visitor& v) {
    v.Field("sectionAdded", sectionAdded);
    v.Field("sectionRemoved", sectionRemoved);
    v.Field("maxFrequency", maxFrequency);
    v.Field("quietAfterSpawn", quietAfterSpawn);
}

void StripSoundCues::Follow(Paper* paper) {
    // The old strip's handlers are removed first, so this object listens to one strip at a time.
    // Passing null just unsubscribes, which OnDestroy relies on.
    if (Paper* old = followed_.get()) {
        old->onPaperSectionAdded.RemoveAll(this);
        old->onPaperSectionRemoved.RemoveAll(this);
    }
    followed_ = paper;
    followedSince_ = engine::Time::time;
    if (paper) {
        paper->onPaperSectionAdded.Add(this, &StripSoundCues::OnAdded);
        paper->onPaperSectionRemoved.Add(this, &StripSoundCues::OnRemoved);
    }
}

void StripSoundCues::Update() {
    Paper* main = Paper::main.get();
    if (main != followed_.get()) Follow(main);
}

void StripSoundCues::OnDestroy() {
    Follow(nullptr);
}

void StripSoundCues::OnAdded(PaperSection*, int) {
    Play(sectionAdded.get());
}

void StripSoundCues::OnRemoved(PaperSection*, int) {
    Play(sectionRemoved.get());
}

void StripSoundCues::Play(const SoundEffect* effect) {
    SoundManager* manager = SoundManager::instance.get();
    // For a strip followed since 10.0 with a quiet time of 0.5, a cue at 10.3 is silent and one at
    // 10.5 plays.
    if (!manager || !effect || engine::Time::time - followedSince_ < quietAfterSpawn) return;
    engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 at = camera ? camera->transform()->position() : engine::Vector3::zero;
    // The capped overload doesn't attach its sources to the camera, so it is done here; dropped
    // groups come back as null.
    for (engine::AudioSource* source : manager->PlaySound(effect, at, 1.0f, 1.0f, 0.0f, maxFrequency))
        if (source && camera) source->transform()->SetParent(camera->transform(), true);
}
