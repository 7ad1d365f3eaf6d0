/*
 * Relays a cell's value from MultiplierSelector to GamifiedMultiplierManager::UpdateMultiplier, so
 * the selector does not depend on the manager itself.
 */
#include "game/ui/multiplier/RewardSetMultplier.h"

#include "engine/assets/MethodRegistry.h"
#include "game/ui/multiplier/GamifiedMultiplierManager.h"

PC_REGISTER_COMPONENT(RewardSetMultplier)
PC_REGISTER_METHOD(RewardSetMultplier, "changeMultplier", &RewardSetMultplier::changeMultplier)

void RewardSetMultplier::changeMultplier(int multi) {
    if (GamifiedMultiplierManager* manager = GamifiedMultiplierManager::Instance().get())
        manager->UpdateMultiplier(multi);
}
