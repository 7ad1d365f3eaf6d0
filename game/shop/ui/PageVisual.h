#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Item.h"
#include "game/shop/Page.h"

#include <vector>

namespace engine {
class RectTransform;
class ToggleGroup;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

class DynamicGridLayoutGroupCanvas;
class ItemVisual;

/// One swipeable page of a category: a grid of item tiles as large as the swipe view, placed at
/// its index along the category's row of pages.
class PageVisual : public engine::GameBehaviour {
    PC_COMPONENT(PageVisual)
public:
    /// Template of a tile (an ItemVisual at its root).
    engine::Asset<engine::Prefab> itemPrefab;
    /// Sizes the grid the tiles go in (the tiles are made under its object); none: under the page.
    engine::Ref<DynamicGridLayoutGroupCanvas> dynamicGridLayoutGroupCanvas;
    /// The page shown; none until Init.
    PagePtr Page;
    engine::Ref<engine::RectTransform> rectTransform;
    /// The rectangle the page takes its size from (the swipe view).
    engine::Ref<engine::RectTransform> scrollRectTransform;
    std::vector<engine::Ref<ItemVisual>> items;
    int row = 3;
    int column = 3;
    bool isActive = false;
    /// Position of the page in its category (its x is index × the swipe view's width).
    int index = 0;

    /// Builds one tile per item; `scrollRect` is the swipe view's rectangle.
    void Init(const PagePtr& page, const std::vector<ItemPtr>& pageItems, bool displayShadowIcon,
              engine::RectTransform* scrollRect, int pageIndex);
    /// Tiles whose item is still locked.
    std::vector<ItemVisual*> AvailableItems() const;
    /// A random locked tile that is not selected (the first locked one when all are); none when
    /// every item is unlocked.
    ItemVisual* GetRandomUnselectedLockedTile() const;
    /// Highlights the selected tile only.
    void HighlightCurrentItem();
    /// Highlights `tile` only (a random unselected locked tile when none is given).
    void HighlightTile(ItemVisual* tile);
    /// The item of the first tile in use; none when no tile's item is in use.
    ItemPtr GetUsedSkin() const;
    /// Sizes and places the page now.
    void Layout();

    void LateUpdate() override;
    void Reflect(engine::Visitor& v);

private:
    engine::Ref<engine::ToggleGroup> group_;
};

}  // namespace Orvane::Shop::UI
