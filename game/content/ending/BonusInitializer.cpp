/*
 * Clears two class-wide start flags on waking, since static state would otherwise outlive the
 * level that set it.
 */
#include "game/content/ending/BonusInitializer.h"

#include "engine/assets/Visitor.h"
#include "game/behaviours/Rainbownizer.h"
#include "game/content/pickups/RandomHeight.h"

PC_REGISTER_COMPONENT(BonusInitializer)

void BonusInitializer::Reflect(engine::Visitor&) {}

void BonusInitializer::Awake() {
    RandomHeight::isInit = false;
    Rainbownizer::isInit = false;
}
