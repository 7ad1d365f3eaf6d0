/*
 * Ties the button on the same object to PopUpSettings::Hide, from Awake until OnDestroy.
 */
#include "game/ui/settings/CloseSettingsButton.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/ui/settings/PopUpSettings.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(CloseSettingsButton)
PC_REGISTER_METHOD(CloseSettingsButton, "OnClick", &CloseSettingsButton::OnClick)

void CloseSettingsButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClickEvent.Add(this, [this] { OnClick(); });
}

void CloseSettingsButton::OnClick() {
    if (PopUpSettings* popUp = PopUpSettings::Instance().get()) popUp->Hide();
}

void CloseSettingsButton::OnDestroy() {
    // The listener was added with this as its owner and captures it raw, so it has to go before
    // the component does.
    if (auto* button = GetComponent<engine::Button>()) button->onClickEvent.RemoveAll(this);
}

}  // namespace Orvane::Visual::UI
