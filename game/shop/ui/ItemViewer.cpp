/*
 * Holds two views driven by the shop's unlock event. ItemViewer pops up with the icon of an item
 * that has just been maxed out and stays until Close, hiding through its canvas group.
 * NextItemViewer shows the item the shop has preselected for one page and looks it up again after
 * each unlock.
 */
#include "game/shop/ui/ItemViewer.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shop/Shop.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ItemViewer)
PC_REGISTER_COMPONENT(NextItemViewer)
PC_REGISTER_METHOD(ItemViewer, "Close", &ItemViewer::Close)

void ItemViewer::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    // Needs the group found above; without it Display would do nothing.
    Display(false);
    Shop::itemUnlocked.Add(this, [this](const ItemPtr& item, bool) {
        if (!item || !item->IsMaxedOut()) return;
        if (engine::Image* i = image.get()) i->sprite(item->Icon());
        Display(true);
    });
}

void ItemViewer::OnDestroy() {
    Shop::itemUnlocked.RemoveAll(this);
}

void ItemViewer::Close() {
    Display(false);
}

bool ItemViewer::IsShown() const {
    const engine::CanvasGroup* group = canvasGroup.get();
    return group && group->alpha() > 0.0f;
}

void ItemViewer::Display(bool on) {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha(on ? 1.0f : 0.0f);
        group->interactable(on);
        // While hidden the view must not catch clicks meant for what lies beneath it.
        group->blocksRaycasts(on);
    }
}

void ItemViewer::Reflect(engine::Visitor& v) {
    v.Field("image", image);
    v.Field("canvasGroup", canvasGroup);
}

void NextItemViewer::Start() {
    Shop::onShopInit.Add(this, &NextItemViewer::Refresh);
    Shop::itemUnlocked.Add(this, [this](const ItemPtr&, bool) { Refresh(); });
    Refresh();
}

void NextItemViewer::OnDestroy() {
    Shop::onShopInit.RemoveAll(this);
    Shop::itemUnlocked.RemoveAll(this);
}

void NextItemViewer::Refresh() {
    if (pageId == -1) {
        gameObject()->SetActive(false);
        return;
    }
    // Start may come before the shop is ready; onShopInit then calls this again.
    if (!Shop::IsInit()) return;
    ItemPtr next = Shop::GetPreSelectedItem(pageId);
    if (engine::Image* i = icon.get(); i && next) i->sprite(next->Icon());
    // Hides just the icon's object when the page has no next item, so a later unlock can show it
    // again.
    if (engine::Image* i = icon.get()) i->gameObject()->SetActive(next != nullptr);
}

void NextItemViewer::Reflect(engine::Visitor& v) {
    v.Field("pageId", pageId);
    v.Field("icon", icon);
}

}  // namespace Orvane::Shop::UI
