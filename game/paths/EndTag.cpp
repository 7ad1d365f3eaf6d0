/*
 * Registers the tag's component type; the class adds no behaviour here.
 */
#include "game/paths/EndTag.h"

PC_REGISTER_COMPONENT(EndTag)
