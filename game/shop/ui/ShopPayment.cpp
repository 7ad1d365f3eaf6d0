// The purchase flow. A payment (or an item reward) unlocks the page's pre-selected item. On a page
// that unlocks at random with more than one locked item left, a draw runs first: for `duration`
// seconds the highlight hops between the locked tiles, the hops slowing down as the curve says,
// and the pre-selected item is unlocked when it ends (at once when the game is paused meanwhile).
// The shop is not interactable during the draw.
#include "game/shop/ui/ShopPayment.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/PageVisual.h"
#include "game/shop/ui/ShopButtons.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ShopPayment)

void ShopPayment::Awake() {
    Shop::pageChanged.Add(this, &ShopPayment::OnPageChanged);
    Shop::paymentSucceeded.Add(this, &ShopPayment::OnPaymentSucceeded);
    Shop::rewardSucceeded.Add(this, &ShopPayment::OnRewardSucceeded);
}

void ShopPayment::OnDestroy() {
    Shop::pageChanged.RemoveAll(this);
    Shop::paymentSucceeded.RemoveAll(this);
    Shop::rewardSucceeded.RemoveAll(this);
    // The coins are already spent: a screen torn down mid-draw (the window closed) still unlocks.
    if (effectTimer.running()) {
        effectTimer.Stop();
        if (drawPage_)
            if (ItemPtr item = Shop::GetPreSelectedItem(drawPage_->identifier))
                Shop::UnlockItem(item, true, true);
        drawPage_.reset();
    }
}

// FindPage searches this list, so until it is set no page visual can be found and draws run
// without highlights.
void ShopPayment::Init(const std::vector<engine::Ref<CategoryVisual>>& panels) {
    categories = panels;
}

PageVisual* ShopPayment::FindPage(const PagePtr& page) const {
    if (!page) return nullptr;
    for (const engine::Ref<CategoryVisual>& ref : categories)
        if (CategoryVisual* panel = ref.get())
            for (const engine::Ref<PageVisual>& pageRef : panel->PageVisualList)
                if (PageVisual* visual = pageRef.get(); visual && visual->Page == page) return visual;
    return nullptr;
}

void ShopPayment::OnPageChanged(const PagePtr& page, const CategoryPtr&) {
    currentPage = FindPage(page);
    // All three parts are hidden first, then those the new page uses are switched on again; with
    // no page they stay hidden.
    if (ButtonReward* reward = rewardButton.get()) reward->gameObject()->SetActive(false);
    if (ButtonPayment* payment = paymentButton.get()) payment->gameObject()->SetActive(false);
    if (MessageViewer* viewer = message.get()) viewer->gameObject()->SetActive(false);
    if (!page) return;
    currentItems = Shop::GetItems(page->identifier);
    // The buttons below take boughtItems, so the count has to be current before they are updated.
    Count();
    if (page->payment.usePayment)
        if (ButtonPayment* payment = paymentButton.get()) payment->UpdateVisual(page, boughtItems);
    if (page->reward.useReward)
        if (ButtonReward* reward = rewardButton.get()) reward->UpdateVisual(page, boughtItems);
    if (page->message.useMessage)
        if (MessageViewer* viewer = message.get()) viewer->ShowPage(page);
}

void ShopPayment::Count() {
    boughtItems = 0;
    unlockedItems = 0;
    for (const ItemPtr& item : currentItems) {
        if (!item || item->Amount() <= 0.0) continue;
        // Parts count here one by one, while unlockedItems counts finished items. Amounts of 1 of
        // 1, 2 of 3 and 0 of 1 give boughtItems 3 and unlockedItems 1.
        boughtItems += static_cast<int>(std::floor(item->Amount()));
        if (item->IsMaxedOut()) ++unlockedItems;
    }
}

void ShopPayment::RefreshButtons() {
    PageVisual* page = currentPage.get();
    if (!page || !page->Page) return;
    if (page->Page->payment.usePayment)
        if (ButtonPayment* payment = paymentButton.get()) payment->UpdateVisual(page->Page, boughtItems);
    if (page->Page->reward.useReward)
        if (ButtonReward* reward = rewardButton.get()) reward->UpdateVisual(page->Page, boughtItems);
}

void ShopPayment::OnPaymentSucceeded(const PagePtr& page) {
    LaunchUnlock(page);
}

void ShopPayment::OnRewardSucceeded(const PagePtr& page) {
    if (!page) return;
    if (page->reward.rewardType == RewardType::Item)
        LaunchUnlock(page);
    else
        RefreshButtons();
}

void ShopPayment::LaunchUnlock(const PagePtr& page) {
    if (!page) return;
    // Finishing here, before the items are counted, means the counts below include the earlier
    // unlock and drawPage_ is free for the new page.
    if (effectTimer.running()) effectTimer.Finish();  // a second purchase ends the running draw first
    if (PageVisual* visual = FindPage(page)) currentPage = visual;
    currentItems = Shop::GetItems(page->identifier);
    Count();
    drawPage_ = page;
    const int items = static_cast<int>(currentItems.size());
    // With one locked item left there is nothing to draw: 9 items with 8 unlocked satisfy 9 == 8 +
    // 1, so the unlock happens at once. Pages that do not unlock at random take the same path.
    if (items == unlockedItems + 1 || !page->unlockRandomly) {
        Unlock();
        return;
    }
    const ShopPurchaseData& data = shopPurchaseData ? *shopPurchaseData : defaults_;
    // The first interval is the curve's value at its start; Tick sets each later one.
    effectTimer.Start(
        data.duration, data.tickRateCurve.Evaluate(0.0f), [this] { Tick(); }, [this] { EndDraw(); });
    Shop::ChangeShopInteractivity(false);
}

void ShopPayment::Tick() {
    const ShopPurchaseData& data = shopPurchaseData ? *shopPurchaseData : defaults_;
    const float duration = effectTimer.duration();
    const float elapsed = effectTimer.elapsed();
    if (elapsed >= duration) return;
    const float progress = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    const float next = data.tickRateCurve.Evaluate(progress);
    // The interval is set again on every tick from the share of time elapsed, so a rising curve
    // spaces the hops further apart.
    effectTimer.interval(next);
    // A hop is made only if its full interval still fits. With a duration of 3 s, at 2.8 s and an
    // interval of 0.3 s the sum is 3.1, so the last highlight stays until the draw ends. The hops
    // are only for show and do not choose the item.
    if (elapsed + next < duration)
        if (PageVisual* page = currentPage.get()) page->HighlightTile(nullptr);
}

void ShopPayment::EndDraw() {
    Unlock();
    // The shop is released only after the unlock is complete and the buttons are refreshed.
    Shop::ChangeShopInteractivity(true);
}

void ShopPayment::Unlock() {
    PagePtr page = drawPage_;
    // Cleared before the shop is called, so a repeated call for the same purchase finds no page
    // and cannot unlock a second item.
    drawPage_.reset();
    if (!page) return;
    if (ItemPtr item = Shop::GetPreSelectedItem(page->identifier)) Shop::UnlockItem(item, true, true);
    // Replaces the highlight left by the draw with that of the selected tile.
    if (PageVisual* visual = currentPage.get()) visual->HighlightCurrentItem();
    currentItems = Shop::GetItems(page->identifier);
    // The unlock changed the amounts, and the new price depends on them, so counting comes before
    // the refresh.
    Count();
    RefreshButtons();
}

void ShopPayment::Update() {
    // Unscaled time keeps the draw running even when the game's time scale is zero.
    effectTimer.Advance(engine::Time::unscaledDeltaTime);
}

void ShopPayment::OnApplicationPause(bool paused) {
    // Ending the draw here completes the purchase before the application goes into the background.
    if (paused && effectTimer.running()) effectTimer.Finish();
}

// Only the references and the purchase data are listed; the panels come from Init and the counts
// are recomputed.
void ShopPayment::Reflect(engine::Visitor& v) {
    v.Field("rewardButton", rewardButton);
    v.Field("paymentButton", paymentButton);
    v.Field("message", message);
    v.Field("shopPurchaseData", shopPurchaseData);
}

}  // namespace Orvane::Shop::UI
