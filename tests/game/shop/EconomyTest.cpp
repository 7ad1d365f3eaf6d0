// The shop's economy, played out: a player earns a level's coins, opens the shop after every level
// and buys a skin whenever the payment button is enabled (balance at least the price), through the
// real coin answers of the skin shop manager and the shipped page and its equation.
//
// Coins per level are measured, not guessed:
// - the bot (`papercut --headless --mute --bot --levels 0-5`) won the six shipped levels (the three
//   hand-made ones, two procedural ones, the bonus level) each at the tower's x5 box and was paid
//   1375, 1390, 1315, 1300, 1380 and 1005 coins;
// - the scripted first level of the whole-loop game scene test (a loss in the water and a revive
//   on the way) scores 200 and is paid x5: 1000 coins;
// - a player who never cuts a valued box of the tower is paid the bare score: the bot's scores
//   without the x5, 275, 278, 263, 260, 276 and 201.
// Levels after the sixth repeat the pattern (procedural levels and the bonus level rotate).
// Every one of them must get the first skin within about three levels and all nine within about
// forty.
#include "ShopTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shop/Shop.h"
#include "game/shop/skins/SkinItem.h"
#include "game/shop/skins/SkinShopManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using engine::PlayerPrefs;
using Orvane::Shop::ConfigLinks;
using Orvane::Shop::PaymentType;
using Orvane::Shop::RewardType;
using Orvane::Shop::Shop;
using Orvane::Shop::ShopStructureScriptable;
using Orvane::Shop::SkinShopManager;
using shoptest::Config;
using shoptest::ShopTest;

namespace {

constexpr int kSkins = 9;
constexpr int kMaxLevels = 200;

const std::vector<int> kBotCoins = {1375, 1390, 1315, 1300, 1380, 1005};
const std::vector<int> kScriptedCoins = {1000};
const std::vector<int> kNoMultiplierCoins = {275, 278, 263, 260, 276, 201};

struct Outcome {
    /// Levels played when each purchase was made (the first skin is owned from the start).
    std::vector<int> purchaseLevels;
    std::vector<int> prices;
};

// Plays levels paying `coinsPerLevel` (in turn, over and over) into the stored balance and buys whenever the
// payment button would be enabled; the page is the first of the structure, with nine skins.
Outcome Play(const Orvane::Shop::ShopStructure& structure, const std::vector<int>& coinsPerLevel) {
    PlayerPrefs::DeleteAll();
    Shop::Reset();
    for (const char* file : {"ITEM_SAVE.json", "PRESELECTED_ITEM_SAVE.json"})
        std::filesystem::remove(engine::JoinPath(engine::Application::persistentDataPath(), file));
    Shop::askToPay.Clear();
    Shop::askForCurrency.Clear();
    Shop::askToPay.Add(static_cast<void*>(nullptr),
                       [](PaymentType type, double cost) { return SkinShopManager::AskToPay(type, cost); });
    Shop::askForCurrency.Add(static_cast<void*>(nullptr),
                             [](PaymentType type) { return SkinShopManager::AskForCurrency(type); });
    ConfigLinks links{{0, {}}};
    for (int id = 0; id < kSkins; ++id)
        links[0].second.push_back(Config(id, id == 0 ? 1.0 : 0.0));
    const int pageId = structure.categories.front()->pages.front()->identifier;
    links[0].first = pageId;
    Shop::Initialize(structure, links);
    const auto page = structure.categories.front()->pages.front();

    Outcome outcome;
    // The start screen at the first launch asks whether a skin is affordable (its badge).
    Shop::CanBuySkin();
    for (int level = 1; level <= kMaxLevels && Shop::GetPreSelectedItem(pageId); ++level) {
        const int paid = coinsPerLevel[static_cast<size_t>(level - 1) % coinsPerLevel.size()];
        PlayerPrefs::SetInt("money", PlayerPrefs::GetInt("money") + paid);
        Shop::CanBuySkin();
        for (;;) {
            const int price = page->GetPaymentValue();
            if (!Shop::GetPreSelectedItem(pageId) || Shop::GetCurrencyAmount(PaymentType::Coin) < price)
                break;
            const int before = PlayerPrefs::GetInt("money");
            Shop::Pay(page, price);
            if (PlayerPrefs::GetInt("money") != before - price) return outcome;  // refused
            Shop::UnlockPreSelectedItem(pageId, true);
            outcome.purchaseLevels.push_back(level);
            outcome.prices.push_back(price);
        }
    }
    return outcome;
}

std::string Describe(const Outcome& o) {
    std::string text;
    for (size_t i = 0; i < o.prices.size(); ++i)
        text += "level " + std::to_string(o.purchaseLevels[i]) + ": " + std::to_string(o.prices[i]) + "  ";
    return text;
}

}  // namespace

TEST_F(ShopTest, ShippedPricesLetEveryPlayerCollectTheSkinsInFairTime) {
    const auto shipped = engine::Assets::Load<ShopStructureScriptable>("shop/shop_structure.json");
    ASSERT_TRUE(shipped);
    const struct {
        const char* who;
        const std::vector<int>& coinsPerLevel;
    } players[] = {{"the bot", kBotCoins},
                   {"the scripted run", kScriptedCoins},
                   {"never cuts a valued box", kNoMultiplierCoins}};
    for (const auto& player : players) {
        const Outcome o = Play(shipped->shopStructure, player.coinsPerLevel);
        std::printf("%s: %s\n", player.who, Describe(o).c_str());
        ASSERT_EQ(o.purchaseLevels.size(), static_cast<size_t>(kSkins - 1))
            << player.who << ": " << Describe(o);
        EXPECT_LE(o.purchaseLevels.front(), 3) << player.who;
        EXPECT_LE(o.purchaseLevels.back(), 40) << player.who;
        for (int price : o.prices)
            EXPECT_GT(price, 0) << player.who << ": a skin is never free";
    }
}

TEST_F(ShopTest, DefaultEquationPricesTheLastSkinsOutOfReach) {
    // What the economy looked like with the default equation: each purchase multiplies the price
    // by five, so even a generous player stops well short of the ninth skin.
    const auto structure = shoptest::Structure({{shoptest::MakePage(0, true, "150*x + 150")}});
    const Outcome o = Play(structure, kBotCoins);
    std::printf("default equation, the bot's coins: %s\n", Describe(o).c_str());
    EXPECT_LT(o.purchaseLevels.size(), static_cast<size_t>(kSkins - 1)) << Describe(o);
}
