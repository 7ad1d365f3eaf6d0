/*
 * Passes the button press on to the multiplier manager's OnRVButtonClick; with no manager the
 * press does nothing.
 */
#include "game/ui/multiplier/MultiplierButton.h"

#include "engine/assets/MethodRegistry.h"
#include "game/ui/multiplier/GamifiedMultiplierManager.h"

PC_REGISTER_COMPONENT(MultiplierButton)
PC_REGISTER_METHOD(MultiplierButton, "OnClick", &MultiplierButton::OnClick)

void MultiplierButton::OnClick() {
    if (GamifiedMultiplierManager* manager = GamifiedMultiplierManager::Instance().get())
        manager->OnRVButtonClick();
}
