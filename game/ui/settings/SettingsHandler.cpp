/*
 * Runs the subclass's Initialize on wake and its Refresh on each enable, and carries the active
 * state over to the row's object.
 */
#include "game/ui/settings/SettingsHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ui/settings/ListSubElement.h"

namespace Orvane::Visual::UI {

void SettingsHandler::Awake() {
    Initialize();
}

void SettingsHandler::OnEnable() {
    Refresh();
}

ListSubElement* SettingsHandler::SubElement() {
    // The flag remembers a failed search too, so a handler outside a row searches its parents
    // once.
    if (!subElementLooked_) {
        _subElement = GetComponentInParent<ListSubElement>(true);
        subElementLooked_ = true;
    }
    return _subElement.get();
}

void SettingsHandler::IsActive(bool value) {
    _isActive = value;
    if (ListSubElement* row = SubElement())
        row->gameObject()->SetActive(value);
    else
        engine::Debug::LogWarning(_requireListSubElementWarning);
}

}  // namespace Orvane::Visual::UI
