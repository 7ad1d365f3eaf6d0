/*
 * Puts the ending multiplier back to 1 once per component, through a method registered by name.
 */
#include "game/content/ending/BonusEnding.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "game/content/ending/EndingMultiplicatorManager.h"

PC_REGISTER_COMPONENT(BonusEnding)
PC_REGISTER_METHOD(BonusEnding, "InitBonusEnding", &BonusEnding::InitBonusEnding)

void BonusEnding::Reflect(engine::Visitor& v) {
    v.Field("isInit", isInit);
}

void BonusEnding::InitBonusEnding() {
    if (isInit) return;
    if (EndingMultiplicatorManager* manager = EndingMultiplicatorManager::instance.get())
        manager->multiplicator(1.0f);
    // Set even when no manager was found, so later calls do nothing.
    isInit = true;
}
