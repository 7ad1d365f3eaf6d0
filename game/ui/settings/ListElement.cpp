/*
 * Hides the list when no handler gathered in Awake is active. The check runs in OnEnable alone, so
 * a handler's later change counts only at the next enable.
 */
#include "game/ui/settings/ListElement.h"

#include "engine/core/GameObject.h"
#include "game/ui/settings/SettingsHandler.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(ListElement)

void ListElement::Awake() {
    _handlers.clear();
    for (SettingsHandler* handler : GetComponentsInChildren<SettingsHandler>(true))
        _handlers.emplace_back(handler);
}

void ListElement::OnEnable() {
    bool any = false;
    for (const engine::Ref<SettingsHandler>& handler : _handlers)
        if (handler && handler->IsActive()) any = true;
    gameObject()->SetActive(any);
}

}  // namespace Orvane::Visual::UI
