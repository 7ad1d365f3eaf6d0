/*
 * Runs PC_KEEP_TYPE on five level types, so one start-up call covers them.
 */
#include "game/flow/levels/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterLevelTypes() {
    PC_KEEP_TYPE(LevelManager);
    PC_KEEP_TYPE(LevelBanner);
    PC_KEEP_TYPE(Checkpoint);
    PC_KEEP_TYPE(Level);
    PC_KEEP_TYPE(MyRandom);
}
