/*
 * Forwards value changes of the toggle on the same object to the virtual OnButtonClicked, so a
 * subclass supplies only its reaction, and unsubscribes in OnDestroy.
 */
#include "game/ui/settings/ToggleHandler.h"

#include "engine/ui/Toggle.h"

namespace Orvane::Visual::UI {

void ToggleHandler::Initialize() {
    _toggle = GetComponent<engine::Toggle>();
    if (engine::Toggle* toggle = _toggle.get())
        toggle->onValueChangedEvent.Add(this, [this](bool isOn) { OnButtonClicked(isOn); });
}

void ToggleHandler::Refresh() {
    IsActive(true);
}

void ToggleHandler::OnDestroy() {
    if (engine::Toggle* toggle = _toggle.get()) toggle->onValueChangedEvent.RemoveAll(this);
}

}  // namespace Orvane::Visual::UI
