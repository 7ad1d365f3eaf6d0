#pragma once

#include "game/shop/Category.h"
#include "game/shop/ItemInfo.h"
#include "game/shop/ShopLinks.h"

#include <string_view>
#include <vector>

namespace Orvane::Shop {

/// The shop's runtime model: its categories, each page's items, the pre-selections and one info
/// per item, grouped by category.
class ShopRuntimeData {
public:
    /// Save file of every item's progress (in the persistent data folder, ".json" appended).
    static constexpr std::string_view ItemFileName = "ITEM_SAVE";
    /// Save file of the pre-selected item of every page.
    static constexpr std::string_view PreSelectedItemFileName = "PRESELECTED_ITEM_SAVE";

    /// Copies of the structure's categories (each with its own page list).
    std::vector<CategoryPtr> categories;
    /// Page identifier -> that page's items, in link order.
    ItemLinks links;
    /// At most one per page.
    std::vector<PreSelectedItem> preSelectedItems;
    /// One per item, grouped by category in category order.
    std::vector<ItemInfo> itemInfos;

    /// Builds the model: drops disabled items and empty pages, groups the items by category, puts
    /// one unlocked item in use per category and loads (or draws) the pre-selections.
    void Initialize(const ShopStructure& structure, ItemLinks itemLinks);

    /// The items of a page, or null when the page has no entry.
    const std::vector<ItemPtr>* FindLink(int pageId) const;
    /// The next item to unlock on `page`: a random locked one when the page unlocks randomly,
    /// else the first locked one; none when all are unlocked.
    ItemPtr PreSelectItem(const PagePtr& page) const;

private:
    void RemoveDisabledItems();
    void PopulateItemInfos();
    void UpdateUsedItems();
    void UpdatePreselectedItems();
    bool LoadPreselectedItems();
};

}  // namespace Orvane::Shop
