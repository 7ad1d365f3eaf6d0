/*
 * Destroys the hint's whole scene object in Start unless the easier-controls flag is on and the
 * stored level index is still 0, then repeats the level check on menu changes.
 */
#include "game/flow/managers/SlideTuto.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"

PC_REGISTER_COMPONENT(SlideTuto)

namespace {
// A key never written reads 0, so a fresh install counts as not yet won.
bool FirstLevelWon() {
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::levelNumber) > 0;
}
}  // namespace

void SlideTuto::Start() {
    if (!MyAB::EasierControls() || FirstLevelWon()) {
        Destroy(gameObject());
        return;
    }
    if (MenuManager* menu = MenuManager::instance.get()) {
        menu->onMenuChange.Add(this, &SlideTuto::OnMenuChange);
        subscribed_ = true;
    }
}

void SlideTuto::OnMenuChange(Menu, Menu) {
    if (FirstLevelWon()) Destroy(gameObject());
}

void SlideTuto::OnDestroy() {
    // Start may have destroyed the object before subscribing, which leaves nothing to remove.
    if (!subscribed_) return;
    if (MenuManager* menu = MenuManager::instance.get())
        menu->onMenuChange.Remove(this, &SlideTuto::OnMenuChange);
}
