#pragma once

#include "game/shop/Payment.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Visitor;
}

namespace Orvane::Shop {

/// One page of the shop: a grid of items bought one at a time for a coin price that follows the
/// payment equation and never falls. The price is kept in the preference store under PaymentPref().
class Page {
public:
    /// Title shown by the shop screen.
    std::string name;
    /// Key of the page in the shop's links and in its price key.
    int identifier = 0;
    /// The next item a purchase unlocks is drawn at random (else the first locked one).
    bool unlockRandomly = true;
    Payment payment;
    Reward reward;
    Message message;
    /// Grid size on the shop screen.
    int row = 3;
    int column = 3;

    /// The price key: "Page_{identifier}_Payment".
    std::string PaymentPref() const;

    /// Stores the first price when the page has none yet.
    void Init();
    /// The current price in coins (stored first when the page has none yet). The argument is unused.
    int GetPaymentValue(int unlockedItems = 0);
    /// Half the current price (integer division).
    int GetRewardValue();
    /// After a purchase: the equation's new value, clamped so that the price never falls and at
    /// most quintuples.
    void Recalculate();

    /// A copy with every field (the payment, reward and message values are copied along).
    std::shared_ptr<Page> Copy() const;

    /// Serialised fields.
    void Reflect(engine::Visitor& v);

    /// The equation's value at x = stored price (float read) + coin balance, as a whole number
    /// (0 when the result is not one, or the equation does not parse), rounded by
    /// GetRoundedToTenValue.
    int GetValue(const std::string& originalEquation) const;
    /// 0 for 0 or less; one digit kept; two digits rounded down to the tens; longer values keep
    /// their two leading digits with the rest zeroed.
    static int GetRoundedToTenValue(int value);
};

using PagePtr = std::shared_ptr<Page>;

}  // namespace Orvane::Shop
