/*
 * Refers to the camera types by name so their registrations stay linked.
 */
#include "game/camera/CameraTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterCameraTypes() {
    PC_KEEP_TYPE(CameraController);
    PC_KEEP_TYPE(CameraProfile);
    PC_KEEP_TYPE(AlignWithCamera);
    PC_KEEP_TYPE(LookCamera);
}
