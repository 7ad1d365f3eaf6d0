/*
 * Turns a press on the background into a menu change or a request to start the game, depending on
 * the current menu. It acts when the pointer goes down, without waiting for the release.
 */
#include "game/ui/hud/BackgroundButton.h"

#include "engine/assets/Visitor.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/launch/KatanaStand.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(BackgroundButton)

void BackgroundButton::Reflect(engine::Visitor& v) {
    // canvasGroup is not serialised, because Start looks it up and overwrites it.
    Button::Reflect(v);
}

void BackgroundButton::Start() {
    canvasGroup = GetComponentInParent<engine::CanvasGroup>(true);
}

void BackgroundButton::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    engine::CanvasGroup* group = canvasGroup.get();
    // Without a canvas group the press goes through; only a group that is switched off blocks it.
    if (group && !group->interactable()) return;
    OnPress();
}

void BackgroundButton::OnPress() {
    MenuManager* menu = MenuManager::instance.get();
    if (!menu) return;
    switch (menu->currentMenu()) {
        case Menu::Start:
            // The SDK's game-start gate decides when the game may start; then the stand lets go
            // on the next hold.
            sdk::PublisherSdk::Instance().StartGame([] {
                // The stand is looked up when the callback runs, not when the press happens, so a
                // stand that is gone by then is simply skipped.
                if (KatanaStand* stand = KatanaStand::main.get()) stand->releaseRequested = true;
            });
            break;
        case Menu::Shop:
            menu->SetMenu(Menu::Start, 0.0f, 0.0f);
            break;
        default:
            menu->SetMenu(Menu::Start);
            if (LevelManager* level = LevelManager::instance.get()) level->ResetLevel(false);
            break;
    }
}
