/*
 * Makes StartTag known to the type registry so that data can name it.
 */
#include "game/paths/StartTag.h"

PC_REGISTER_COMPONENT(StartTag)
