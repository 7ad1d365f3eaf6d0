#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Item.h"
#include "game/shop/ui/ShopUIData.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
class Toggle;
class ToggleGroup;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// One tile of a shop page: the item's icon (or a placeholder or a black silhouette while it is
/// locked), the amount collected of a multi-part item, and a toggle that puts the item in use.
class ItemVisual : public engine::GameBehaviour {
    PC_COMPONENT(ItemVisual)
public:
    /// Scale of a highlighted tile.
    static constexpr float kHighlightScale = 1.1f;

    /// Puts the item in use; joins the page's toggle group. None: the tile cannot be selected.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> shadow;
    /// Shown while the tile is highlighted.
    engine::Ref<engine::Image> outline;
    /// Played when a multi-part item gains a part; none: nothing plays.
    engine::Ref<engine::ParticleSystem> shardAnimation;
    /// "amount/maximum" of a locked multi-part item (its parent is shown only then).
    engine::Ref<engine::Text> quantity;
    engine::Asset<ItemVisualData> itemVisualData;
    /// The item shown; none until Init.
    ItemPtr Item;
    bool shouldDisplayShadowIcon = false;

    /// Shows `item` and joins `group` (switched on when the item is in use).
    void Init(const ItemPtr& item, bool displayShadowIcon, engine::ToggleGroup* group);
    /// Refreshes colours, icon, the toggle's interactivity and the quantity from the item.
    void UpdateTileUI();
    /// Outline and enlarged scale when on; plain when off.
    void UpdateTileDisplay(bool on);

    bool IsSelected() const { return isSelected_; }
    /// Puts the item in or out of use (through the shop, which saves) and updates the highlight.
    void IsSelected(bool value);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnItemUnlocked(const ItemPtr& item, bool autoSelect);

    bool isSelected_ = false;
    bool subscribed_ = false;
};

}  // namespace Orvane::Shop::UI
