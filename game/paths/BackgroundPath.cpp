/*
 * Forwards section requests to the static hooks; an unplugged one yields an empty template, which
 * ends adding.
 */
#include "game/paths/BackgroundPath.h"

PC_REGISTER_COMPONENT(BackgroundPath)

SectionObject BackgroundPath::GetNextSection() {
    return nextSectionHook ? nextSectionHook() : SectionObject{};
}

SectionObject BackgroundPath::GetPrevSection() {
    return prevSectionHook ? prevSectionHook() : SectionObject{};
}
