#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Category.h"
#include "game/shop/Item.h"
#include "game/shop/Page.h"
#include "game/shop/ui/ShopUIData.h"
#include "game/shop/ui/TickTimer.h"

#include <vector>

namespace engine {
class Visitor;
}

namespace Orvane::Shop::UI {

class ButtonPayment;
class ButtonReward;
class CategoryVisual;
class MessageViewer;
class PageVisual;

/// The purchase flow of the page shown: which buttons and message it has, and the unlock after a
/// payment or an item reward, with a draw (the highlight hopping over the locked tiles) on pages
/// that unlock at random.
class ShopPayment : public engine::GameBehaviour {
    PC_COMPONENT(ShopPayment)
public:
    engine::Ref<ButtonReward> rewardButton;
    engine::Ref<ButtonPayment> paymentButton;
    engine::Ref<MessageViewer> message;
    engine::Asset<ShopPurchaseData> shopPurchaseData;
    /// The category panels, handed over by the shop screen.
    std::vector<engine::Ref<CategoryVisual>> categories;
    std::vector<ItemPtr> currentItems;
    /// The unlock draw.
    TickTimer effectTimer;
    /// The page shown; none before the first page change.
    engine::Ref<PageVisual> currentPage;
    int unlockedItems = 0;
    int boughtItems = 0;

    /// Takes the panels the pages are found in.
    void Init(const std::vector<engine::Ref<CategoryVisual>>& panels);
    /// Whether the unlock draw is running.
    bool IsDrawing() const { return effectTimer.running(); }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);

private:
    void OnPageChanged(const PagePtr& page, const CategoryPtr& category);
    void OnPaymentSucceeded(const PagePtr& page);
    void OnRewardSucceeded(const PagePtr& page);
    PageVisual* FindPage(const PagePtr& page) const;
    void Count();
    void RefreshButtons();
    void LaunchUnlock(const PagePtr& page);
    void Tick();
    void EndDraw();
    void Unlock();

    ShopPurchaseData defaults_;
    PagePtr drawPage_;
};

}  // namespace Orvane::Shop::UI
