/*
 * Ties the button on this object to OnClick, which is also registered by name, and removes the
 * listener in OnDestroy.
 */
#include "game/ui/settings/WithdrawConsentButton.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/ui/Selectable.h"
#include "game/ui/settings/PopUpSettings.h"
#include "services/sdk/PublisherSdk.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(WithdrawConsentButton)
PC_REGISTER_METHOD(WithdrawConsentButton, "OnClick", &WithdrawConsentButton::OnClick)

void WithdrawConsentButton::Initialize() {
    if (auto* button = GetComponent<engine::Button>()) button->onClickEvent.Add(this, [this] { OnClick(); });
}

void WithdrawConsentButton::Refresh() {
    IsActive(true);
}

void WithdrawConsentButton::OnClick() {
    // No close callback is passed, so hiding the panel does not wait for the player's choice; if
    // no presenter takes the request, the consent stays as it was.
    sdk::PublisherSdk::Instance().ShowConsentSettings();
    if (PopUpSettings* popUp = PopUpSettings::Instance().get()) popUp->Hide();
}

void WithdrawConsentButton::OnDestroy() {
    if (auto* button = GetComponent<engine::Button>()) button->onClickEvent.RemoveAll(this);
}

}  // namespace Orvane::Visual::UI
