// Building the shop's model. Disabled items go first, then pages left without items (from the
// links, then from the categories). The infos are grouped by category: for each category, the
// pending infos are scanned from last to first, so within a category they come out in reverse
// link order; infos whose page is in no category are dropped. Each category then gets one unlocked
// item in use if it has none, and the pre-selections are loaded from their save (ignored as a
// whole when its length does not match the pages; a saved pick that is already unlocked is drawn
// again) or drawn afresh.
#include "game/shop/ShopRuntimeData.h"

#include "engine/assets/Visitor.h"
#include "game/shop/DataReader.h"
#include "game/shop/ShopRandom.h"

#include <algorithm>

namespace Orvane::Shop {

void PreSelectedItemData::Reflect(engine::Visitor& v) {
    v.Field("pageId", pageId);
    v.Field("itemId", itemId);
}

void ShopRuntimeData::Initialize(const ShopStructure& structure, ItemLinks itemLinks) {
    categories.clear();
    for (const CategoryPtr& category : structure.categories)
        if (category) categories.push_back(category->Copy());
    links = std::move(itemLinks);
    preSelectedItems.clear();
    itemInfos.clear();

    RemoveDisabledItems();
    PopulateItemInfos();
    UpdateUsedItems();
    UpdatePreselectedItems();
}

const std::vector<ItemPtr>* ShopRuntimeData::FindLink(int pageId) const {
    for (const auto& [id, items] : links)
        if (id == pageId) return &items;
    return nullptr;
}

void ShopRuntimeData::RemoveDisabledItems() {
    for (auto& [id, items] : links)
        std::erase_if(items, [](const ItemPtr& item) { return !item || !item->Enable(); });
    std::erase_if(links, [](const auto& link) { return link.second.empty(); });
    for (const CategoryPtr& category : categories) {
        for (size_t i = category->pages.size(); i-- > 0;) {
            const PagePtr& page = category->pages[i];
            if (!page || !FindLink(page->identifier))
                category->pages.erase(category->pages.begin() + static_cast<long>(i));
        }
    }
}

void ShopRuntimeData::PopulateItemInfos() {
    std::vector<ItemInfo> pending;
    for (const auto& [id, items] : links) {
        for (const ItemPtr& item : items) {
            ItemInfo info;
            info.item = item;
            info.pageId = id;
            pending.push_back(info);
        }
    }
    for (size_t c = 0; c < categories.size(); ++c) {
        const CategoryPtr& category = categories[c];
        for (size_t i = pending.size(); i-- > 0;) {
            PagePtr page;
            for (const PagePtr& candidate : category->pages)
                if (candidate->identifier == pending[i].pageId) {
                    page = candidate;
                    break;
                }
            if (!page) continue;
            ItemInfo info = pending[i];
            info.page = page;
            info.category = category;
            info.categoryIndex = static_cast<int>(c);
            itemInfos.push_back(info);
            pending.erase(pending.begin() + static_cast<long>(i));
        }
    }
}

void ShopRuntimeData::UpdateUsedItems() {
    for (size_t c = 0; c < categories.size(); ++c) {
        const int index = static_cast<int>(c);
        const bool hasUsed = std::any_of(itemInfos.begin(), itemInfos.end(), [&](const ItemInfo& info) {
            return info.categoryIndex == index && info.item->IsUsed();
        });
        if (hasUsed) continue;
        for (const ItemInfo& info : itemInfos) {
            if (info.categoryIndex == index && info.item->IsMaxedOut()) {
                info.item->IsUsed(true);
                break;
            }
        }
    }
}

ItemPtr ShopRuntimeData::PreSelectItem(const PagePtr& page) const {
    if (!page) return nullptr;
    const std::vector<ItemPtr>* items = FindLink(page->identifier);
    if (!items) return nullptr;
    std::vector<ItemPtr> locked;
    for (const ItemPtr& item : *items)
        if (!item->IsMaxedOut()) locked.push_back(item);
    if (locked.empty()) return nullptr;
    if (!page->unlockRandomly) return locked.front();
    return locked[static_cast<size_t>(ShopRandom::Range(0, static_cast<int>(locked.size())))];
}

bool ShopRuntimeData::LoadPreselectedItems() {
    const auto saved = DataReader::ReadJsonListFromFile<PreSelectedItemData>(PreSelectedItemFileName);
    if (saved.empty() || saved.size() != links.size()) return false;
    for (const PreSelectedItemData& entry : saved) {
        const ItemInfo* first = nullptr;
        const ItemInfo* match = nullptr;
        for (const ItemInfo& info : itemInfos) {
            if (info.pageId != entry.pageId) continue;
            if (!first) first = &info;
            if (!match && info.item->Id() == entry.itemId) match = &info;
        }
        if (!first) continue;
        // A saved pick that is unlocked already (the progress was saved after a purchase but the
        // pre-selections were not) is drawn again rather than sold twice.
        if (match && !match->item->IsMaxedOut())
            preSelectedItems.push_back({match->page, match->item});
        else
            preSelectedItems.push_back({first->page, PreSelectItem(first->page)});
    }
    return !preSelectedItems.empty();
}

void ShopRuntimeData::UpdatePreselectedItems() {
    if (LoadPreselectedItems()) return;
    preSelectedItems.clear();
    for (const auto& [id, items] : links) {
        for (const ItemInfo& info : itemInfos) {
            if (info.pageId != id) continue;
            preSelectedItems.push_back({info.page, PreSelectItem(info.page)});
            break;
        }
    }
}

}  // namespace Orvane::Shop
