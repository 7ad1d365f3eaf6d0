/*
 * Builds the pages of one category and keeps its panel in step with the shop. Init has to come
 * first: it stores the category, subscribes to categoryChanged and fills PageVisualList, which the
 * page methods read. After that the event switches the panel's object on or off, while ChangePage
 * records a page and reports it to the shop.
 */
#include "game/shop/ui/CategoryVisual.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/PageVisual.h"

#include <algorithm>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(CategoryVisual)

void CategoryVisual::Init(const CategoryPtr& category, bool displayShadowIcon,
                          engine::RectTransform* scrollRect) {
    Category = category;
    if (!category) return;
    gameObject()->name(category->name);
    // Removing first keeps a single handler per panel if Init runs again.
    Shop::categoryChanged.RemoveAll(this);
    Shop::categoryChanged.Add(this, &CategoryVisual::OnCategoryChanged);
    int index = 0;
    for (const PagePtr& page : category->pages) {
        engine::GameObject* made = engine::Instantiate(pagePrefab, transform());
        PageVisual* visual = made ? made->GetComponent<PageVisual>() : nullptr;
        if (!visual) continue;
        // The index goes up only for pages that were built, so the numbers handed out stay
        // consecutive when a page is skipped.
        visual->Init(page, Shop::GetItems(page->identifier), displayShadowIcon, scrollRect, index++);
        PageVisualList.emplace_back(visual);
    }
}

void CategoryVisual::OnCategoryChanged(const CategoryPtr& category, int) {
    isActive = category && category == Category;
    gameObject()->SetActive(isActive);
}

void CategoryVisual::ChangePage(int index) {
    if (PageVisualList.empty()) return;
    // With three pages, 5 becomes 2 and -1 becomes 0. The empty list has to return earlier, since
    // clamp needs an upper bound that is not below the lower one.
    CurrentPageIndex = std::clamp(index, 0, static_cast<int>(PageVisualList.size()) - 1);
    if (PageVisual* page = PageVisualList[static_cast<size_t>(CurrentPageIndex)].get())
        Shop::NotifyPageChanged(page->Page, Category);
}

PageVisual* CategoryVisual::CurrentPage() const {
    if (PageVisualList.empty()) return nullptr;
    const int i = std::clamp(CurrentPageIndex, 0, static_cast<int>(PageVisualList.size()) - 1);
    return PageVisualList[static_cast<size_t>(i)].get();
}

ItemPtr CategoryVisual::GetUsedItem() const {
    for (const engine::Ref<PageVisual>& ref : PageVisualList)
        if (PageVisual* page = ref.get())
            if (ItemPtr used = page->GetUsedSkin()) return used;
    return nullptr;
}

void CategoryVisual::OnDestroy() {
    Shop::categoryChanged.RemoveAll(this);
}

void CategoryVisual::Reflect(engine::Visitor& v) {
    v.Field("pagePrefab", pagePrefab);
    v.Field("CurrentPageIndex", CurrentPageIndex);
}

}  // namespace Orvane::Shop::UI
