/*
 * Switches the mark objects of one bubble on and off. The setters turn on their own mark and leave
 * the others alone, so marks can add up; ResetStatus has to come first when a bubble changes its
 * state.
 */
#include "game/ui/hud/ZoningProgressBarElement.h"

#include "engine/assets/Visitor.h"

PC_REGISTER_COMPONENT(ZoningProgressBarElement)

namespace {
void Activate(const engine::Ref<engine::GameObject>& object, bool value) {
    // A mark whose reference is empty is skipped.
    if (engine::GameObject* go = object.get()) go->SetActive(value);
}
}  // namespace

void ZoningProgressBarElement::Reflect(engine::Visitor& v) {
    v.Field("currentObject", currentObject);
    v.Field("completedObject", completedObject);
    v.Field("bonusLevelObject", bonusLevelObject);
}

void ZoningProgressBarElement::ResetStatus() {
    Activate(currentObject, false);
    Activate(completedObject, false);
    Activate(bonusLevelObject, false);
}

void ZoningProgressBarElement::SetCompleted() {
    Activate(completedObject, true);
}

void ZoningProgressBarElement::SetCurrent() {
    Activate(currentObject, true);
}

void ZoningProgressBarElement::SetBonusLevel() {
    Activate(bonusLevelObject, true);
}
