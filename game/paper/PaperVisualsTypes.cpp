/*
 * Registers the strip's visuals at start-up; PaperTrails has no hook call here, as it subscribes
 * to the strip's events in Awake.
 */
#include "game/paper/PaperVisualsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/paper/PaperDrawer.h"
#include "game/paper/PaperParticles.h"
#include "game/paper/PaperTrails.h"

void RegisterPaperVisualsTypes() {
    PC_KEEP_TYPE(PaperDrawer);
    PC_KEEP_TYPE(PaperTrails);
    PC_KEEP_TYPE(PaperParticles);
    PaperDrawer::InstallHooks();
    PaperParticles::InstallHooks();
}
