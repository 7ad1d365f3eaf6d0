/*
 * Passes a finished cut on to the game: the strip's length or sections, the menu, or the ending's
 * multiplicator. Each component subscribes one handler to onSliced and hands its configured value
 * to a shared object, Paper::main or a manager's instance, and does nothing when that object is
 * absent.
 */
#include "game/slicing/SliceableGameReactions.h"

#include "engine/assets/Visitor.h"
#include "game/content/ending/EndingMultiplicatorManager.h"
#include "game/flow/managers/MenuManager.h"
#include "game/paper/strip/Paper.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableAddLenght)
PC_REGISTER_COMPONENT(SliceableAddSection)
PC_REGISTER_COMPONENT(SliceableSetMenu)
PC_REGISTER_COMPONENT(SliceableMultiplicator)

namespace {

/// Waits `delay` seconds, then sets the menu with the default delays. Runs on the menu manager,
/// since the object that was cut goes away with the cut.
engine::Routine SetMenuLater(Menu menu, float delay) {
    // A delay of 0 or less skips the wait.
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    // Looked up again here, since the instance may have changed during the wait.
    if (MenuManager* manager = MenuManager::instance.get()) manager->SetMenu(menu);
}

}  // namespace

void SliceableAddLenght::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("lenght", lenght);
}

void SliceableAddLenght::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableAddLenght::OnSliced);
}

void SliceableAddLenght::OnSliced(const SliceResult& result) {
    // An accepted attempt can still end without a cut, so the length is added only once the result
    // confirms one.
    if (!result.sliced) return;
    Paper* paper = Paper::main.get();
    // While the paper is in its rainbow state the cut still happens but adds no length.
    if (!paper || paper->isRainbow()) return;
    paper->AddLenght(lenght, true);
}

void SliceableAddSection::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("count", count);
}

void SliceableAddSection::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableAddSection::OnSliced);
}

void SliceableAddSection::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    Paper* paper = Paper::main.get();
    // Same rule as for length: no sections are added during the rainbow state.
    if (!paper || paper->isRainbow()) return;
    paper->AddSections(count);
}

void SliceableSetMenu::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("menu", menu);
    v.Field("delay", delay);
}

void SliceableSetMenu::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableSetMenu::OnSliced);
}

void SliceableSetMenu::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    MenuManager* manager = MenuManager::instance.get();
    if (!manager) return;
    // Menu and delay are passed by value into the routine, so it reads nothing from this component
    // after the wait.
    manager->StartRoutine(SetMenuLater(menu, delay));
}

void SliceableMultiplicator::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("multiplicator", multiplicator);
}

void SliceableMultiplicator::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableMultiplicator::OnSliced);
}

void SliceableMultiplicator::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    // No total is kept here: cutting an object set to 2 and then one set to 3 calls the manager
    // with 2, then with 3.
    if (EndingMultiplicatorManager* manager = EndingMultiplicatorManager::instance.get())
        manager->multiplicator(multiplicator);
}
