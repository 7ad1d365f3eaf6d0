/*
 * In the late phase, copies the main camera's world Euler angles plus an offset onto the chosen
 * axes of this object.
 */
#include "game/camera/AlignWithCamera.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

PC_REGISTER_COMPONENT(AlignWithCamera)

void AlignWithCamera::Reflect(engine::Visitor& v) {
    v.Field("offset", offset);
    v.Field("alignOnX", alignOnX);
    v.Field("alignOnY", alignOnY);
    v.Field("alignOnZ", alignOnZ);
}

void AlignWithCamera::LatePhase() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 cameraAngles = camera->transform()->eulerAngles();
    // Starts from the object's own angles because all three are written back together; camera yaw
    // 30 with offset.y 180 gives y 210.
    engine::Vector3 angles = transform()->eulerAngles();
    if (alignOnX) angles.x = cameraAngles.x + offset.x;
    if (alignOnY) angles.y = cameraAngles.y + offset.y;
    if (alignOnZ) angles.z = cameraAngles.z + offset.z;
    transform()->eulerAngles(angles);
}
