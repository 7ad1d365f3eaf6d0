/*
 * Connects FlightController to the zones: a static hook there receives TargetOf, which resolves a
 * zone object to its section's target, or null when there is no zone or section.
 */
#include "game/slicing/BigCutLineSection.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/paper/flight/FlightController.h"

PC_REGISTER_COMPONENT(BigCutLineSection)

void BigCutLineSection::Reflect(engine::Visitor& v) {
    v.Field("target", target);
}

void BigCutLineSection::Awake() {
    // The hook is static and shared, so the first section to wake fills it and later ones leave it
    // alone.
    if (!FlightController::bigCutTargetOf) FlightController::bigCutTargetOf = &BigCutLineSection::TargetOf;
}

engine::Transform* BigCutLineSection::TargetOf(engine::GameObject* zone) {
    if (!zone) return nullptr;
    auto* section = zone->GetComponentInParent<BigCutLineSection>(true);
    return section ? section->target.get() : nullptr;
}
