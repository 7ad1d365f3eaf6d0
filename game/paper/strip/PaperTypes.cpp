/*
 * Marks the strip's component types as kept, one line per type.
 */
#include "game/paper/strip/PaperTypes.h"

#include "engine/assets/TypeRegistry.h"

void RegisterPaperTypes() {
    PC_KEEP_TYPE(Paper);
    PC_KEEP_TYPE(PaperSection);
    PC_KEEP_TYPE(NonPhysicalPaperSection);
}
