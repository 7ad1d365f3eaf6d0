#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Category.h"
#include "game/shop/Item.h"

#include <vector>

namespace engine {
class RectTransform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

class PageVisual;

/// The panel of one category: its pages side by side (the swipe view's content while the
/// category is shown), active only while its category is the one shown.
class CategoryVisual : public engine::GameBehaviour {
    PC_COMPONENT(CategoryVisual)
public:
    /// Template of a page (a PageVisual at its root).
    engine::Asset<engine::Prefab> pagePrefab;
    std::vector<engine::Ref<PageVisual>> PageVisualList;
    /// The category shown; none until Init.
    CategoryPtr Category;
    /// The page the swipe view shows.
    int CurrentPageIndex = 0;
    bool isActive = false;

    /// Takes the category's name and builds one page per shop page; `scrollRect` is the swipe
    /// view's rectangle the pages take their size from.
    void Init(const CategoryPtr& category, bool displayShadowIcon, engine::RectTransform* scrollRect);
    /// Shows page `index` (stored, and pageChanged raised); nothing without pages.
    void ChangePage(int index);
    /// The item in use found on its pages; none without one.
    ItemPtr GetUsedItem() const;
    /// The page visual shown now; none without pages.
    PageVisual* CurrentPage() const;

    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnCategoryChanged(const CategoryPtr& category, int pageIndex);
};

}  // namespace Orvane::Shop::UI
