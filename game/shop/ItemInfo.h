#pragma once

#include "game/shop/Category.h"
#include "game/shop/Item.h"

namespace Orvane::Shop {

/// Where one item of the shop sits: its category (with its index) and its page.
struct ItemInfo {
    ItemPtr item;
    CategoryPtr category;
    PagePtr page;
    int categoryIndex = -1;
    int pageId = 0;
};

/// The next item a purchase on a page unlocks (none when the page has nothing left to unlock).
struct PreSelectedItem {
    PagePtr page;
    ItemPtr item;
};

/// The saved form of a pre-selection.
struct PreSelectedItemData {
    int pageId = 0;
    int itemId = 0;

    /// Serialised fields, in the order of the save file.
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop
