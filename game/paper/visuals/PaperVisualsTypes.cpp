/*
 * References the three visual component types by name, so they stay in the program.
 */
#include "game/paper/visuals/PaperVisualsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/paper/visuals/PaperTrails.h"

void RegisterPaperVisualsTypes() {
    PC_KEEP_TYPE(PaperDrawer);
    PC_KEEP_TYPE(PaperTrails);
    PC_KEEP_TYPE(PaperParticles);
}
