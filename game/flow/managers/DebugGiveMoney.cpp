/*
 * Each press reads the stored balance from the preferences, adds or subtracts the step with
 * saturation, hands the result to the money manager and rebuilds the label from what is then
 * stored.
 */
#include "game/flow/managers/DebugGiveMoney.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyConstants.h"
#include "game/flow/managers/SaturatedSum.h"

PC_REGISTER_COMPONENT(DebugGiveMoney)
PC_REGISTER_METHOD(DebugGiveMoney, "AddMoney", &DebugGiveMoney::AddMoney)
PC_REGISTER_METHOD(DebugGiveMoney, "RemoveMoney", &DebugGiveMoney::RemoveMoney)

namespace {

int StoredBalance() {
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::money);
}

void SetBalance(int value) {
    // Without a live manager nothing is stored, and the label shows the unchanged balance.
    if (MoneyManager* money = MoneyManager::instance.get()) money->money(value);
}

}  // namespace

void DebugGiveMoney::OnEnable() {
    RefreshText();
}

void DebugGiveMoney::AddMoney() {
    SetBalance(SaturatedSum(StoredBalance(), kStep));
    RefreshText();
}

void DebugGiveMoney::RemoveMoney() {
    // With 400000 coins the sum is -600000, which the manager drops, so the balance stays at
    // 400000 instead of falling to 0.
    SetBalance(SaturatedSum(StoredBalance(), -kStep));
    RefreshText();
}

void DebugGiveMoney::RefreshText() {
    CoinText = "Coins " + std::to_string(StoredBalance());
}
