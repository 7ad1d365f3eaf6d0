#include "game/ui/hud/ShopButton.h"

#include "game/flow/managers/MenuManager.h"

PC_REGISTER_COMPONENT(ShopButton)

void ShopButton::Reflect(engine::Visitor& v) {
    Button::Reflect(v);
}

void ShopButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Shop);
}
