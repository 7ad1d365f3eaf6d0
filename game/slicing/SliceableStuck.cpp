#include "game/slicing/SliceableStuck.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Menu.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"
#include "game/slicing/Sliceable.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(SliceableStuck)

namespace {

bool HasMenu(Menu& out) {
    MenuManager* manager = MenuManager::instance.get();
    if (!manager) return false;
    out = manager->currentMenu();
    return true;
}

/// Whether a stick begun in `startMenu` still holds in `now`: in the same menu, and through the
/// win that a stick in the ending tower brings (the head stays in the box until the next reset).
bool StickHolds(Menu startMenu, Menu now) {
    return now == startMenu || (startMenu == Menu::Ending && now == Menu::GameWon);
}

/// Frees the head's body after `seconds`, or as soon as the menu leaves the one the stick began
/// in, whichever comes first.
engine::Routine ReleaseHead(engine::Ref<engine::Rigidbody> body, float seconds) {
    Menu startMenu = Menu::Game;
    const bool tracked = HasMenu(startMenu);
    const float until = engine::Time::time + seconds;
    while (engine::Time::time < until) {
        Menu now = startMenu;
        if (tracked && (!HasMenu(now) || !StickHolds(startMenu, now))) break;
        co_await engine::NextFrame{};
    }
    if (engine::Rigidbody* rb = body.get()) rb->isKinematic(false);
}

}  // namespace

void SliceableStuck::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("stuckDuration", stuckDuration);
    v.Field("maxStuckOutsideEnding", maxStuckOutsideEnding);
}

void SliceableStuck::Subscribe(Sliceable& target) {
    target.onSliceTry.Add(this, &SliceableStuck::Stuck);
}

float SliceableStuck::EffectiveDuration() const {
    Menu menu = Menu::Game;
    // The level is over in the tower or once won: an endless stick cannot lock a player out there.
    const bool inEnding = HasMenu(menu) && (menu == Menu::Ending || menu == Menu::GameWon);
    return inEnding ? stuckDuration : std::min(stuckDuration, maxStuckOutsideEnding);
}

void SliceableStuck::Stuck() {
    if (!(stuckDuration > 0.0f)) return;
    Paper* paper = Paper::main.get();
    PaperSection* head = paper ? paper->head.get() : nullptr;
    engine::Rigidbody* body = head ? head->rb.get() : nullptr;
    if (!body) return;
    body->isKinematic(true);
    head->StartRoutine(ReleaseHead(engine::Ref<engine::Rigidbody>(body), EffectiveDuration()));
}
