/*
 * Ends the run when the strip's head enters the trigger. The current menu decides both whether the
 * contact counts and whether it wins or loses; the feedback is requested before the menu is
 * switched.
 */
#include "game/content/obstacles/DeadlyWater.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/Collider.h"
#include "game/common/Menu.h"
#include "game/common/MenuType.h"
#include "game/content/obstacles/ObstacleFeedback.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(DeadlyWater)

void DeadlyWater::Reflect(engine::Visitor& v) {
    (void)v;
}

void DeadlyWater::OnTriggerEnter(engine::Collider* other) {
    MenuManager* menus = MenuManager::instance.get();
    if (!menus || !other) return;
    const Menu menu = menus->currentMenu();
    // Once the current menu is GameWon or GameOver, further contacts do nothing.
    if (menu != Menu::Game && menu != Menu::Ending) return;
    // The collider may sit below its section, so the parents are searched too.
    PaperSection* section = other->GetComponentInParent<PaperSection>(true);
    if (!section || !section->isHead()) return;

    obstacle_feedback::Shake(0.1f, 0.3f, 60.0f, 0.025f);
    obstacle_feedback::StopTracking();
    obstacle_feedback::HeavyImpact(10, 0.0f);

    if (menu == Menu::Ending || menus->currentMenuType() == MenuType::GAME_BONUS)
        menus->SetMenu(Menu::GameWon);
    else
        menus->SetMenu(Menu::GameOver);
}
