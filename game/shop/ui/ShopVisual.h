#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Category.h"
#include "game/shop/ui/ShopUIData.h"

#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class ScrollRect;
class Transform;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

class CategoryVisual;
class ShopCategoryButtons;
class ShopPayment;
class ShopPreview;

/// The shop screen: one panel per category, the swipe view over the shown panel's pages, and the
/// show and hide of the whole screen. It builds itself the first time it starts or is shown after
/// the shop is initialised, and keeps its panels from then on.
class ShopVisual : public engine::GameBehaviour {
    PC_COMPONENT(ShopVisual)
public:
    /// The paged swipe view.
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<ShopPayment> shopPayment;
    engine::Ref<ShopPreview> shopPreview;
    /// Where the panels are made (default: this object).
    engine::Ref<engine::Transform> categoryContainer;
    engine::Asset<ShopVisualData> shopVisualData;
    bool isSubscribed = false;
    bool isInit = false;
    /// The preview camera (from the children).
    engine::Ref<engine::Camera> shopCamera;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<ShopCategoryButtons>> shopCategoryButtons;
    std::vector<engine::Ref<CategoryVisual>> categories;
    int currentCategoryIndex = 0;
    /// Hidden while the shop shows (the screen behind it that would take the presses).
    engine::Ref<engine::GameObject> background;

    /// Opens the shop on its current category.
    void Show();
    /// Closes the shop back to the start screen.
    void Hide();
    /// Opens the shop on `category` (none: the current one); nothing before the shop is ready.
    void OnShow(const CategoryPtr& category);
    /// Closes the screen.
    void OnHide();
    /// Whether the screen shows now.
    bool IsVisible() const;
    /// The panel shown (or shown last); none before the screen is built.
    CategoryVisual* CurrentCategory() const;

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void Subscribe();
    void Init();
    void SetVisible(bool visible);
    void OnCategoryChanged(const CategoryPtr& category, int pageIndex);
    void OnInteractivityUpdate(bool enable);
    void OnSwipe(int page);

    bool shown_ = false;
};

}  // namespace Orvane::Shop::UI
