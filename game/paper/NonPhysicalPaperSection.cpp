/*
 * Registers NonPhysicalPaperSection as a component type; its behaviour is all inherited from
 * PaperSection.
 */
#include "game/paper/NonPhysicalPaperSection.h"

PC_REGISTER_COMPONENT(NonPhysicalPaperSection)
