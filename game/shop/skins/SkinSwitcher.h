#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/shop/Item.h"

namespace engine {
class Transform;
}

namespace Orvane::Shop {

/// Puts the skin in use on the blade: a copy of its model under SkinContainer with a copy of the
/// trail template on it, replaced at once when another skin is selected. Waits for the shop when
/// it wakes first; keeps the default blade when no skin is in use.
class SkinSwitcher : public engine::GameBehaviour {
    PC_COMPONENT(SkinSwitcher)
public:
    /// The default blade, hidden while a skin is shown; none: nothing to hide.
    engine::Ref<engine::GameObject> OldKatana;
    /// Where the skin's model goes (its local origin is the blade's place).
    engine::Ref<engine::Transform> SkinContainer;
    /// Trail put on every skin model that has no trail of its own; none: no template trail.
    engine::Asset<engine::Prefab> TrailtTransform;
    /// The skin model shown now; none while the default blade shows.
    engine::Ref<engine::GameObject> oldSkin;

    /// Replaces the shown skin by `item`'s model (none or a skin without a model: the default blade).
    void ShowSkin(const ItemPtr& item);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnShopInit();
    void OnSelectionChanged(const ItemPtr& item, bool isSelected);
    void Subscribe();
    void HandTrailsToSection(engine::GameObject* skin);

    bool subscribed_ = false;
    bool waitingForShop_ = false;
};

}  // namespace Orvane::Shop
