/*
 * Runs the shop screen frame by frame and checks what it displays, what it charges and which items
 * end up unlocked. Every test but the first goes through the fixture's Open(), then acts on a
 * button, tile or swipe view and reads the outcome from the shop, the visuals and the fixture's
 * `balance` and `rewards`. A payment unlocks the pre-selected item either inside Pay() or at the
 * end of a draw, and the draw tests end that draw by ticking, by a pause or by destroying the
 * screen. One tick stands for 0.05 s, which sets the tick counts used here.
 */
#include "ShopUiTestSupport.h"

#include "engine/core/Engine.h"
#include "game/shop/ui/CategoryButton.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace shopuitest;

namespace {

/// Items of `page` in tile order.
std::vector<Shop::ItemPtr> TileItems(const UI::PageVisual* page) {
    std::vector<Shop::ItemPtr> out;
    for (const auto& tile : page->items)
        out.push_back(tile->Item);
    return out;
}

// An item counts as unlocked when IsMaxedOut() says so, the same question the checks on single
// items ask, so both kinds of check agree.
int UnlockedCount(const std::vector<Shop::ItemPtr>& items) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Shop::ItemPtr& i) { return i->IsMaxedOut(); }));
}

}  // namespace

// The screen exists but Initialize() has not run, so Show() must leave it unbuilt and the
// background on. That early call must not spoil a later one: after MakeShop() the same
// Show(nullptr) builds the one category and its two tiles.
TEST_F(ShopScreenTest, ShowingBeforeTheShopIsInitialisedDoesNothing) {
    MakeScreen();
    Shop::Shop::Show(nullptr);
    Tick(1);
    EXPECT_FALSE(visual->isInit);
    EXPECT_FALSE(visual->IsVisible());
    EXPECT_TRUE(visual->categories.empty());
    EXPECT_TRUE(background->activeSelf());

    // Once the shop is there the same call builds and opens the screen.
    MakeShop({{PageSetup{{true, false}}}});
    Shop::Shop::Show(nullptr);
    Tick(1);
    EXPECT_TRUE(visual->isInit);
    EXPECT_TRUE(visual->IsVisible());
    ASSERT_EQ(visual->categories.size(), 1u);
    EXPECT_FALSE(background->activeSelf());
    ASSERT_NE(CurrentPage(), nullptr);
    EXPECT_EQ(CurrentPage()->items.size(), 2u);
    EXPECT_EQ(title->title->text(), "Page 0");
}

TEST_F(ShopScreenTest, ClosingHidesTheScreenAndReturnsToTheStartMenu) {
    Open({{PageSetup{{true, false, false}}}});
    // SHOP has to be the current menu first, otherwise finding START after Hide() would not prove
    // that closing changed it.
    menu->SetMenu(Menu::Shop, 0.0f, 0.0f);
    ASSERT_EQ(menu->currentMenuType(), MenuType::SHOP);
    std::vector<bool> shown;
    // Added after Open(), so the list holds only what Hide() raises: one change to a null
    // category, recorded as false.
    Shop::Shop::categoryChanged.Add(this,
                                    [&](const Shop::CategoryPtr& c, int) { shown.push_back(c != nullptr); });
    visual->Hide();
    EXPECT_FALSE(visual->IsVisible());
    EXPECT_FALSE(group->interactable());
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FALSE(preview->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false}));
    EXPECT_EQ(menu->currentMenuType(), MenuType::START);
}

TEST_F(ShopScreenTest, ThePaymentButtonIsEnabledFromABalanceEqualToThePrice) {
    struct Case {
        double balance;
        bool enabled;
    };
    // 299 is refused and 300 accepted, so the comparison is "at least the price". The fixture's
    // currency handler reads `balance` at the moment it is asked, so setting it and calling
    // UpdateInteractivity() is enough for each round.
    for (const Case& c : {Case{0, false}, Case{299, false}, Case{300, true}, Case{301, true}}) {
        SCOPED_TRACE(c.balance);
        balance = c.balance;
        // `visual` stays null until MakeScreen() has run, so only the first round, with a balance
        // of 0, opens the screen.
        if (!visual) Open({{PageSetup{{true, false, false}}}});
        pay->UpdateInteractivity();
        EXPECT_EQ(pay->currentPrice, 300.0);
        EXPECT_EQ(pay->cost->text(), "300");
        EXPECT_EQ(pay->button->interactable(), c.enabled);
    }
    // The shop's own question answers "no" at exactly the price: the button still pays.
    balance = 300;
    EXPECT_FALSE(Shop::Shop::CanBuySkin());
    // Takes 300 from 300 and leaves 0: the fixture's askToPay handler refuses only a balance below
    // the cost.
    pay->Pay();
    EXPECT_EQ(balance, 0.0);
}

TEST_F(ShopScreenTest, APageWithNothingLeftShowsAllUnlockedOnADisabledButton) {
    // Far more than the price of 300, so a disabled button here can only come from the lack of
    // locked items.
    balance = 1e6;
    Open({{PageSetup{{true, true, true}}}});
    EXPECT_TRUE(pay->gameObject()->activeSelf());
    EXPECT_FALSE(pay->button->interactable());
    EXPECT_EQ(pay->cost->text(), "All items unlocked!");
    pay->Pay();  // a disabled button takes nothing
    EXPECT_EQ(balance, 1e6);
}

TEST_F(ShopScreenTest, DotsAndSwipeFollowTheNumberOfPages) {
    // Page ids run on across categories: the first one holds page 0, the second pages 1, 2 and 3.
    Open({{PageSetup{{true}}}, {PageSetup{{true, false}}, PageSetup{{false}}, PageSetup{{false}}}});
    // The first category has one page: no dots, and the swipe view does not stretch.
    EXPECT_FALSE(dots->container->activeSelf());
    EXPECT_TRUE(swipe->clamped());

    Shop::Shop::Show(Shop::Shop::GetCategory(1));
    Tick(1);
    EXPECT_TRUE(dots->container->activeSelf());
    EXPECT_FALSE(swipe->clamped());
    EXPECT_EQ(dots->shownDots(), 3);
    EXPECT_EQ(dots->icons[0]->sprite(), dots->circleSprite);
    EXPECT_EQ(dots->icons[1]->sprite(), dots->outlineSprite);
    EXPECT_EQ(dots->dots[2]->name(), "dot 2");
    EXPECT_FALSE(dots->icons[2]->raycastTarget());

    // A swipe to the second page marks its dot, titles it and shows its price.
    swipe->GoToPage(1, false);
    Tick(1);
    EXPECT_EQ(dots->icons[1]->sprite(), dots->circleSprite);
    EXPECT_EQ(dots->icons[0]->sprite(), dots->outlineSprite);
    EXPECT_EQ(title->title->text(), "Page 2");
    // The index counts inside the category and the identifier across the whole shop, so this page
    // has index 1 but identifier 2.
    EXPECT_EQ(visual->CurrentCategory()->CurrentPageIndex, 1);
    ASSERT_NE(payment->currentPage.get(), nullptr);
    EXPECT_EQ(payment->currentPage->Page->identifier, 2);
    // The panel of the other category is inactive while this one shows.
    EXPECT_FALSE(visual->categories[0]->gameObject()->activeSelf());
    EXPECT_TRUE(visual->categories[1]->gameObject()->activeSelf());
}

// One row of the payment test: the page to open and whether paying on it starts a draw. The name
// becomes the suffix of the generated test, so it has to be unique and made of characters that
// GoogleTest accepts in a test name.
struct DrawCase {
    const char* name;
    PageSetup page;
    bool draws;
};

class ShopPayDrawTest : public ShopScreenTest, public ::testing::WithParamInterface<DrawCase> {};

// Both outcomes share the checks after the `if`: with a draw, ticks bring the screen to its end
// first; without one, the same state must hold straight after Pay().
TEST_P(ShopPayDrawTest, PayingUnlocksThePreSelectedItemAtOnceOrAfterTheDraw) {
    const DrawCase& c = GetParam();
    balance = 1000;
    std::vector<bool> interactivity;
    Open({{c.page}});
    // Added after Open(), so requests made while the screen opens are not recorded.
    Shop::Shop::askForInteractivityUpdate.Add(this, [&](bool on) { interactivity.push_back(on); });
    // Held from before the payment, so that the later checks follow the same item whatever the
    // shop pre-selects next.
    const Shop::ItemPtr chosen = Shop::Shop::GetPreSelectedItem(0);
    ASSERT_NE(chosen, nullptr);
    ASSERT_FALSE(chosen->IsMaxedOut());
    const int before = UnlockedCount(TileItems(CurrentPage()));
    pay->Pay();
    // The price is left at the default of 300 in all rows, and it is taken when the draw starts,
    // not when it ends.
    EXPECT_EQ(balance, 700.0);
    EXPECT_EQ(payment->IsDrawing(), c.draws);
    if (c.draws) {
        EXPECT_FALSE(chosen->IsMaxedOut());
        EXPECT_FALSE(group->interactable());
        EXPECT_FALSE(swipe->interactable());
        Tick(20);  // 1 s of the 2 s draw
        EXPECT_FALSE(chosen->IsMaxedOut());
        // Together with the 20 ticks above this makes 45 × 0.05 = 2.25 s, past the 2 s duration.
        Tick(25);
    }
    EXPECT_FALSE(payment->IsDrawing());
    EXPECT_TRUE(chosen->IsMaxedOut());
    EXPECT_TRUE(chosen->IsUsed());  // an unlocked item is selected
    // Exactly one item is added: 1 becomes 2 on the pages with three locked items, and 3 becomes 4
    // on the page with one.
    EXPECT_EQ(UnlockedCount(TileItems(CurrentPage())), before + 1);
    // A draw switches the controls off and then on again. An immediate unlock must raise no
    // request at all.
    EXPECT_EQ(interactivity, c.draws ? (std::vector<bool>{false, true}) : std::vector<bool>{});
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(swipe->interactable());
    EXPECT_EQ(preview->item, chosen);
}

// A draw needs both a random page and more than one locked item. The second row is random but
// leaves a single candidate; the third has three candidates but unlocks in order.
INSTANTIATE_TEST_SUITE_P(
    Pages, ShopPayDrawTest,
    ::testing::Values(DrawCase{"RandomThreeLocked", PageSetup{{true, false, false, false}, true}, true},
                      DrawCase{"RandomOneLocked", PageSetup{{true, true, true, false}, true}, false},
                      DrawCase{"OrderedThreeLocked", PageSetup{{true, false, false, false}, false}, false}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(ShopScreenTest, TheDrawHopsOverLockedTilesOnly) {
    balance = 1000;
    Open({{PageSetup{{true, false, false, false}, true}}});
    UI::PageVisual* page = CurrentPage();
    pay->Pay();
    ASSERT_TRUE(payment->IsDrawing());
    int highlightedFrames = 0;
    // At most 30 × 0.05 = 1.5 s of the 2 s draw, so the loop looks at frames before the result is
    // unlocked.
    for (int frame = 0; frame < 30 && payment->IsDrawing(); ++frame) {
        Tick(1);
        for (const auto& tile : page->items) {
            // A scale above 1 marks a tile that is lit by the draw or whose item is in use. The
            // second reason is why the check below lets a bought tile pass when it is selected.
            if (tile->transform()->localScale().x <= 1.0f) continue;
            ++highlightedFrames;
            EXPECT_FALSE(tile->Item->IsMaxedOut() && !tile->IsSelected()) << "a bought tile lit up";
        }
    }
    EXPECT_GT(highlightedFrames, 0);
}

TEST_F(ShopScreenTest, PausingDuringTheDrawUnlocksAtOnce) {
    balance = 1000;
    Open({{PageSetup{{true, false, false}, true}}});
    const Shop::ItemPtr chosen = Shop::Shop::GetPreSelectedItem(0);
    pay->Pay();
    ASSERT_TRUE(payment->IsDrawing());
    // Goes through the engine, so it also covers the delivery of the pause to the payment
    // component. No tick follows: the unlock has to happen inside the call.
    engine.SendApplicationPause(true);
    EXPECT_FALSE(payment->IsDrawing());
    EXPECT_TRUE(chosen->IsMaxedOut());
    EXPECT_TRUE(group->interactable());
}

TEST_F(ShopScreenTest, TilesShowWhatIsOwned) {
    Open({{PageSetup{{true, false}}}});
    UI::PageVisual* page = CurrentPage();
    UI::ItemVisual* owned = page->items[0].get();
    UI::ItemVisual* locked = page->items[1].get();
    auto sprite = std::make_shared<engine::Sprite>();
    // The icon is set on the config after the tile was built, so the tile shows it only once
    // UpdateTileUI() has run.
    locked->Item->config->icon = engine::Asset<engine::Sprite>("skin", sprite);
    struct Case {
        bool shadowIcon;
        bool showsIcon;
        engine::Color color;
    };
    // Without the shadow option a locked tile keeps the item's icon back and stays white. With it
    // the icon appears in opaque black, as a silhouette. In both cases the toggle stays off
    // limits.
    for (const Case& c :
         {Case{false, false, engine::Color::white}, Case{true, true, engine::Color(0, 0, 0, 1)}}) {
        locked->shouldDisplayShadowIcon = c.shadowIcon;
        locked->UpdateTileUI();
        EXPECT_EQ(locked->icon->sprite().get() == sprite.get(), c.showsIcon);
        EXPECT_EQ(locked->icon->color(), c.color);
        EXPECT_FALSE(locked->toggle->interactable());
    }
    EXPECT_TRUE(owned->toggle->interactable());
    EXPECT_TRUE(owned->toggle->isOn());  // the only unlocked item is in use
    EXPECT_EQ(owned->transform()->localScale().x, UI::ItemVisual::kHighlightScale);

    // A multi-part item shows how much of it is collected.
    locked->Item->config->maxValue = 3.0;
    locked->Item->Amount(2.0);
    locked->UpdateTileUI();
    EXPECT_TRUE(locked->quantity->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(locked->quantity->text(), "2/3");
    locked->Item->Amount(3.0);
    locked->UpdateTileUI();
    EXPECT_FALSE(locked->quantity->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(ShopScreenTest, SelectingATilePutsItsItemInUseAndPreviewsIt) {
    Open({{PageSetup{{true, true, false}}}});
    UI::PageVisual* page = CurrentPage();
    // One of the two owned items is in use; the other one is selected.
    UI::ItemVisual* first = page->items[0]->Item->IsUsed() ? page->items[0].get() : page->items[1].get();
    UI::ItemVisual* second = first == page->items[0].get() ? page->items[1].get() : page->items[0].get();
    ASSERT_TRUE(first->Item->IsUsed());
    ASSERT_FALSE(second->Item->IsUsed());
    EXPECT_EQ(preview->item, first->Item);
    // Switching the toggle on is the only action. The shop's selection, the preview and both
    // scales must follow from it without a tick.
    second->toggle->isOn(true);
    EXPECT_TRUE(second->Item->IsUsed());
    EXPECT_FALSE(first->Item->IsUsed());
    EXPECT_EQ(Shop::Shop::GetSelectedItem(0), second->Item);
    EXPECT_EQ(preview->item, second->Item);
    EXPECT_EQ(second->transform()->localScale().x, UI::ItemVisual::kHighlightScale);
    EXPECT_EQ(first->transform()->localScale().x, 1.0f);
    // A locked tile cannot be selected by a click.
    engine::PointerEventData click;
    page->items[2]->toggle->OnPointerClick(click);
    EXPECT_FALSE(page->items[2]->Item->IsUsed());
}

TEST_F(ShopScreenTest, PaymentAndRewardReportToAnalytics) {
    balance = 500;
    // One owned and two locked items: the payment unlocks one and the reward the other, which
    // leaves the page complete.
    Open({{PageSetup{{true, false, false}, true, 300, Shop::RewardType::Item}}});
    // The reward button depends on an ad being available, so availability is set before
    // UpdateVisual() reads it.
    Sdk().SetRewardedAvailable(true);
    reward->UpdateVisual(reward->currentPage, 0);
    EXPECT_EQ(reward->cost->text(), "FREE!");
    EXPECT_FALSE(reward->icon->gameObject()->activeSelf());
    EXPECT_TRUE(reward->button->interactable());
    // 150 is half of the page's price of 300.
    EXPECT_EQ(reward->currentReward, 150.0);

    pay->Pay();
    const sdk::AnalyticsEvent* paid = nullptr;
    // The loop runs to the end, so the last event of that name is kept.
    for (const sdk::AnalyticsEvent& e : Sdk().analyticsEvents())
        if (e.name == "shop_payment") paid = &e;
    ASSERT_NE(paid, nullptr);
    // std::get throws if the variant holds another type, so these lines check the type of a value
    // as well as the value. The cost is sent as an integer, the reward quantity further down as a
    // double.
    EXPECT_EQ(std::get<int64_t>(*paid->Find("payment_cost")), 300);
    EXPECT_EQ(std::get<std::string>(*paid->Find("page")), "Page 0");
    ASSERT_NE(paid->Find("game_count"), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::string>(*paid->Find("game_count")));
    ASSERT_NE(paid->Find("level_number"), nullptr);
    payment->OnApplicationPause(true);  // ends the draw

    // An ad that was not completed must reach neither the shop nor the fixture's list; only the
    // completed one gives 150.
    reward->OnRVCompleted(false);
    EXPECT_TRUE(rewards.empty());
    reward->OnRVCompleted(true);
    EXPECT_EQ(rewards, (std::vector<double>{150.0}));
    const sdk::AnalyticsEvent* given = nullptr;
    for (const sdk::AnalyticsEvent& e : Sdk().analyticsEvents())
        if (e.name == "shop_give_reward") given = &e;
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(std::get<std::string>(*given->Find("reward_type")), "Item");
    EXPECT_EQ(std::get<double>(*given->Find("reward_quantity")), 150.0);
    // The item reward unlocked the last locked item (one was left): nothing remains to give.
    payment->OnApplicationPause(true);
    // One owned at the start, one paid for and one rewarded make 3.
    EXPECT_EQ(UnlockedCount(Shop::Shop::GetItems(0)), 3);
    EXPECT_FALSE(reward->button->interactable());
    EXPECT_EQ(pay->cost->text(), "All items unlocked!");
}

TEST_F(ShopScreenTest, CategoryButtonsOpenTheirCategory) {
    Open({{PageSetup{{true}}}, {PageSetup{{true, false}}}});
    // The tabs are an object of their own outside the screen, so they can learn of a category
    // change only through the shop.
    auto* tabs = Child(nullptr, "Tabs")->AddComponent<UI::ShopCategoryButtons>();
    tabs->categoryButtonPrefab = Seed("prefabs/test/shop_tab.json", R"({ "name": "Tab", "components": [
        { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" },
        { "type": "CategoryButton", "button": { "ref": "", "component": "Button" },
          "title": { "ref": "Title", "component": "Text" } } ],
      "children": [ { "name": "Title", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] })");
    // Init() makes one button per category panel, and comes before Show() so that the buttons are
    // there when the category is announced.
    tabs->Init(visual->categories);
    ASSERT_EQ(tabs->categoryButtons.size(), 2u);
    EXPECT_EQ(tabs->categoryButtons[1]->title->text(), "Category 1");
    Shop::Shop::Show(nullptr);
    // The button of the open category is disabled and the others stay enabled. After the switch
    // below the two states swap.
    EXPECT_FALSE(tabs->categoryButtons[0]->button->interactable());
    EXPECT_TRUE(tabs->categoryButtons[1]->button->interactable());
    // Raises the click event itself, so no pointer position or hit test is involved.
    tabs->categoryButtons[1]->button->onClickEvent.Invoke();
    EXPECT_EQ(visual->CurrentCategory()->Category, Shop::Shop::GetCategory(1));
    EXPECT_TRUE(tabs->categoryButtons[0]->button->interactable());
    EXPECT_FALSE(tabs->categoryButtons[1]->button->interactable());
}

TEST_F(ShopScreenTest, TearingTheScreenDownMidDrawStillUnlocks) {
    balance = 1000;
    Open({{PageSetup{{true, false, false}, true}}});
    // The shared pointer keeps the item readable after the screen is gone. The fixture's pointers
    // into the screen must not be used after Destroy().
    const Shop::ItemPtr chosen = Shop::Shop::GetPreSelectedItem(0);
    pay->Pay();
    ASSERT_TRUE(payment->IsDrawing());
    engine::Object::Destroy(visual->gameObject());
    Tick(1);
    // The price was taken when the draw began, so the item has to be unlocked even though no
    // screen is left to show it: 1000 - 300 = 700.
    EXPECT_EQ(balance, 700.0);
    EXPECT_TRUE(chosen->IsMaxedOut());
}
