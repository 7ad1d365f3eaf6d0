#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Orvane::Visual::UI {

class SettingsHandler;

/// A list of settings rows: it hides itself when none of its handlers is active.
class ListElement : public engine::GameBehaviour {
    PC_COMPONENT(ListElement)
public:
    /// Every handler among its children, inactive ones included; gathered on wake.
    std::vector<engine::Ref<SettingsHandler>> _handlers;

    void Awake() override;
    /// Shows the list only when one of its handlers is active.
    void OnEnable() override;
};

}  // namespace Orvane::Visual::UI
