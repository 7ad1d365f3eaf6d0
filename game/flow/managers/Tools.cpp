/*
 * Forces a win by requesting the GameWon menu, the same change on which ScoreManager pays the
 * score into coins, so a debug win pays too.
 */
#include "game/flow/managers/Tools.h"

#include "engine/assets/MethodRegistry.h"
#include "game/flow/managers/MenuManager.h"

PC_REGISTER_COMPONENT(Tools)
PC_REGISTER_METHOD(Tools, "GameWon", &Tools::GameWon)

void Tools::GameWon() {
    MenuManager* menu = MenuManager::instance.get();
    if (!menu || menu->currentMenu() == Menu::Start) return;
    menu->SetMenu(Menu::GameWon, MenuManager::kDelayOfType, MenuManager::kDelayOfType);
}
