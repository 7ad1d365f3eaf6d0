#pragma once

#include "engine/assets/Asset.h"
#include "engine/ui/Sprite.h"
#include "game/shop/ShopTypes.h"

#include <string>

namespace engine {
class Visitor;
}

namespace Orvane::Shop {

/// How a page is paid for: the currency, its icon and the price equation.
struct Payment {
    /// Whether the page has a payment button.
    bool usePayment = false;
    PaymentType paymentType = PaymentType::Coin;
    /// Currency icon on the payment button; none: no icon.
    engine::Asset<engine::Sprite> paymentIcon;
    /// Price as an expression of x (the stored price read as a float plus the coin balance).
    std::string equation = "150*x + 150";

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};

/// What a page's reward button gives after a rewarded video.
struct Reward {
    /// Whether the page has a reward button.
    bool useReward = false;
    RewardType rewardType = RewardType::Coin;
    /// Icon on the reward button (hidden for item rewards); none: no icon.
    engine::Asset<engine::Sprite> rewardIcon;
    std::string equation = "150*x + 150";

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};

/// A line of text a page shows beside its buttons.
struct Message {
    bool useMessage = false;
    std::string text;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop
