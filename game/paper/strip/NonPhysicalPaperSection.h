#pragma once

#include "engine/assets/TypeRegistry.h"
#include "game/paper/strip/PaperSection.h"

/// A paper section kept apart in data; it behaves exactly as a PaperSection.
class NonPhysicalPaperSection : public PaperSection {
    PC_COMPONENT(NonPhysicalPaperSection)
};
