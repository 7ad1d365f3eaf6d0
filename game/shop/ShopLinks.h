#pragma once

#include "game/shop/Item.h"

#include <utility>
#include <vector>

namespace Orvane::Shop {

/// Page identifier -> the configs of that page, in the order they were linked (the shop walks
/// links in this order).
using ConfigLinks = std::vector<std::pair<int, std::vector<ItemConfigPtr>>>;
/// Page identifier -> the items of that page, in link order.
using ItemLinks = std::vector<std::pair<int, std::vector<ItemPtr>>>;

}  // namespace Orvane::Shop
