/*
 * Switches a badge on or off according to whether the shop reports an affordable skin. Start
 * subscribes to the menu and shop-start events, and both lead to Refresh. OnDestroy removes those
 * subscriptions if Start got far enough to make them.
 */
#include "game/shop/skins/SkinButtonNotification.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/shop/Shop.h"

namespace Orvane::Shop {

PC_REGISTER_COMPONENT(SkinButtonNotification)

void SkinButtonNotification::Start() {
    if (!MyAB::SkinShop()) return;
    if (MenuManager::instance)
        MenuManager::instance->onMenuChange.Add(this, &SkinButtonNotification::OnMenuChange);
    Shop::onShopInit.Add(this, &SkinButtonNotification::Refresh);
    subscribed_ = true;
    // When the shop started first, onShopInit has already been raised, so the badge needs this
    // direct refresh.
    if (Shop::IsInit()) Refresh();
}

void SkinButtonNotification::OnDestroy() {
    if (!subscribed_) return;
    if (MenuManager::instance) MenuManager::instance->onMenuChange.RemoveAll(this);
    Shop::onShopInit.RemoveAll(this);
    subscribed_ = false;
}

void SkinButtonNotification::OnMenuChange(Menu current, Menu old) {
    (void)old;
    if (current == Menu::Start && Shop::IsInit()) Refresh();
}

void SkinButtonNotification::Refresh() {
    if (notification) notification->SetActive(Shop::CanBuySkin());
}

void SkinButtonNotification::Reflect(engine::Visitor& v) {
    v.Field("notification", notification);
}

}  // namespace Orvane::Shop
