#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Category.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

class CategoryVisual;

/// A tab of the shop: opens its category; not interactable while that category is shown.
class CategoryButton : public engine::GameBehaviour {
    PC_COMPONENT(CategoryButton)
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> button;
    CategoryPtr category;

    /// Shows the category's name and icon; a click asks the shop to show it.
    void Init(const CategoryPtr& value);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

/// The row of category tabs, one per panel.
class ShopCategoryButtons : public engine::GameBehaviour {
    PC_COMPONENT(ShopCategoryButtons)
public:
    /// Template of a tab (a CategoryButton at its root).
    engine::Asset<engine::Prefab> categoryButtonPrefab;
    /// Where the tabs go (default: this object).
    engine::Ref<engine::Transform> parentTransform;
    std::vector<engine::Ref<CategoryButton>> categoryButtons;

    /// Makes one tab per panel (nothing when this component is disabled).
    void Init(const std::vector<engine::Ref<CategoryVisual>>& panels);

    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
