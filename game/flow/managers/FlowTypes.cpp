/*
 * Lists the flow components in one function; a component that scene data must be able to name
 * belongs here.
 */
#include "game/flow/managers/FlowTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterFlowTypes() {
    PC_KEEP_TYPE(MenuManager);
    PC_KEEP_TYPE(FpsController);
    PC_KEEP_TYPE(DotwenManager);
    PC_KEEP_TYPE(Tools);
    PC_KEEP_TYPE(ScoreManager);
    PC_KEEP_TYPE(MoneyManager);
    PC_KEEP_TYPE(DebugGiveMoney);
    PC_KEEP_TYPE(Controller);
    PC_KEEP_TYPE(SlideTuto);
}
