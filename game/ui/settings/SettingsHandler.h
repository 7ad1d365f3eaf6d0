#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Orvane::Visual::UI {

class ListSubElement;

/// One row of the settings panel: it initialises itself when it wakes, refreshes each time it
/// is enabled, and knows whether it is active; setting that shows or hides its row.
class SettingsHandler : public engine::GameBehaviour {
public:
    /// Logged when a handler outside a row is told to change its activity.
    std::string _requireListSubElementWarning = "A SettingsHandler requires a ListSubElement to use IsActive";
    /// Whether the row is in use.
    bool _isActive = true;

    bool IsActive() const { return _isActive; }
    /// Stores `value` and shows or hides the row (the nearest ListSubElement above).
    void IsActive(bool value);

    /// Binds the row's controls.
    virtual void Initialize() = 0;
    /// Shows the present state.
    virtual void Refresh() = 0;

    void Awake() override;
    void OnEnable() override;

private:
    ListSubElement* SubElement();
    engine::Ref<ListSubElement> _subElement;
    bool subElementLooked_ = false;
};

}  // namespace Orvane::Visual::UI
