/*
 * Turns its object towards the main camera late in each frame.
 */
#include "game/camera/LookCamera.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

PC_REGISTER_COMPONENT(LookCamera)

void LookCamera::Reflect(engine::Visitor& v) {
    v.Field("offset", offset);
}

void LookCamera::LatePhase() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* t = transform();
    t->LookAt(camera->transform()->position());
    // LookAt sets the rotation afresh, so the offset does not build up over frames.
    t->eulerAngles(t->eulerAngles() + offset);
}
