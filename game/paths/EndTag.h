#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// Marks the exit joint of a section: its object's pose relative to the section root is where
/// the next section is attached.
class EndTag : public engine::GameBehaviour {
    PC_COMPONENT(EndTag)
};
