/*
 * Builds and runs the shop screen. Init makes one panel per category from the template and hands
 * the finished list to the category buttons and the payment flow. OnShow picks a panel, points the
 * swipe view at its pages, announces the category and opens the preview; OnHide undoes the visible
 * part. Start and OnShow can come in either order, and the shop may not be ready at Start, so both
 * check the same flags and whichever comes first with the shop ready does the building.
 */
#include "game/shop/ui/ShopVisual.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/managers/MenuManager.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/CategoryButton.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopPreview.h"

#include <algorithm>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ShopVisual)
PC_REGISTER_METHOD(ShopVisual, "Show", static_cast<void (ShopVisual::*)()>(&ShopVisual::Show))
PC_REGISTER_METHOD(ShopVisual, "Hide", &ShopVisual::Hide)

void ShopVisual::Start() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!isSubscribed) Subscribe();
    // When the shop is not ready yet, the building is left to the first OnShow that finds it
    // ready.
    if (!isInit && Shop::IsInit()) Init();
    // If OnShow already ran, the screen is open and has to stay so.
    if (!shown_) SetVisible(false);
}

void ShopVisual::OnDestroy() {
    Shop::categoryChanged.RemoveAll(this);
    Shop::askToShow.RemoveAll(this);
    Shop::askToHide.RemoveAll(this);
    Shop::askForInteractivityUpdate.RemoveAll(this);
    // This handler sits on the swipe view, not on the shop, and was added in Init rather than in
    // Subscribe.
    if (engine::ScrollRect* s = scrollRect.get()) s->onPageChangedEvent.RemoveAll(this);
}

void ShopVisual::Subscribe() {
    isSubscribed = true;
    Shop::categoryChanged.Add(this, &ShopVisual::OnCategoryChanged);
    Shop::askToShow.Add(this, &ShopVisual::OnShow);
    Shop::askToHide.Add(this, &ShopVisual::OnHide);
    Shop::askForInteractivityUpdate.Add(this, &ShopVisual::OnInteractivityUpdate);
}

void ShopVisual::Init() {
    isInit = true;
    engine::ScrollRect* swipe = scrollRect.get();
    if (swipe) swipe->onPageChangedEvent.Add(this, &ShopVisual::OnSwipe);
    engine::RectTransform* view = swipe ? swipe->viewport() : nullptr;
    engine::Transform* parent = categoryContainer ? categoryContainer.get() : transform();
    const bool shadow = shopVisualData && shopVisualData->displayShadowIcon;
    for (const CategoryPtr& category : Shop::GetCategories()) {
        engine::GameObject* made =
            shopVisualData ? engine::Instantiate(shopVisualData->categoryPrefab, parent) : nullptr;
        CategoryVisual* panel = made ? made->GetComponent<CategoryVisual>() : nullptr;
        // A category without a usable panel is skipped, so positions in `categories` can differ
        // from the shop's own list: if the second of three fails, the third category sits at index
        // 1. That is why OnShow compares categories instead of using the shop's index.
        if (!panel) continue;
        panel->Init(category, shadow, view);
        made->SetActive(false);
        categories.emplace_back(panel);
    }
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!shopCamera) shopCamera = GetComponentInChildren<engine::Camera>(true);
    // Buttons and payment come after the loop because they are given the complete panel list.
    shopCategoryButtons.clear();
    if (engine::Engine::current())
        for (ShopCategoryButtons* buttons : engine::FindObjectsOfType<ShopCategoryButtons>(true)) {
            buttons->Init(categories);
            shopCategoryButtons.emplace_back(buttons);
        }
    if (ShopPayment* payment = shopPayment.get()) payment->Init(categories);
    // Panels and preview share one flag, so tiles and big picture agree on how locked items look.
    if (ShopPreview* preview = shopPreview.get()) preview->alwaysDisplayPreview = shadow;
}

bool ShopVisual::IsVisible() const {
    const engine::CanvasGroup* group = canvasGroup.get();
    // Interactable is left out on purpose: OnInteractivityUpdate can turn it off while the screen
    // is still open.
    return group && group->alpha() > 0.0f && group->blocksRaycasts();
}

// Hides through the canvas group and leaves the object active. The preview camera is switched
// along with it, so it does not render for a closed screen.
void ShopVisual::SetVisible(bool visible) {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha(visible ? 1.0f : 0.0f);
        group->interactable(visible);
        group->blocksRaycasts(visible);
    }
    if (engine::Camera* camera = shopCamera.get()) camera->enabled(visible);
}

CategoryVisual* ShopVisual::CurrentCategory() const {
    if (categories.empty()) return nullptr;
    // The index can come from the reflected data, so it is brought into range: with three panels,
    // 7 becomes 2 and -1 becomes 0. The empty case must return first, as clamp needs its upper
    // bound not to be below the lower one.
    const int i = std::clamp(currentCategoryIndex, 0, static_cast<int>(categories.size()) - 1);
    return categories[static_cast<size_t>(i)].get();
}

// A null category keeps currentCategoryIndex, so the shop reopens on the panel it showed last.
void ShopVisual::Show() {
    OnShow(nullptr);
}

void ShopVisual::OnShow(const CategoryPtr& category) {
    if (!isInit) {
        if (!isSubscribed) Subscribe();
        if (!Shop::IsInit()) return;
        Init();
        SetVisible(false);
    }
    SetVisible(true);
    shown_ = true;
    // A category that has no panel leaves the index unchanged, and the current panel opens
    // instead.
    if (category)
        for (size_t i = 0; i < categories.size(); ++i)
            if (CategoryVisual* panel = categories[i].get(); panel && panel->Category == category)
                currentCategoryIndex = static_cast<int>(i);
    CategoryVisual* panel = CurrentCategory();
    if (!panel) return;
    engine::ScrollRect* swipe = scrollRect.get();
    if (swipe) {
        swipe->content(panel->GetComponent<engine::RectTransform>());
        // The content and page count of the new panel must be in place before GoToPage below,
        // which would otherwise move within the previous panel's pages. An empty panel still
        // counts as one page.
        swipe->pageCount(std::max(1, static_cast<int>(panel->PageVisualList.size())));
    }
    Shop::NotifyCategoryChanged(panel->Category, panel->CurrentPageIndex);
    if (swipe) {
        swipe->GoToPage(panel->CurrentPageIndex, false);
        // The panel is told its page directly, so it does not depend on the jump raising a page
        // event.
        panel->ChangePage(panel->CurrentPageIndex);
    }
    if (ShopPreview* preview = shopPreview.get()) preview->Show(panel->GetUsedItem());
    if (engine::GameObject* back = background.get()) back->SetActive(false);
}

// Puts back the background that OnShow switched off, then closes the same way as a hide asked for
// through the shop.
void ShopVisual::Hide() {
    if (engine::GameObject* back = background.get()) back->SetActive(true);
    OnHide();
}

void ShopVisual::OnHide() {
    if (ShopPreview* preview = shopPreview.get()) preview->Hide();
    const CategoryVisual* panel = CurrentCategory();
    Shop::NotifyCategoryChanged(nullptr, panel ? panel->CurrentPageIndex : 0);
    SetVisible(false);
    shown_ = false;
    if (MenuManager* menu = MenuManager::instance.get()) menu->SetMenu(Menu::Start, 0.0f, 0.0f);
}

void ShopVisual::OnCategoryChanged(const CategoryPtr& category, int) {
    // Null means that no category is open, and the swipe view keeps its setting.
    if (!category) return;
    engine::ScrollRect* swipe = scrollRect.get();
    // One page or none gives true; two or more give false.
    if (swipe) swipe->clamped(category->pages.size() < 2);
}

void ShopVisual::OnInteractivityUpdate(bool enable) {
    // Alpha and raycast blocking stay as they are, so a locked screen remains visible and still
    // keeps presses from what lies behind it.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable(enable);
    if (engine::ScrollRect* swipe = scrollRect.get()) swipe->interactable(enable);
}

void ShopVisual::OnSwipe(int page) {
    if (CategoryVisual* panel = CurrentCategory()) panel->ChangePage(page);
}

// currentCategoryIndex is listed too, so the data can choose the category that opens first.
void ShopVisual::Reflect(engine::Visitor& v) {
    v.Field("scrollRect", scrollRect);
    v.Field("shopPayment", shopPayment);
    v.Field("shopPreview", shopPreview);
    v.Field("categoryContainer", categoryContainer);
    v.Field("shopVisualData", shopVisualData);
    v.Field("currentCategoryIndex", currentCategoryIndex);
    v.Field("background", background);
    v.Field("shopCamera", shopCamera);
}

}  // namespace Orvane::Shop::UI
