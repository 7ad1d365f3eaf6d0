/*
 * Ties the fields of a page's payment, reward and message blocks to serialised keys; Page::Reflect
 * hands over the three blocks, and a renamed key would no longer match existing data.
 */
#include "game/shop/Payment.h"

#include "engine/assets/Visitor.h"

namespace Orvane::Shop {

void Payment::Reflect(engine::Visitor& v) {
    v.Field("usePayment", usePayment);
    v.Field("paymentType", paymentType);
    v.Field("paymentIcon", paymentIcon);
    v.Field("equation", equation);
}

void Reward::Reflect(engine::Visitor& v) {
    v.Field("useReward", useReward);
    v.Field("rewardType", rewardType);
    v.Field("rewardIcon", rewardIcon);
    v.Field("equation", equation);
}

void Message::Reflect(engine::Visitor& v) {
    v.Field("useMessage", useMessage);
    v.Field("text", text);
}

}  // namespace Orvane::Shop
