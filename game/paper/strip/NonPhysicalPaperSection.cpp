/*
 * Registers the component type; all its behaviour comes from PaperSection.
 */
#include "game/paper/strip/NonPhysicalPaperSection.h"

PC_REGISTER_COMPONENT(NonPhysicalPaperSection)
