/*
 * Gathers the module's component types in one function; a new type needs its own line here to be
 * included.
 */
#include "game/paths/PathsTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterPathsTypes() {
    PC_KEEP_TYPE(Section);
    PC_KEEP_TYPE(StartTag);
    PC_KEEP_TYPE(EndTag);
    PC_KEEP_TYPE(KillTweenOnDisable);
    PC_KEEP_TYPE(Path3D);
    PC_KEEP_TYPE(AdvancedPath);
    PC_KEEP_TYPE(GamePath);
    PC_KEEP_TYPE(BackgroundPath);
    PC_KEEP_TYPE(AdvancedSection);
}
