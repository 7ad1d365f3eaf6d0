/*
 * Hands two capacities, which scene data can override through Reflect, to the tweening engine once
 * when the component starts.
 */
#include "game/flow/managers/DotwenManager.h"

#include "engine/assets/Visitor.h"
#include "engine/tween/Tweens.h"

PC_REGISTER_COMPONENT(DotwenManager)

void DotwenManager::Start() {
    engine::Tweens::SetTweensCapacity(tweenersCapacity, sequencesCapacity);
}

void DotwenManager::Reflect(engine::Visitor& v) {
    v.Field("tweenersCapacity", tweenersCapacity);
    v.Field("sequencesCapacity", sequencesCapacity);
}
