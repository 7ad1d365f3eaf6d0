/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "game/ui/settings/ListSubElement.h"

namespace Orvane::Visual::UI {
PC_REGISTER_COMPONENT(ListSubElement)
}  // namespace Orvane::Visual::UI
