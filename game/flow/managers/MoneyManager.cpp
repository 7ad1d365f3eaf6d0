/*
 * Publishes itself on wake and passes the balance straight through to the preference store, so
 * code that reads the same key directly sees each change.
 */
#include "game/flow/managers/MoneyManager.h"

#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MyConstants.h"

PC_REGISTER_COMPONENT(MoneyManager)

using Keys = MyConstants::PlayerPrefNames;

void MoneyManager::Awake() {
    instance = this;
}

int MoneyManager::money() const {
    return engine::PlayerPrefs::GetInt(Keys::money);
}

void MoneyManager::money(int value) {
    if (value < 0) return;
    engine::PlayerPrefs::SetInt(Keys::money, value);
    // Called after the store is written, so a label that reads the balance back gets the new
    // value.
    if (moneyTextHook) moneyTextHook(value);
}

// The coin label.
PC_PROCESS_STATE_RESET(Game, "money manager hooks", [] { MoneyManager::moneyTextHook.Reset(); });
