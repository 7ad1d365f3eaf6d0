// The shop's model: loading items from the saves, building the model, paying, rewarding,
// unlocking, pre-selections and saving.
#include "ShopTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shop/DataReader.h"
#include "game/shop/ItemInfo.h"
#include "game/shop/Shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Orvane::Shop::ConfigLinks;
using Orvane::Shop::DataReader;
using Orvane::Shop::ItemPtr;
using Orvane::Shop::PagePtr;
using Orvane::Shop::PaymentType;
using Orvane::Shop::RewardType;
using Orvane::Shop::Shop;
using shoptest::Config;
using shoptest::MakePage;
using shoptest::ShopTest;
using shoptest::Structure;

namespace {

std::vector<int> Ids(const std::vector<ItemPtr>& items) {
    std::vector<int> ids;
    // A null item becomes -1, so a hole in a list shows up as a mismatch in the comparison and
    // does not crash the test.
    for (const ItemPtr& item : items)
        ids.push_back(item ? item->Id() : -1);
    return ids;
}

}  // namespace

TEST_F(ShopTest, BeforeInitialisationTheModelThrowsAndNothingIsAffordable) {
    EXPECT_FALSE(Shop::IsInit());
    EXPECT_FALSE(Shop::CanBuySkin());
    // -1 cannot be mistaken for a real balance of zero.
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), -1.0);
    // Caught by hand because the message is compared as well; EXPECT_THROW below checks the type
    // alone.
    try {
        Shop::ShopRuntimeData();
        FAIL() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(
            e.what(),
            "The Shop hasn't been initialized yet. Please initialize it before trying to access its data.");
    }
    EXPECT_THROW(Shop::GetItems(0), std::logic_error);
}

// The save knows id 5 as owned and in use, and id 9, which no page links. Id 3 is unlocked by its
// base value of 1, and id 7 starts locked.
TEST_F(ShopTest, LoadsSavedProgressAndGivesNewItemsTheirBaseValue) {
    Save("ITEM_SAVE",
         "{\"itemProgresses\":[{\"configId\":5,\"currentValue\":1,\"isUsed\":true},"
         "{\"configId\":9,\"currentValue\":1,\"isUsed\":false}]}");
    int inits = 0;
    // The handler has to be in place before Initialize, because the event fires during that call.
    Shop::onShopInit.Add(static_cast<void*>(nullptr), [&] { ++inits; });
    Shop::Initialize(Structure({{MakePage(0)}}), ConfigLinks{{0, {Config(3, 1.0), Config(5), Config(7)}}});
    EXPECT_EQ(inits, 1);
    ASSERT_TRUE(Shop::IsInit());
    const auto items = Shop::GetItems(0);
    ASSERT_EQ(Ids(items), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(items[0]->Amount(), 1.0) << "not saved yet: its base value";
    EXPECT_TRUE(items[1]->IsMaxedOut()) << "saved";
    EXPECT_FALSE(items[2]->IsMaxedOut());
    // Id 3 is unlocked as well, so it is the saved isUsed flag that decides for id 5.
    EXPECT_EQ(Shop::GetSelectedItem(0), items[1]);
    // Saving writes the linked items in link order, then keeps the progress of id 9, which is not
    // linked any more (a skin switched off for a while is still owned when it comes back).
    ASSERT_TRUE(Shop::SaveProgression());
    const auto saved = DataReader::ReadJsonListFromFile<Orvane::Shop::ItemProgress>("ITEM_SAVE");
    std::vector<int> savedIds;
    for (const auto& progress : saved)
        savedIds.push_back(progress.configId);
    EXPECT_EQ(savedIds, (std::vector<int>{3, 5, 7, 9}));
    EXPECT_EQ(saved[3].currentValue, 1.0);
}

// Page 0 links id 4 twice and a disabled id 6, page 1 has nothing but a disabled item, and page 2
// is ordinary. The first config of a repeated id wins, and page 1 disappears from its category.
TEST_F(ShopTest, DuplicateIdsGiveOneItemAndDisabledItemsAndEmptyPagesAreDropped) {
    auto first = Config(4);
    first->name = "first";
    auto second = Config(4);
    second->name = "second";
    Shop::Initialize(Structure({{MakePage(0), MakePage(1), MakePage(2)}}),
                     ConfigLinks{{0, {first, Config(6, 1.0, 1.0, false), second, Config(8)}},
                                 {1, {Config(10, 0.0, 1.0, false)}},
                                 {2, {Config(12)}}});
    const auto page0 = Shop::GetItems(0);
    ASSERT_EQ(Ids(page0), (std::vector<int>{4, 8}));
    EXPECT_EQ(page0[0]->Name(), "first");
    EXPECT_TRUE(Shop::GetItems(1).empty());
    const auto& pages = Shop::GetCategory(0)->pages;
    ASSERT_EQ(pages.size(), 2u) << "the page left without items is gone";
    EXPECT_EQ(pages[0]->identifier, 0);
    // A dropped page shifts the positions but not the identifiers: index 1 now holds page 2. Code
    // that looks a page up must not use one for the other.
    EXPECT_EQ(pages[1]->identifier, 2);
    // No query returns the disabled item.
    std::set<int> seen;
    for (const auto& info : Shop::ShopRuntimeData().itemInfos)
        seen.insert(info.item->Id());
    EXPECT_EQ(seen, (std::set<int>{4, 8, 12}));
    // The predicate accepts the disabled item alone, so a null answer means that the draw did not
    // see it.
    EXPECT_EQ(Shop::GetRandomLockedItem([](const ItemPtr& item) { return item->Id() == 6; }), nullptr);
}

// Infos run through the categories in ascending order, but backwards through the links inside a
// category: links 1, 2, 3 come out as 3, 2, 1. This order matters to callers, since it decides
// which unlocked item is put in use when the save names none.
TEST_F(ShopTest, InfosGroupByCategoryInReverseLinkOrderAndEachCategoryGetsOneItemInUse) {
    Shop::Initialize(Structure({{MakePage(0)}, {MakePage(1)}, {MakePage(2)}}),
                     ConfigLinks{{0, {Config(1), Config(2, 1.0), Config(3, 1.0)}},
                                 {1, {Config(4, 1.0), Config(5, 1.0)}},
                                 {2, {Config(6)}}});
    std::vector<std::pair<int, int>> order;
    for (const auto& info : Shop::ShopRuntimeData().itemInfos)
        order.emplace_back(info.categoryIndex, info.item->Id());
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}, {1, 5}, {1, 4}, {2, 6}}));
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 3) << "the first unlocked one in info order";
    EXPECT_EQ(Shop::GetSelectedItem(1)->Id(), 5);
    EXPECT_EQ(Shop::GetSelectedItem(2), nullptr) << "nothing unlocked, nothing in use";
    EXPECT_EQ(Shop::GetCategoryIndex(Shop::GetItems(1)[0]), 1);
    // This item was built outside the model, so it belongs to no category.
    EXPECT_EQ(Shop::GetCategoryIndex(std::make_shared<Orvane::Shop::Item>(Config(99), nullptr)), -1);

    // Two items in use in one category: the first keeps it.
    Shop::GetItems(0)[1]->IsUsed(true);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 3);
    EXPECT_FALSE(Shop::GetItems(0)[1]->IsUsed());
}

// The comparison is strict: at a price of 100, a balance of exactly 100 does not count as
// affordable and 101 does.
TEST_F(ShopTest, CanBuySkinNeedsMoreThanThePrice) {
    double balance = 0.0;
    // The balance is captured by reference, so the loop below can change the answer without adding
    // another handler.
    Shop::askForCurrency.Add(static_cast<void*>(nullptr), [&](PaymentType) { return balance; });
    Shop::Initialize(Structure({{MakePage(0, false, "100")}}), ConfigLinks{{0, {Config(1)}}});
    const struct {
        double balance;
        bool affordable;
    } cases[] = {{0, false}, {99, false}, {100, false}, {101, true}};
    for (const auto& c : cases) {
        balance = c.balance;
        EXPECT_EQ(Shop::CanBuySkin(), c.affordable) << c.balance;
    }
    // The last answer added is the one asked.
    Shop::askForCurrency.Add(static_cast<void*>(nullptr), [](PaymentType) { return 5000.0; });
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), 5000.0);
}

// The price is 100 + x, with x the stored money. It is 100 when the shop is initialised at zero
// coins. With 900 coins the equation would give 1000, so a recalculation that ran by mistake after
// the refusal would show at once.
TEST_F(ShopTest, RefusedPaymentChangesNothingAndAcceptedOneRaisesThePrice) {
    engine::PlayerPrefs::SetInt("money", 0);
    bool accept = false;
    std::vector<std::pair<int, double>> asked;
    // The answer takes no money from the balance, so x is still 900 when the accepted payment
    // recalculates the price.
    Shop::askToPay.Add(static_cast<void*>(nullptr), [&](PaymentType type, double cost) {
        asked.emplace_back(static_cast<int>(type), cost);
        return accept;
    });
    int succeeded = 0;
    Shop::paymentSucceeded.Add(static_cast<void*>(nullptr), [&](const PagePtr&) { ++succeeded; });
    auto page = MakePage(0, false, "100 + x");
    Shop::Initialize(Structure({{page}}), ConfigLinks{{0, {Config(1), Config(2)}}});
    ASSERT_EQ(page->GetPaymentValue(), 100);

    // Raised after Initialize on purpose: the first price is already stored, and more money does
    // not move it until a payment succeeds.
    engine::PlayerPrefs::SetInt("money", 900);
    Shop::Pay(page, 100);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(page->GetPaymentValue(), 100) << "no recalculation";

    accept = true;
    Shop::Pay(page, 100);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(page->GetPaymentValue(), 500) << "1000 clamped to five times the old price";
    // The refused payment and the accepted one were put to the handler with the same type and
    // cost.
    EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{0, 100.0}, {0, 100.0}}));

    // Without an answer nothing is paid.
    Shop::askToPay.Clear();
    // With no handler left the payment counts as refused, so the success count stays at 1.
    Shop::Pay(page, 500);
    EXPECT_EQ(succeeded, 1);
}

// The handler is asked both times with the page's own reward type, but the success event follows
// only the call it agreed to.
TEST_F(ShopTest, RewardAsksForThePagesRewardType) {
    auto page = MakePage(0);
    page->reward.rewardType = RewardType::Item;
    std::vector<RewardType> asked;
    bool give = true;
    Shop::askToReward.Add(static_cast<void*>(nullptr), [&](RewardType type, double) {
        asked.push_back(type);
        return give;
    });
    int rewarded = 0;
    // Counts an event only when it carries this very page object, so a success reported for
    // another page would fail the test.
    Shop::rewardSucceeded.Add(static_cast<void*>(nullptr), [&](const PagePtr& p) { rewarded += p == page; });
    Shop::Initialize(Structure({{page}}), ConfigLinks{{0, {Config(1)}}});
    Shop::Reward(page, 50);
    give = false;
    Shop::Reward(page, 50);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(asked, (std::vector<RewardType>{RewardType::Item, RewardType::Item}));
}

// The page is not random, so its pick is the first item still locked in link order. Id 1 is
// unlocked by its base value, which makes the picks 2, then 3, then none.
TEST_F(ShopTest, UnlockingInOrderWalksThePreSelectionToTheEnd) {
    Shop::Initialize(Structure({{MakePage(0, false)}}),
                     ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3)}}});
    std::vector<std::pair<int, bool>> unlocked;
    Shop::itemUnlocked.Add(static_cast<void*>(nullptr), [&](const ItemPtr& item, bool autoSelect) {
        unlocked.emplace_back(item->Id(), autoSelect);
    });
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 2);
    Shop::UnlockPreSelectedItem(0, true);
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 3);
    Shop::UnlockPreSelectedItem(0, false);
    EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr) << "all unlocked";
    // With no pick left this call does nothing, and the list below shows that it raised no event.
    Shop::UnlockPreSelectedItem(0, true);
    EXPECT_EQ(unlocked, (std::vector<std::pair<int, bool>>{{2, true}, {3, false}}));
    // The two overloads order their results differently: asking by index gives info order, which
    // is the reverse of the links, while asking by page gives link order.
    EXPECT_EQ(Ids(Shop::GetUnlockedItems(0)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Ids(Shop::GetUnlockedItems(Shop::GetCategory(0)->pages[0])), (std::vector<int>{1, 2, 3}));
}

// The draw is random, so the walk is repeated 20 times to give a wrong pick more chances to show.
// Each step must pick from the ids not yet taken, and the pick must be null once the three are
// gone.
TEST_F(ShopTest, RandomPagesDrawTheNextPickAmongTheRemainingLockedItems) {
    for (int round = 0; round < 20; ++round) {
        Shop::Reset();
        // Reset clears the model but not the files. Left in place, they would bring back the
        // unlocked items of the previous round, and there would be nothing to draw.
        std::filesystem::remove(dir / "ITEM_SAVE.json");
        std::filesystem::remove(dir / "PRESELECTED_ITEM_SAVE.json");
        Shop::Initialize(Structure({{MakePage(0, true)}}),
                         ConfigLinks{{0, {Config(1), Config(2), Config(3)}}});
        std::set<int> left = {1, 2, 3};
        while (!left.empty()) {
            // Held by its own pointer, because unlocking moves the pre-selection on and the item
            // is checked again afterwards.
            const ItemPtr pick = Shop::GetPreSelectedItem(0);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(left.count(pick->Id())) << "an item still locked: " << pick->Id();
            left.erase(pick->Id());
            Shop::UnlockPreSelectedItem(0, true);
            EXPECT_TRUE(pick->IsMaxedOut());
        }
        EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr);
    }
}

// The state is taken right after seeding and compared after the first pick, an unlock with its new
// pick, and a direct random query. A single draw from the shared generator in any of these would
// make the states differ.
TEST_F(ShopTest, RandomDrawsLeaveTheGamesSharedGeneratorAlone) {
    // The shared sequence lays out the levels: a purchase must not shift it, while the shop's own
    // draws still vary (all three items turn up first over a few seeds).
    std::set<int> firstPicks;
    for (int seed = 1; seed <= 12; ++seed) {
        Shop::Reset();
        // Without this, the unlock from the previous seed would be loaded again, and its item
        // could not come up as a first pick.
        std::filesystem::remove(dir / "ITEM_SAVE.json");
        std::filesystem::remove(dir / "PRESELECTED_ITEM_SAVE.json");
        engine::Random::InitState(seed);
        const engine::Random::State before = engine::Random::state();
        Shop::Initialize(Structure({{MakePage(0, true)}}),
                         ConfigLinks{{0, {Config(1), Config(2), Config(3)}}});
        ASSERT_NE(Shop::GetPreSelectedItem(0), nullptr);
        firstPicks.insert(Shop::GetPreSelectedItem(0)->Id());
        Shop::UnlockPreSelectedItem(0, true);
        EXPECT_NE(Shop::GetRandomLockedItem([](const ItemPtr&) { return true; }), nullptr);
        EXPECT_EQ(engine::Random::state(), before) << "seed " << seed;
    }
    EXPECT_EQ(firstPicks, (std::set<int>{1, 2, 3}));
}

// The item goes from 0 to a maximum of 3, so it takes three unlocks. After two of them it still
// counts as locked and remains the pick.
TEST_F(ShopTest, PartialUnlocksNeedTheirMaximum) {
    Shop::Initialize(Structure({{MakePage(0, false)}}), ConfigLinks{{0, {Config(1, 0.0, 3.0)}}});
    const ItemPtr item = Shop::GetItems(0)[0];
    Shop::UnlockItem(item, false, true);
    Shop::UnlockItem(item, false, true);
    EXPECT_FALSE(item->IsMaxedOut());
    EXPECT_EQ(Shop::GetPreSelectedItem(0), item) << "still the pick while locked";
    Shop::UnlockItem(item, false, true);
    EXPECT_TRUE(item->IsMaxedOut());
    EXPECT_EQ(Shop::GetPreSelectedItem(0), nullptr);
}

// The test does not call SaveProgression itself: the files must be up to date after each unlock
// and selection change alone.
TEST_F(ShopTest, EveryUnlockAndSelectionIsSavedAndComesBackAfterARestart) {
    const auto links = ConfigLinks{{0, {Config(3, 1.0), Config(5), Config(8)}}};
    const auto structure = Structure({{MakePage(0, false)}});
    Shop::Initialize(structure, links);
    ItemPtr five = Shop::GetItems(0)[1];
    Shop::UnlockItem(five, true, true);
    EXPECT_NE(SavedText("ITEM_SAVE").find("\"configId\": 5,\n    \"currentValue\": 1.0"), std::string::npos)
        << SavedText("ITEM_SAVE");
    // Id 3 was in use as the only item unlocked at the start. Its flag is cleared before id 5 is
    // set, so the category has one item in use in the saved text.
    Shop::UpdateItemSelectionState(Shop::GetItems(0)[0], false);
    Shop::UpdateItemSelectionState(five, true);
    EXPECT_EQ(
        SavedText("ITEM_SAVE"),
        "{\"itemProgresses\":[{\n    \"configId\": 3,\n    \"currentValue\": 1.0,\n    \"isUsed\": "
        "false\n},{\n"
        "    \"configId\": 5,\n    \"currentValue\": 1.0,\n    \"isUsed\": true\n},{\n    \"configId\": 8,\n"
        "    \"currentValue\": 0.0,\n    \"isUsed\": false\n}]}");
    // The pick was id 5, the first locked item. Unlocking it moved the pick to id 8, and that was
    // saved as well.
    EXPECT_EQ(SavedText("PRESELECTED_ITEM_SAVE"),
              "{\"preSelectedItemDataList\":[{\n    \"pageId\": 0,\n    \"itemId\": 8\n}]}");

    // The program starts again.
    Shop::Reset();
    // The links and the structure are the same objects as before, but the progress has to come
    // from the files: from base values alone, id 5 would be locked again.
    Shop::Initialize(structure, links);
    EXPECT_EQ(Shop::GetSelectedItem(0)->Id(), 5);
    EXPECT_EQ(Ids(Shop::GetUnlockedItems()), (std::vector<int>{5, 3}));
    EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), 8);
}

// Id 2 is unlocked by the progress file. Fresh draws on these ordered pages would give 1 and 4, so
// a result of 3 or 5 can only come from the saved picks. One bad entry is drawn again without
// disturbing the other page, whereas a wrong number of entries discards the whole file, including
// its valid id 3.
TEST_F(ShopTest, SavedPreSelectionsAreKeptRedrawnOrIgnored) {
    const auto structure = Structure({{MakePage(0, false), MakePage(1, false)}});
    const auto links = ConfigLinks{{0, {Config(1), Config(2), Config(3)}}, {1, {Config(4), Config(5)}}};
    const struct {
        const char* what;
        std::string file;
        int pick0, pick1;
    } cases[] = {
        {"both kept",
         "{\"preSelectedItemDataList\":[{\"pageId\":0,\"itemId\":3},{\"pageId\":1,\"itemId\":5}]}", 3, 5},
        {"an unknown item is drawn again",
         "{\"preSelectedItemDataList\":[{\"pageId\":0,\"itemId\":77},{\"pageId\":1,\"itemId\":5}]}", 1, 5},
        {"an unlocked item is drawn again",
         "{\"preSelectedItemDataList\":[{\"pageId\":0,\"itemId\":2},{\"pageId\":1,\"itemId\":5}]}", 1, 5},
        {"a count that differs from the pages ignores the file",
         "{\"preSelectedItemDataList\":[{\"pageId\":0,\"itemId\":3}]}", 1, 4},
    };
    for (const auto& c : cases) {
        Shop::Reset();
        // Both files are written afresh for each case, so that nothing saved during the previous
        // one carries over.
        Save("ITEM_SAVE", "{\"itemProgresses\":[{\"configId\":2,\"currentValue\":1,\"isUsed\":true}]}");
        Save("PRESELECTED_ITEM_SAVE", c.file);
        Shop::Initialize(structure, links);
        ASSERT_NE(Shop::GetPreSelectedItem(0), nullptr) << c.what;
        EXPECT_EQ(Shop::GetPreSelectedItem(0)->Id(), c.pick0) << c.what;
        ASSERT_NE(Shop::GetPreSelectedItem(1), nullptr) << c.what;
        EXPECT_EQ(Shop::GetPreSelectedItem(1)->Id(), c.pick1) << c.what;
    }
}

// The item is handed over with a progress object already attached, through ItemLinks and not
// ConfigLinks. Unlocking changes it in memory, but no progress file appears.
TEST_F(ShopTest, ReadyMadeItemsAreNeverSaved) {
    auto item =
        std::make_shared<Orvane::Shop::Item>(Config(1), std::make_shared<Orvane::Shop::ItemProgress>());
    Shop::Initialize(Structure({{MakePage(0, false)}}), Orvane::Shop::ItemLinks{{0, {item}}});
    Shop::UnlockItem(item, true, true);
    EXPECT_TRUE(item->IsMaxedOut());
    EXPECT_FALSE(std::filesystem::exists(dir / "ITEM_SAVE.json"));
}

// Three of the four items are locked, so a request for 10 gives 3 and a request for 0 gives an
// empty list.
TEST_F(ShopTest, DistinctLockedItemsAreDistinctAndLocked) {
    Shop::Initialize(Structure({{MakePage(0)}}),
                     ConfigLinks{{0, {Config(1, 1.0), Config(2), Config(3), Config(4)}}});
    for (int amount : {0, 2, 3, 10}) {
        const auto picks = Shop::GetDistinctLockedItems(0, amount);
        const std::vector<int> list = Ids(picks);
        // A set drops repeats, so equal sizes below mean that no item was picked twice.
        const std::set<int> ids(list.begin(), list.end());
        EXPECT_EQ(picks.size(), static_cast<size_t>(std::min(amount, 3))) << amount;
        EXPECT_EQ(ids.size(), picks.size());
        EXPECT_FALSE(ids.count(1));
    }
}

// Whole numbers are written without decimals (3.0 as 3), and booleans with a capital letter.
TEST(ShopRecordsTest, TextFormsAndCopies) {
    auto config = Config(7, 1.0, 3.0, false);
    config->name = "Ruby";
    config->tags = {Orvane::Shop::Label::Rare, Orvane::Shop::Label::Knife};
    EXPECT_EQ(config->ToString(),
              "id 7, name Ruby, tags [Rare, Knife] baseValue 1, maxValue 3, enable False");
    // The tag is added to the copy, and the original must still have two.
    const auto copy = config->Copy();
    copy->tags.push_back(Orvane::Shop::Label::Common);
    EXPECT_EQ(config->tags.size(), 2u) << "the copy has its own tag list";
    EXPECT_EQ((Orvane::Shop::ItemProgress{7, 0.5, true}).ToString(), "currentValue 0.5, isUsed True");

    // A category copy shares its page objects in a list of its own.
    auto category = std::make_shared<Orvane::Shop::Category>();
    category->pages = {MakePage(0), MakePage(1)};
    const auto categoryCopy = category->Copy();
    // Compares pointers: both categories refer to the same page object, so a change to a page is
    // seen through either one, while removing a page from one list leaves the other at two.
    EXPECT_EQ(categoryCopy->pages[1], category->pages[1]);
    categoryCopy->pages.pop_back();
    EXPECT_EQ(category->pages.size(), 2u);
}
