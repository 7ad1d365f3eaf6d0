#pragma once

#include "engine/assets/EnumNames.h"

namespace Orvane::Shop {

/// What a page's price is paid with.
enum class PaymentType { Coin, RV };
PC_ENUM_NAMES(PaymentType, "Coin", "RV")

/// What a page's reward button gives.
enum class RewardType { Coin, Item, Boost };
PC_ENUM_NAMES(RewardType, "Coin", "Item", "Boost")

/// Tags an item carries for filtering.
enum class Label { Common, Rare, Male, Female, Knife };
PC_ENUM_NAMES(Label, "Common", "Rare", "Male", "Female", "Knife")

}  // namespace Orvane::Shop
