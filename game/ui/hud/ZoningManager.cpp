/*
 * Reflects scene data: a list of combos, each with a background number and its section templates.
 */
#include "game/ui/hud/ZoningManager.h"

#include "engine/assets/Visitor.h"
#include "game/paths/SectionObjectField.h"

PC_REGISTER_COMPONENT(ZoningManager)

void ZoningGPElementCombo::Reflect(engine::Visitor& v) {
    v.Field("backgroundNumber", backgroundNumber);
    SectionObjectField(v, "sections", sections);
}

void ZoningManager::Reflect(engine::Visitor& v) {
    v.Field("GPElementCombo", GPElementCombo);
}
