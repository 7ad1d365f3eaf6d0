/*
 * References the six component types from a single function, so one start-up call covers them all.
 */
#include "game/paper/joints/PaperJointsTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterPaperJointsTypes() {
    PC_KEEP_TYPE(Planer);
    PC_KEEP_TYPE(PlanerAdvanced);
    PC_KEEP_TYPE(MyHingeJointSpring);
    PC_KEEP_TYPE(HingeJointOffsetFixer);
    PC_KEEP_TYPE(PaperJoint);
    PC_KEEP_TYPE(MyJoint);
}
