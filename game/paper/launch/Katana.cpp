/*
 * Carries two serialised colouring values and, on wake, caches the ChangeColor of its own object,
 * which is not serialised.
 */
#include "game/paper/launch/Katana.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "game/behaviours/ChangeColor.h"

PC_REGISTER_COMPONENT(Katana)

void Katana::Awake() {
    changeColor = gameObject()->GetComponent<ChangeColor>();
}

void Katana::Reflect(engine::Visitor& v) {
    v.Field("baseColor", baseColor);
    v.Field("colorIncrement", colorIncrement);
}
