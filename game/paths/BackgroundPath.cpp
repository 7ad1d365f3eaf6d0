/*
 * Supplies the streaming path's section templates from two replaceable hooks; an unset hook yields
 * an empty SectionObject, which stops growth at that end for the frame.
 */
#include "game/paths/BackgroundPath.h"

#include "engine/core/ProcessState.h"

PC_REGISTER_COMPONENT(BackgroundPath)

SectionObject BackgroundPath::GetNextSection() {
    return nextSectionHook ? nextSectionHook() : SectionObject{};
}

SectionObject BackgroundPath::GetPrevSection() {
    return prevSectionHook ? prevSectionHook() : SectionObject{};
}

// The level's section sources.
PC_PROCESS_STATE_RESET(Game, "background path hooks", [] {
    BackgroundPath::nextSectionHook.Reset();
    BackgroundPath::prevSectionHook.Reset();
});
