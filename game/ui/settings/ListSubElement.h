#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Orvane::Visual::UI {

/// Marks a row of the settings panel; its handlers show and hide it.
class ListSubElement : public engine::GameBehaviour {
    PC_COMPONENT(ListSubElement)
};

}  // namespace Orvane::Visual::UI
