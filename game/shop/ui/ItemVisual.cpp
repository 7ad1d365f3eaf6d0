/*
 * Keeps one shop tile in step with its item in both directions. Init copies the item's state into
 * the toggle and the visuals; after that a toggle change passes through IsSelected to the shop,
 * and the shop's unlock event comes back through OnItemUnlocked to redraw the tile. The selected
 * state and the highlight are separate, so a caller can highlight a tile through UpdateTileDisplay
 * without putting its item in use.
 */
#include "game/shop/ui/ItemVisual.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shop/Shop.h"

#include <cmath>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ItemVisual)

namespace {

// Rounds down, so a part counts only once it is complete: 2.9 of 3 reads "2/3".
std::string Whole(double value) {
    return engine::Fmt("{}", static_cast<long long>(std::floor(value)));
}

}  // namespace

void ItemVisual::Awake() {
    if (engine::Toggle* t = toggle.get())
        t->onValueChangedEvent.Add(this, [this](bool value) { IsSelected(value); });
    Shop::itemUnlocked.Add(this, &ItemVisual::OnItemUnlocked);
    subscribed_ = true;
}

void ItemVisual::OnDestroy() {
    if (engine::Toggle* t = toggle.get()) t->onValueChangedEvent.RemoveAll(this);
    Shop::itemUnlocked.RemoveAll(this);
}

void ItemVisual::Init(const ItemPtr& item, bool displayShadowIcon, engine::ToggleGroup* group) {
    Item = item;
    shouldDisplayShadowIcon = displayShadowIcon;
    gameObject()->name(item ? item->Name() : std::string("Item"));
    UpdateTileUI();
    engine::Toggle* t = toggle.get();
    if (t && group) t->group(group);
    isSelected_ = item && item->IsUsed();
    // The state was just read from the item, so the toggle is set without its event; otherwise the
    // change handler could write it back to the shop.
    if (t) t->SetIsOnWithoutNotify(isSelected_);
    UpdateTileDisplay(isSelected_);
}

void ItemVisual::UpdateTileUI() {
    const ItemVisualData* data = itemVisualData.get();
    const ItemVisualData defaults;
    if (!data) data = &defaults;
    if (engine::Image* b = background.get()) b->color(data->backgroundColor);
    if (engine::Image* s = shadow.get()) s->color(data->shadowColor);
    if (engine::Image* o = outline.get()) o->color(data->outlineColor);
    const bool unlocked = Item && Item->IsMaxedOut();
    if (engine::Image* i = icon.get()) {
        if (Item && (unlocked || shouldDisplayShadowIcon))
            i->sprite(Item->Icon());
        else
            i->sprite(data->defaultSprite);
        // An unlocked item shows its own icon in white, a locked one its own icon in black when
        // shadow icons are on, and otherwise the default sprite in white.
        const bool silhouette = !unlocked && shouldDisplayShadowIcon;
        i->color(silhouette ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : engine::Color::white);
    }
    if (engine::Toggle* t = toggle.get()) t->interactable(unlocked);
    if (engine::Text* q = quantity.get()) {
        const bool show = Item && !unlocked && Item->MaxAmount() > 1.0;
        if (engine::Transform* holder = q->transform()->parent()) holder->gameObject()->SetActive(show);
        if (show) q->text(Whole(Item->Amount()) + "/" + Whole(Item->MaxAmount()));
    }
}

void ItemVisual::UpdateTileDisplay(bool on) {
    if (engine::Image* o = outline.get()) o->gameObject()->SetActive(on);
    const float s = on ? kHighlightScale : 1.0f;
    transform()->localScale({s, s, 1.0f});
}

void ItemVisual::IsSelected(bool value) {
    // Stops repeated events, so the shop is told only of real changes.
    if (value == isSelected_) return;
    isSelected_ = value;
    if (Item) Shop::UpdateItemSelectionState(Item, value);
    engine::Toggle* t = toggle.get();
    UpdateTileDisplay(t ? t->isOn() : value);
}

void ItemVisual::OnItemUnlocked(const ItemPtr& item, bool autoSelect) {
    // The event is static and reaches tiles of other items too, so each one reacts only to its
    // own.
    if (!Item || item != Item) return;
    // This comes before the toggle is switched on below, because it makes the toggle of a
    // completed item interactable.
    UpdateTileUI();
    if (!Item->IsMaxedOut()) {
        if (engine::ParticleSystem* shards = shardAnimation.get();
            shards && shards->gameObject()->activeInHierarchy())
            shards->Play();
    } else if (autoSelect) {
        if (engine::Toggle* t = toggle.get()) t->isOn(true);
    }
}

void ItemVisual::Reflect(engine::Visitor& v) {
    v.Field("toggle", toggle);
    v.Field("icon", icon);
    v.Field("background", background);
    v.Field("shadow", shadow);
    v.Field("outline", outline);
    v.Field("shardAnimation", shardAnimation);
    v.Field("quantity", quantity);
    v.Field("itemVisualData", itemVisualData);
    v.Field("shouldDisplayShadowIcon", shouldDisplayShadowIcon);
}

}  // namespace Orvane::Shop::UI
