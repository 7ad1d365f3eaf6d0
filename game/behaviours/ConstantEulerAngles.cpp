/*
 * Writes the same world angles at start and on every frame, so a turning parent cannot carry the
 * object along for long.
 */
#include "game/behaviours/ConstantEulerAngles.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"

PC_REGISTER_COMPONENT(ConstantEulerAngles)

void ConstantEulerAngles::Reflect(engine::Visitor& v) {
    v.Field("eulerAngles", eulerAngles);
}

void ConstantEulerAngles::Start() {
    transform()->eulerAngles(eulerAngles);
}

void ConstantEulerAngles::Update() {
    transform()->eulerAngles(eulerAngles);
}
