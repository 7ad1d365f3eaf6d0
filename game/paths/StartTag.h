#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

/// Marks the entry joint of a section: its object's pose relative to the section root is where
/// the section is entered and where it meets the end joint of the section before it.
class StartTag : public engine::GameBehaviour {
    PC_COMPONENT(StartTag)
};
