// A page's price: the equation, its rounding and its rise after a purchase.
#include "ShopTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shop/Page.h"

#include <gtest/gtest.h>

#include <string>

using engine::PlayerPrefs;
using Orvane::Shop::Page;
using shoptest::ShopTest;

// Rounding goes downwards. A one-digit value stays as it is, a two-digit one drops to its multiple
// of ten (47 gives 40), and longer ones keep two digits and zero the rest (1234 gives 1200).
// Negative input gives 0, and the largest int goes through without overflowing.
TEST(PageRoundingTest, KeepsTheTwoLeadingDigits) {
    const struct {
        int value, rounded;
    } cases[] = {{-5, 0},
                 {0, 0},
                 {7, 7},
                 {10, 10},
                 {47, 40},
                 {99, 90},
                 {150, 150},
                 {1234, 1200},
                 {1650, 1600},
                 {98765, 98000},
                 {2147483647, 2100000000}};
    for (const auto& c : cases)
        EXPECT_EQ(Page::GetRoundedToTenValue(c.value), c.rounded) << c.value;
}

TEST_F(ShopTest, DefaultEquationAtABalanceOfTen) {
    PlayerPrefs::SetInt("money", 10);
    auto page = shoptest::MakePage(4, false, Page().payment.equation);
    EXPECT_EQ(page->payment.equation, "150*x + 150");
    EXPECT_EQ(page->PaymentPref(), "Page_4_Payment");
    EXPECT_EQ(page->GetValue(page->payment.equation), 1600) << "150 * 10 + 150 = 1650, rounded";
    // Init stores the first price once; a later balance does not move it.
    page->Init();
    // At this balance the equation would give 750150, so an unchanged 1600 shows that the second
    // Init left the stored price alone.
    PlayerPrefs::SetInt("money", 5000);
    page->Init();
    EXPECT_EQ(PlayerPrefs::GetInt("Page_4_Payment"), 1600);
    EXPECT_EQ(page->GetPaymentValue(), 1600);
    // Half the stored price of 1600, although the balance has moved to 5000.
    EXPECT_EQ(page->GetRewardValue(), 800);
}

TEST_F(ShopTest, EquationsThatGiveNoWholeNumberPriceNothing) {
    PlayerPrefs::SetInt("money", 3);
    const struct {
        const char* equation;
        int price;
    } cases[] = {
        {"x / 2", 0},          // 1.5
        {"1 / 0", 0},          // infinite
        {"x * 1e12", 0},       // beyond a price
        {"x * 100 / 3", 100},  // exactly 100
        {"max(250, x)", 250},  // a function with an x in its name
        {"250 - x * 100", 0},  // negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(shoptest::MakePage(1)->GetValue(c.equation), c.price) << c.equation;

    engine::LogCapture log;
    // A malformed equation also prices at 0, but it leaves a log line naming the page and the
    // equation.
    EXPECT_EQ(shoptest::MakePage(1)->GetValue("150 * "), 0);
    EXPECT_TRUE(log.Contains("SHOP: [page 1] price equation \"150 * \"")) << log.Text();
}

// With 20 coins, "150*x + 150" gives 3150, which is held to five times the stored 100. "40" would
// lower the price, so 100 stays. From a stored 0 the ceiling is 0 too, so "7" changes nothing.
TEST_F(ShopTest, RecalculateNeverFallsAndAtMostQuintuples) {
    const struct {
        const char* equation;
        int stored;
        int after;
    } cases[] = {
        {"40", 100, 100}, {"900", 100, 500}, {"300", 100, 300}, {"150*x + 150", 100, 500}, {"7", 0, 0}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("money", 20);
        auto page = shoptest::MakePage(2, false, c.equation);
        // The old price is written straight into the preference, so Recalculate starts from a
        // known value and not from one that the equation made.
        PlayerPrefs::SetInt(page->PaymentPref(), c.stored);
        page->Recalculate();
        EXPECT_EQ(PlayerPrefs::GetInt(page->PaymentPref()), c.after) << c.equation << " from " << c.stored;
    }
}
