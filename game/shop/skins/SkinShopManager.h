#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/shop/Category.h"
#include "game/shop/Item.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/skins/SkinItem.h"

namespace Orvane::Shop {

/// Connects the shop to the game's coins: feeds it one page of skins, answers its money questions
/// with the stored coin balance and pays and rewards in coins. Active only with the skin shop flag.
class SkinShopManager : public engine::GameBehaviour {
    PC_COMPONENT(SkinShopManager)
public:
    /// The manager of the running scene; none before it wakes and once it is freed.
    static inline engine::Ref<SkinShopManager> instance;

    /// Every skin, in shop order (page 0 gets them all).
    engine::Asset<SkinItems> skins;
    /// The shop's layout.
    engine::Asset<ShopStructureScriptable> struct1;
    /// The older shop object, switched off when the skin shop runs; none: nothing to switch off.
    engine::Ref<engine::GameObject> OldShop;

    /// The skin in use (category 0); none before the shop is initialised or without one.
    ItemPtr GetCurrentSkin() const;

    /// Takes `cost` coins when the stored balance holds them (whole coins).
    static bool AskToPay(PaymentType paymentType, double cost);
    /// Adds `quantity` coins for a coin reward; every reward type reports success.
    static bool AskToReward(RewardType rewardType, double quantity);
    /// The stored coin balance, for every payment type.
    static double AskForCurrency(PaymentType paymentType);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    bool registered_ = false;
};

}  // namespace Orvane::Shop
