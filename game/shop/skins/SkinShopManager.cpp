/*
 * Ties the shop to the stored coin balance and supplies its skins. Under the skin shop flag, Start
 * registers the three money answers, then builds the shop from the linked assets. Payments and
 * coin rewards read the stored balance and write the result back through StoreBalance. OnDestroy
 * withdraws the answers.
 */
#include "game/shop/skins/SkinShopManager.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/flow/managers/MyAB.h"
#include "game/flow/managers/MyConstants.h"
#include "game/shop/Shop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane::Shop {

PC_REGISTER_COMPONENT(SkinShopManager)

namespace {

int StoredBalance() {
    return engine::PlayerPrefs::GetInt(MyConstants::PlayerPrefNames::money);
}

// Stores a balance through the money manager (which shows it on the coin label), or straight
// into the preference store when the scene has none.
void StoreBalance(double value) {
    // The clamp keeps the cast to int in range and floor drops fractions: 10 coins less a cost of
    // 2.5 gives 7.5, stored as 7.
    const double whole =
        std::floor(std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    const int coins = static_cast<int>(whole);
    if (MoneyManager::instance)
        MoneyManager::instance->money(coins);
    else
        engine::PlayerPrefs::SetInt(MyConstants::PlayerPrefNames::money, coins);
}

}  // namespace

bool SkinShopManager::AskToPay(PaymentType paymentType, double cost) {
    (void)paymentType;
    const double balance = StoredBalance();
    // The negated test refuses a NaN cost as well as a negative one; a cost equal to the balance
    // is accepted and leaves 0.
    if (!(cost >= 0.0) || balance < cost) return false;
    StoreBalance(balance - cost);
    return true;
}

bool SkinShopManager::AskToReward(RewardType rewardType, double quantity) {
    if (rewardType == RewardType::Coin && quantity > 0.0) StoreBalance(StoredBalance() + quantity);
    return true;
}

double SkinShopManager::AskForCurrency(PaymentType paymentType) {
    (void)paymentType;
    return StoredBalance();
}

ItemPtr SkinShopManager::GetCurrentSkin() const {
    if (!Shop::IsInit()) return nullptr;
    return Shop::GetSelectedItem(0);
}

void SkinShopManager::Awake() {
    instance = this;
}

void SkinShopManager::Start() {
    if (!MyAB::SkinShop()) return;
    if (OldShop) OldShop->SetActive(false);
    Shop::askToPay.Add(this, [](PaymentType type, double cost) { return AskToPay(type, cost); });
    Shop::askToReward.Add(this, [](RewardType type, double quantity) { return AskToReward(type, quantity); });
    Shop::askForCurrency.Add(this, [](PaymentType type) { return AskForCurrency(type); });
    // Set before the asset check, so OnDestroy still removes the answers when Start returns early.
    registered_ = true;
    if (!struct1 || !skins) {
        engine::Debug::LogError(
            "SHOP: [SkinShopManager] no shop structure or skin list; the shop stays closed");
        return;
    }
    ConfigLinks links;
    std::vector<ItemConfigPtr> configs(skins->items.begin(), skins->items.end());
    // The model drops items whose page is in no category, so the structure needs a page with
    // identifier 0.
    links.emplace_back(0, std::move(configs));
    Shop::Initialize(struct1->shopStructure, links);
}

void SkinShopManager::OnDestroy() {
    if (registered_) {
        Shop::askToPay.RemoveAll(this);
        Shop::askToReward.RemoveAll(this);
        Shop::askForCurrency.RemoveAll(this);
        registered_ = false;
    }
    // Another manager may have taken over in its own Awake; its reference must stay.
    if (instance == this) instance = nullptr;
}

void SkinShopManager::Reflect(engine::Visitor& v) {
    v.Field("skins", skins);
    v.Field("struct1", struct1);
    v.Field("OldShop", OldShop);
}

}  // namespace Orvane::Shop
