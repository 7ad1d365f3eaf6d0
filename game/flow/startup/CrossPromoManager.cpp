/*
 * Follows the menu manager's change event and turns it into show or hide requests to the publisher
 * SDK; nothing is requested before the first change after Start.
 */
#include "game/flow/startup/CrossPromoManager.h"

#include "game/flow/managers/MenuManager.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(CrossPromoManager)

void CrossPromoManager::Start() {
    if (MenuManager* menu = MenuManager::instance.get()) {
        menu->onMenuChange.Add(this, &CrossPromoManager::OnMenuChange);
        subscribedTo_ = menu;
    }
}

void CrossPromoManager::OnDestroy() {
    // The manager kept from Start is used, so removal reaches the one subscribed to; a freed one
    // reads as none.
    if (MenuManager* menu = subscribedTo_.get())
        menu->onMenuChange.Remove(this, &CrossPromoManager::OnMenuChange);
    subscribedTo_.reset();
}

void CrossPromoManager::OnMenuChange(Menu current, Menu) {
    sdk::PublisherSdk& ads = sdk::PublisherSdk::Instance();
    if (current == Menu::Start)
        ads.ShowCrossPromo();
    else
        ads.HideCrossPromo();
}
