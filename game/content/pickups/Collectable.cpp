/*
 * Gives a strip its reward when one of its sections touches the pickup, then plays the haptic,
 * ring and sound. OnTriggerEnter records the section, and Collect and Feedback both read it, so it
 * has to be set before they run. The pitch of the sound comes from NextPitch, which works on a
 * series held in static fields and shared by all pickups.
 */
#include "game/content/pickups/Collectable.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/feedback/EffectsManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/sound/RisingPitch.h"
#include "game/feedback/sound/SoundEffect.h"
#include "game/feedback/sound/SoundManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(Collectable)
PC_PROCESS_STATE_RESET(Game, "collectable pitch series", [] {
    Collectable::lastSoundPitch = 0.0f;
    Collectable::lastSoundTime = -engine::Mathf::Infinity;
});

float Collectable::NextPitch(float now) {
    // A pickup without rise leaves the shared series untouched, so it neither continues nor
    // restarts a climb.
    if (!rise) return pitch;
    return NextRisingPitch(lastSoundPitch, lastSoundTime, now, pitch, rising, minTime, maxTime, maxPitch);
}

void Collectable::OnTriggerEnter(engine::Collider* other) {
    if (collected || IsDestroyPending() || !other) return;
    PaperSection* section = other->GetComponentInParent<PaperSection>(true);
    if (!section || !section->paper) return;
    paperSection = section;
    Collect();
    Feedback();
}

void Collectable::Collect() {
    if (collected) return;
    PaperSection* section = paperSection.get();
    // The main strip stands in only when no section is recorded. A section that has lost its strip
    // ends the call before collected is set, so the pickup stays available.
    Paper* paper = section ? section->paper.get() : Paper::main.get();
    if (!paper) return;
    collected = true;
    // NaN or infinity cannot be turned into a section count or a usable length; the pickup is
    // still used up.
    if (!std::isfinite(value)) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, engine::Fmt("Collectable.value:{}", GetInstanceID()),
            engine::Fmt("CONTENT: [{}] Collectable: value {} gives nothing", gameObject()->name(), value));
    } else if (collectableType == CollectableType::SECTION) {
        // Limiting the value before rounding keeps a huge number within the range of an int.
        const float limit = static_cast<float>(Paper::kMaxSections);
        paper->AddSections(engine::Mathf::RoundToInt(std::clamp(value, -limit, limit)));
    } else {
        paper->AddLenght(value, true);
    }
    engine::Object::Destroy(gameObject());
}

void Collectable::Feedback() {
    const engine::Vector3 where = transform()->position();
    PaperSection* section = paperSection.get();
    const engine::Vector3 direction = section ? section->transform()->forward() : transform()->forward();
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->MediumImpact(15, 0.1f);
    if (EffectsManager* effects = EffectsManager::instance.get()) effects->CreateCircle(where, direction);
    // Taken before the sound is checked, so a silent pickup with rise still moves the series on.
    const float played = NextPitch(engine::Time::time);
    if (SoundManager* manager = SoundManager::instance.get(); manager && sound)
        manager->PlaySound(sound.get(), where, 1.0f, played, 0.0f, 0.0f);
}

void Collectable::Reflect(engine::Visitor& v) {
    v.Field("collectableType", collectableType);
    v.Field("value", value);
    v.Field("sound", sound);
    v.Field("pitch", pitch);
    v.Field("rise", rise);
    v.Field("rising", rising);
    v.Field("maxPitch", maxPitch);
    v.Field("minTime", minTime);
    v.Field("maxTime", maxTime);
    v.Field("paperSection", paperSection);
    v.Field("collected", collected);
}
