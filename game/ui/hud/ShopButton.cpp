#include "game/ui/hud/ShopButton.h"

#include "game/flow/managers/MenuManager.h"
#include "game/shop/Shop.h"

PC_REGISTER_COMPONENT(ShopButton)

void ShopButton::Reflect(engine::Visitor& v) {
    Button::Reflect(v);
}

void ShopButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Without a shop there is no screen to show: the start screen stays.
    if (!Orvane::Shop::Shop::IsInit()) return;
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Shop);
    Orvane::Shop::Shop::Show(nullptr);
}
