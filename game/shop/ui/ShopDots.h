#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/shop/Category.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
class Image;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

/// The page dots under the grid: one per page of the shown category, the current one filled;
/// hidden for a category of a single page.
class ShopDots : public engine::GameBehaviour {
    PC_COMPONENT(ShopDots)
public:
    /// Sprite of the other pages' dots.
    engine::Asset<engine::Sprite> outlineSprite;
    /// Sprite of the current page's dot.
    engine::Asset<engine::Sprite> circleSprite;
    /// Side of a dot, canvas units.
    float dotSize = 34.0f;
    /// Holds the dots and is shown only for more than one page (default: a child made on wake).
    engine::Ref<engine::GameObject> container;
    std::vector<engine::Ref<engine::GameObject>> dots;
    std::vector<engine::Ref<engine::Image>> icons;

    /// Dots shown now.
    int shownDots() const { return shown_; }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnCategoryChanged(const CategoryPtr& category, int pageIndex);
    void OnPageChanged(const PagePtr& page, const CategoryPtr& category);
    void Mark(int pageIndex);

    int shown_ = 0;
};

/// The page's title above the grid.
class ShopTitle : public engine::GameBehaviour {
    PC_COMPONENT(ShopTitle)
public:
    engine::Ref<engine::Text> title;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
