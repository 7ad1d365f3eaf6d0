#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shop/Page.h"

#include <string>

namespace engine {
class Button;
class Image;
class LayoutElement;
class Text;
class Visitor;
}  // namespace engine

namespace Orvane::Shop::UI {

class PageVisual;

/// The buy button of a page: the page's price and currency, enabled when the balance covers the
/// price and the page still has an item to unlock.
class ButtonPayment : public engine::GameBehaviour {
    PC_COMPONENT(ButtonPayment)
public:
    engine::Ref<engine::Button> button;
    /// The price label.
    engine::Ref<engine::Text> cost;
    /// The currency icon.
    engine::Ref<engine::Image> icon;
    /// The label of a page with nothing left to buy.
    std::string allUnlockPaymentText = "All items unlocked!";
    /// The page the button buys on; none until UpdateVisual.
    PagePtr currentPage;
    /// Coins, the page's price when last shown.
    double currentPrice = 0.0;

    /// Shows the button for `page` with its price and icon.
    void UpdateVisual(const PagePtr& page, int unlockedItems);
    /// Enabled when the balance is at least the price and a pre-selected item remains.
    void UpdateInteractivity();
    /// Sends the purchase to analytics and asks the shop to pay.
    void Pay();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

/// The rewarded-video button of a page: an item ("FREE!") or half the page's price in coins.
class ButtonReward : public engine::GameBehaviour {
    PC_COMPONENT(ButtonReward)
public:
    /// The reward label.
    engine::Ref<engine::Text> cost;
    /// The reward's icon (hidden for item rewards).
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> button;
    PagePtr currentPage;
    /// The reward given, coins for a coin reward.
    double currentReward = 0.0;

    /// Shows the button for `page`.
    void UpdateVisual(const PagePtr& page, int unlockedItems);
    /// "FREE!" for an item reward, else the reward in short form.
    void UpdateText();
    /// Enabled while a rewarded video is available (and, for an item reward, an item remains).
    void UpdateInteractivity();
    /// Plays the rewarded video; its end reaches OnRVCompleted.
    void ShowRewardedVideo();
    /// After the video: gives the reward when it was watched to the end; refreshes the button.
    void OnRVCompleted(bool completed);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Visitor& v);
};

/// The page's message beside the buttons, narrowed by the buttons shown.
class MessageViewer : public engine::GameBehaviour {
    PC_COMPONENT(MessageViewer)
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::LayoutElement> layoutElement;
    /// Preferred width on start (canvas units); -1 until then.
    float initialWidth = -1.0f;
    /// Width each shown button takes from the message.
    float buttonWidth = 350.0f;

    /// Shows the page's message.
    void ShowPage(const PagePtr& page);

    void Start() override;
    void Reflect(engine::Visitor& v);
};

}  // namespace Orvane::Shop::UI
