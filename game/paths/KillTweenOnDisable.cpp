#include "game/paths/KillTweenOnDisable.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

PC_REGISTER_COMPONENT(KillTweenOnDisable)

void KillTweenOnDisable::OnDisable() {
    // Without a running tween manager there is nothing to stop (and no reason to start one).
    if (!engine::TweenManager::current()) return;
    engine::Tweens::Kill(transform(), false);
}
