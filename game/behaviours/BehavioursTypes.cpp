/*
 * Names each behaviour type to PC_KEEP_TYPE; a new behaviour used by scene data needs its own line
 * here.
 */
#include "game/behaviours/BehavioursTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterBehavioursTypes() {
    PC_KEEP_TYPE(Oscillation);
    PC_KEEP_TYPE(InterpolateOnFirstFrame);
    PC_KEEP_TYPE(ConstantRotation);
    PC_KEEP_TYPE(ConstantEulerAngles);
    PC_KEEP_TYPE(ConstantAcceleration);
    PC_KEEP_TYPE(CustomGravity);
    PC_KEEP_TYPE(RigidbodyDelay);
    PC_KEEP_TYPE(LossyScale);
}
