/*
 * Serialises sound effects and their layers, and offers a trial play. TestSound needs a running
 * engine and a live SoundManager, checked in that order, and hands the effect to the manager's
 * overload without a position, which places the sounds at the main camera.
 */
#include "game/feedback/sound/SoundEffect.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/feedback/sound/SoundManager.h"

PC_REGISTER_RECORD(SoundEffect)

void SoundGroup::Reflect(engine::Visitor& v) {
    v.Field("sound", sound);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("delay", delay);
}

void SoundEffect::Reflect(engine::Visitor& v) {
    v.Field("Sounds", Sounds);
}

void SoundEffect::TestSound() const {
    if (!engine::Engine::current()) {
        engine::Debug::LogError("Can't test SoundEffects in edit mode");
        return;
    }
    SoundManager* manager = SoundManager::instance.get();
    if (!manager) {
        engine::Debug::LogError("Can't find SoundManager to test this SoundEffect");
        return;
    }
    manager->PlaySound(this);
}
