/*
 * Leads through an interstitial to the start menu and a reset level.
 */
#include "game/ui/hud/RetryButton.h"

#include "engine/assets/MethodRegistry.h"
#include "game/flow/levels/LevelManager.h"
#include "game/flow/managers/MenuManager.h"
#include "services/sdk/PublisherSdk.h"

PC_REGISTER_COMPONENT(RetryButton)
PC_REGISTER_METHOD(RetryButton, "Retry", &RetryButton::Retry)

void RetryButton::Retry() {
    sdk::PublisherSdk::Instance().ShowInterstitial(kPlacement, false, [] {
        // The managers are looked up when the callback runs, so one that is gone by then is
        // skipped.
        if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Start);
        if (LevelManager* level = LevelManager::instance.get()) level->ResetLevel(false);
    });
}
