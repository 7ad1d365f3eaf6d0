/*
 * Names MyRandom in PC_KEEP_TYPE, the one type this function keeps.
 */
#include "game/geometry/GeometryTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterGeometryTypes() {
    PC_KEEP_TYPE(MyRandom);
}
