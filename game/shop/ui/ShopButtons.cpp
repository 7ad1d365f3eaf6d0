/*
 * Fills the bar of a shop page with a buy button, a rewarded-video button and a message. For both
 * buttons UpdateVisual stores the page and its value, and later clicks act on those stored values,
 * so it has to run again whenever the page or price changes. A click sends an analytics event and
 * hands over to the shop; the reward button first waits for the video to report back. The message
 * computes its width from the page's payment and reward flags, leaving room for the buttons in
 * use.
 */
#include "game/shop/ui/ShopButtons.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/ShortNumber.h"
#include "services/sdk/PublisherSdk.h"

#include <cstdint>
#include <string>

namespace Orvane::Shop::UI {

PC_REGISTER_COMPONENT(ButtonPayment)
PC_REGISTER_COMPONENT(ButtonReward)
PC_REGISTER_COMPONENT(MessageViewer)
PC_REGISTER_METHOD(ButtonPayment, "Pay", &ButtonPayment::Pay)
PC_REGISTER_METHOD(ButtonReward, "ShowRewardedVideo", &ButtonReward::ShowRewardedVideo)
PC_REGISTER_METHOD(ButtonReward, "OnRVCompleted", &ButtonReward::OnRVCompleted)

namespace {

/// Placement of the shop's rewarded video.
constexpr const char* kRewardPlacement = "ShopReward";

void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- ButtonPayment ------------------------------------------------------------------------

void ButtonPayment::Awake() {
    if (engine::Button* b = button.get()) b->onClickEvent.Add(this, &ButtonPayment::Pay);
}

void ButtonPayment::OnDestroy() {
    if (engine::Button* b = button.get()) b->onClickEvent.RemoveAll(this);
}

void ButtonPayment::UpdateVisual(const PagePtr& page, int unlockedItems) {
    currentPage = page;
    gameObject()->SetActive(true);
    if (!page) return;
    // The price is kept so that the label, the affordability test and the payment itself all use
    // the same number.
    currentPrice = page->GetPaymentValue(unlockedItems);
    if (engine::Text* label = cost.get()) label->text(ShortNumber(currentPrice));
    if (engine::Image* i = icon.get()) i->sprite(page->payment.paymentIcon);
    // Runs last because it may replace the price label and hide the icon when there is nothing
    // left to unlock.
    UpdateInteractivity();
}

void ButtonPayment::UpdateInteractivity() {
    engine::Button* b = button.get();
    if (!currentPage) return;
    // A balance equal to the price is enough: 500 coins buy an item priced at 500.
    const bool affordable = Shop::GetCurrencyAmount(currentPage->payment.paymentType) >= currentPrice;
    if (!Shop::IsInit() || !Shop::GetPreSelectedItem(currentPage->identifier)) {
        if (b) b->interactable(false);
        if (engine::Text* label = cost.get()) label->text(allUnlockPaymentText);
        Show(icon.get(), false);
        return;
    }
    // Undoes the hiding above. The price text is not restored here; UpdateVisual writes it before
    // calling this method.
    Show(icon.get(), true);
    if (b) b->interactable(affordable);
}

void ButtonPayment::Pay() {
    if (!currentPage) return;
    // Pay is also registered by name and can be called without a click, so the disabled state is
    // checked here too. With no button assigned, the payment goes ahead.
    if (engine::Button* b = button.get(); b && !b->interactable()) return;
    sdk::PublisherSdk& publisher = sdk::PublisherSdk::Instance();
    publisher.CustomEvent("shop_payment", {{"level_number", publisher.currentLevel()},
                                           {"game_count", std::to_string(publisher.gameCount())},
                                           {"payment_cost", static_cast<int64_t>(currentPrice)},
                                           {"page", currentPage->name}});
    Shop::Pay(currentPage, currentPrice);
}

void ButtonPayment::Reflect(engine::Visitor& v) {
    v.Field("button", button);
    v.Field("cost", cost);
    v.Field("icon", icon);
    v.Field("allUnlockPaymentText", allUnlockPaymentText);
}

// ---- ButtonReward -------------------------------------------------------------------------

void ButtonReward::Awake() {
    if (engine::Button* b = button.get()) b->onClickEvent.Add(this, &ButtonReward::ShowRewardedVideo);
    // A video can finish loading while the page is already on screen, so the button is checked
    // again without waiting for a new UpdateVisual.
    sdk::PublisherSdk::Instance().onRewardedVideoLoaded.Add(this, [this](bool) { UpdateInteractivity(); });
}

void ButtonReward::OnDestroy() {
    if (engine::Button* b = button.get()) b->onClickEvent.RemoveAll(this);
    // The SDK instance is shared and not owned by this button, so the handler that captures this
    // object must be removed before the object goes away.
    sdk::PublisherSdk::Instance().onRewardedVideoLoaded.RemoveAll(this);
}

void ButtonReward::UpdateVisual(const PagePtr& page, int) {
    currentPage = page;
    gameObject()->SetActive(true);
    if (!page) return;
    currentReward = page->GetRewardValue();
    const bool item = page->reward.rewardType == RewardType::Item;
    if (engine::Image* i = icon.get()) {
        i->sprite(page->reward.rewardIcon);
        // An item reward is announced by the "FREE!" label alone, so the icon is active only for
        // other rewards.
        i->gameObject()->SetActive(!item);
    }
    UpdateText();
    UpdateInteractivity();
}

void ButtonReward::UpdateText() {
    engine::Text* label = cost.get();
    if (!label || !currentPage) return;
    label->text(currentPage->reward.rewardType == RewardType::Item ? std::string("FREE!")
                                                                   : ShortNumber(currentReward));
}

void ButtonReward::UpdateInteractivity() {
    engine::Button* b = button.get();
    if (!b) return;
    // A loaded video is enough for a coin reward. An item reward also needs an initialised shop
    // and a pre-selected item on the page, and these are not queried when no video is available.
    bool on = sdk::PublisherSdk::Instance().IsRewardedVideoAvailable();
    if (currentPage && currentPage->reward.rewardType == RewardType::Item)
        on = on && Shop::IsInit() && Shop::GetPreSelectedItem(currentPage->identifier) != nullptr;
    b->interactable(on);
}

void ButtonReward::ShowRewardedVideo() {
    if (!currentPage) return;
    if (engine::Button* b = button.get(); b && !b->interactable()) return;
    // The button may be destroyed while the video plays, so the callback holds a Ref and does
    // nothing if the object is gone by then.
    engine::Ref<ButtonReward> self(this);
    sdk::PublisherSdk::Instance().ShowRewardedVideo(kRewardPlacement, [self](bool watched) {
        if (ButtonReward* reward = self.get()) reward->OnRVCompleted(watched);
    });
}

void ButtonReward::OnRVCompleted(bool completed) {
    if (completed && currentPage) {
        sdk::PublisherSdk& publisher = sdk::PublisherSdk::Instance();
        const RewardType type = currentPage->reward.rewardType;
        // The null RewardType pointer carries only a type, which picks the enum's name table; the
        // event then holds the reward type as a name instead of a number.
        publisher.CustomEvent(
            "shop_give_reward",
            {{"level_number", publisher.currentLevel()},
             {"game_count", std::to_string(publisher.gameCount())},
             {"rv_shown", true},
             {"reward_type",
              std::string(
                  PcEnumNames(static_cast<const RewardType*>(nullptr)).NameOf(static_cast<int>(type)))},
             {"reward_quantity", currentReward}});
        Shop::Reward(currentPage, currentReward);
        Shop::LaunchRewardAnimation(transform(), currentReward, type);
    }
    // Runs for an abandoned video as well, since availability may have changed after the showing.
    UpdateInteractivity();
}

void ButtonReward::Reflect(engine::Visitor& v) {
    v.Field("cost", cost);
    v.Field("icon", icon);
    v.Field("button", button);
}

// ---- MessageViewer ------------------------------------------------------------------------

void MessageViewer::Start() {
    if (engine::LayoutElement* layout = layoutElement.get()) initialWidth = layout->preferredWidth();
}

void MessageViewer::ShowPage(const PagePtr& page) {
    gameObject()->SetActive(true);
    if (!page) return;
    // The width stays untouched until Start has measured it, as -1 marks it unknown. Each call
    // starts again from the measured width, so reductions do not add up: 1000 with both buttons
    // gives 1000 - 350 - 350 = 300 every time.
    if (engine::LayoutElement* layout = layoutElement.get(); layout && initialWidth >= 0.0f) {
        float width = initialWidth;
        if (page->payment.usePayment) width -= buttonWidth;
        if (page->reward.useReward) width -= buttonWidth;
        layout->preferredWidth(width);
    }
    if (engine::Text* label = text.get()) label->text(page->message.text);
}

void MessageViewer::Reflect(engine::Visitor& v) {
    v.Field("text", text);
    v.Field("layoutElement", layoutElement);
    v.Field("initialWidth", initialWidth);
    v.Field("buttonWidth", buttonWidth);
}

}  // namespace Orvane::Shop::UI
