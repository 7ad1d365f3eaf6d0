/*
 * Declines the offer with the same ResetLevel(false) call as the manager's RefuseRV; without a
 * level manager nothing happens.
 */
#include "game/ui/multiplier/NoThanksButton.h"

#include "engine/assets/MethodRegistry.h"
#include "game/flow/levels/LevelManager.h"

PC_REGISTER_COMPONENT(NoThanksButton)
PC_REGISTER_METHOD(NoThanksButton, "OnClick", &NoThanksButton::OnClick)

void NoThanksButton::OnClick() {
    if (LevelManager* level = LevelManager::instance.get()) level->ResetLevel(false);
}
