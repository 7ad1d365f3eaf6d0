/*
 * Builds the tiles of one shop page, keeps the page sized and placed within the swipe view, and
 * answers which tiles are locked, selected or in use. Init must run first, since it supplies the
 * page, the view rectangle and the tiles that the other methods read. Highlighting changes only
 * how tiles look, so a passing highlight can be undone from the selection that the tiles still
 * hold.
 */
#include "game/shop/ui/PageVisual.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/shop/ShopRandom.h"
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"
#include "game/shop/ui/ItemVisual.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(PageVisual)

void PageVisual::Init(const PagePtr& page, const std::vector<ItemPtr>& pageItems, bool displayShadowIcon,
                      engine::RectTransform* scrollRect, int pageIndex) {
    Page = page;
    index = pageIndex;
    if (!page) return;
    if (page->payment.usePayment) page->Init();
    gameObject()->name(page->name);
    row = page->row;
    column = page->column;
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    scrollRectTransform = scrollRect;
    engine::ToggleGroup* group = GetComponent<engine::ToggleGroup>();
    if (!group) group = gameObject()->AddComponent<engine::ToggleGroup>();
    // With switching off disallowed, clicking the selected tile does not deselect it; selection
    // moves only when another tile is chosen.
    group->allowSwitchOff(false);
    group_ = group;
    DynamicGridLayoutGroupCanvas* grid = dynamicGridLayoutGroupCanvas.get();
    engine::Transform* holder = grid ? grid->transform() : transform();
    for (const ItemPtr& item : pageItems) {
        engine::GameObject* made = engine::Instantiate(itemPrefab, holder);
        ItemVisual* tile = made ? made->GetComponent<ItemVisual>() : nullptr;
        if (!tile) continue;
        tile->Init(item, displayShadowIcon, group);
        items.emplace_back(tile);
    }
    // The page gets its size and position before the grid inside it is initialised.
    Layout();
    if (grid) grid->Init(row, column, nullptr);
}

void PageVisual::Layout() {
    engine::RectTransform* own = rectTransform.get();
    engine::RectTransform* view = scrollRectTransform.get();
    if (!own || !view) return;
    const engine::Vector2 size = view->rect().size();
    own->anchorMin({0.0f, 0.5f});
    own->anchorMax({0.0f, 0.5f});
    own->pivot({0.0f, 0.5f});
    own->sizeDelta(size);
    // Both anchors sit on the left edge, so sizeDelta is the full size and x counts from that
    // edge: index 2 in a view 1080 wide gives x = 2160.
    own->anchoredPosition({static_cast<float>(index) * size.x, 0.0f});
}

// Locked means not maxed out, so a partly collected item counts. The pointers are plain ones and
// should not be kept beyond the life of the tiles.
std::vector<ItemVisual*> PageVisual::AvailableItems() const {
    std::vector<ItemVisual*> out;
    for (const engine::Ref<ItemVisual>& ref : items)
        if (ItemVisual* tile = ref.get(); tile && tile->Item && !tile->Item->IsMaxedOut())
            out.push_back(tile);
    return out;
}

ItemVisual* PageVisual::GetRandomUnselectedLockedTile() const {
    const std::vector<ItemVisual*> available = AvailableItems();
    if (available.empty()) return nullptr;
    std::vector<ItemVisual*> unselected;
    for (ItemVisual* tile : available)
        if (!tile->IsSelected()) unselected.push_back(tile);
    if (unselected.empty()) return available.front();
    // The result is used as an index, so the upper bound of Range has to be exclusive: three tiles
    // give 0, 1 or 2.
    return unselected[static_cast<size_t>(ShopRandom::Range(0, static_cast<int>(unselected.size())))];
}

void PageVisual::HighlightCurrentItem() {
    for (const engine::Ref<ItemVisual>& ref : items)
        if (ItemVisual* tile = ref.get()) tile->UpdateTileDisplay(tile->IsSelected());
}

void PageVisual::HighlightTile(ItemVisual* tile) {
    if (!tile) tile = GetRandomUnselectedLockedTile();
    // If no locked tile was found, the pointer is still null and matches no tile, so all of them
    // are drawn plain.
    for (const engine::Ref<ItemVisual>& ref : items)
        if (ItemVisual* other = ref.get()) other->UpdateTileDisplay(other == tile);
}

ItemPtr PageVisual::GetUsedSkin() const {
    for (const engine::Ref<ItemVisual>& ref : items)
        if (ItemVisual* tile = ref.get(); tile && tile->Item && tile->Item->IsUsed()) return tile->Item;
    return nullptr;
}

void PageVisual::LateUpdate() {
    // Repeating this each frame lets the page follow a resized view; a position set elsewhere is
    // overwritten here.
    Layout();
}

void PageVisual::Reflect(engine::Visitor& v) {
    v.Field("itemPrefab", itemPrefab);
    v.Field("dynamicGridLayoutGroupCanvas", dynamicGridLayoutGroupCanvas);
    v.Field("rectTransform", rectTransform);
    v.Field("row", row);
    v.Field("column", column);
}

}  // namespace Orvane::Shop::UI
