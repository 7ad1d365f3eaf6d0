/*
 * Applies the keep-type macro to LineMeshRenderer inside one plain function callable at start-up.
 */
#include "game/geometry/linemesh/LineMeshTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterLineMeshTypes() {
    PC_KEEP_TYPE(LineMeshRenderer);
}
