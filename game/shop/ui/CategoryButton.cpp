/*
 * Ties the category tabs to the shop through two events that run in opposite directions. A click
 * raises askToShow with the tab's category, and categoryChanged comes back to lock the tab of the
 * category shown and unlock the others. ShopCategoryButtons::Init makes the tabs from the prefab
 * and hands each one its panel's category, so a click alone does not change a tab's look.
 */
#include "game/shop/ui/CategoryButton.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/CategoryVisual.h"

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(CategoryButton)
PC_REGISTER_COMPONENT(ShopCategoryButtons)

void CategoryButton::Awake() {
    // The handler reads `category` when the event fires, not when it is added, so Awake may run
    // before Init has set it.
    Shop::categoryChanged.Add(this, [this](const CategoryPtr& shown, int) {
        if (engine::Button* b = button.get()) b->interactable(category != shown);
    });
    if (engine::Button* b = button.get())
        b->onClickEvent.Add(this, [this] {
            if (category) Shop::askToShow.Invoke(category);
        });
}

void CategoryButton::OnDestroy() {
    Shop::categoryChanged.RemoveAll(this);
    if (engine::Button* b = button.get()) b->onClickEvent.RemoveAll(this);
}

void CategoryButton::Init(const CategoryPtr& value) {
    category = value;
    if (!value) return;
    gameObject()->name(value->name);
    if (engine::Text* label = title.get()) label->text(value->name);
    if (engine::Image* i = icon.get()) i->sprite(value->icon);
}

void CategoryButton::Reflect(engine::Visitor& v) {
    v.Field("title", title);
    v.Field("icon", icon);
    v.Field("button", button);
}

void ShopCategoryButtons::Init(const std::vector<engine::Ref<CategoryVisual>>& panels) {
    if (!enabled()) return;
    engine::Transform* parent = parentTransform ? parentTransform.get() : transform();
    for (const engine::Ref<CategoryVisual>& ref : panels) {
        CategoryVisual* panel = ref.get();
        // Panels skipped here or below leave no gap in categoryButtons, so a tab's index can be
        // lower than its panel's.
        if (!panel) continue;
        engine::GameObject* made = engine::Instantiate(categoryButtonPrefab, parent);
        CategoryButton* tab = made ? made->GetComponent<CategoryButton>() : nullptr;
        if (!tab) continue;
        tab->Init(panel->Category);
        categoryButtons.emplace_back(tab);
    }
}

void ShopCategoryButtons::Reflect(engine::Visitor& v) {
    v.Field("categoryButtonPrefab", categoryButtonPrefab);
    v.Field("parentTransform", parentTransform);
}

}  // namespace Orvane::Shop::UI
