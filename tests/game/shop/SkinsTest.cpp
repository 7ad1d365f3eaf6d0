// The skins: the coin answers, the switcher on the blade and the shop button's badge.
#include "ShopTestSupport.h"
#include "support/game/GameSceneTest.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/TrailRenderer.h"
#include "game/common/Menu.h"
#include "game/flow/managers/MenuManager.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/shop/DataReader.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopSaver.h"
#include "game/shop/skins/SkinButtonNotification.h"
#include "game/shop/skins/SkinShopManager.h"
#include "game/shop/skins/SkinSwitcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::PlayerPrefs;
using Orvane::Shop::ConfigLinks;
using Orvane::Shop::ItemPtr;
using Orvane::Shop::PaymentType;
using Orvane::Shop::RewardType;
using Orvane::Shop::Shop;
using Orvane::Shop::SkinShopManager;
using Orvane::Shop::SkinSwitcher;
using shoptest::Config;
using shoptest::MakePage;
using shoptest::Structure;

namespace {

// Parses JSON text into an in-memory prefab asset, so a test can build its models without a file.
// The name serves both as the asset's name and as the source name given to the parser.
engine::Asset<engine::Prefab> PrefabOf(const std::string& name, const std::string& text) {
    return engine::Asset<engine::Prefab>(name, engine::Prefab::Parse(text, name));
}

// A skin model: one cube named after the skin, and optionally a trail of its own.
engine::Asset<engine::Prefab> SkinModel(const std::string& name, bool ownTrail = false) {
    // The children array is left open after Body so that the next step can append a second child.
    // The array and the root object are closed in the last step, whichever way the flag is set.
    std::string text = "{ \"name\": \"" + name +
                       "\", \"children\": [ { \"name\": \"Body\", \"components\": [ "
                       "{ \"type\": \"MeshFilter\", \"mesh\": { \"asset\": \"builtin:cube\" } } ] }";
    if (ownTrail) text += ", { \"name\": \"OwnTrail\", \"components\": [ { \"type\": \"TrailRenderer\" } ] }";
    text += " ] }";
    return PrefabOf("test/" + name + ".json", text);
}

// Both refs name children of this same prefab. OldKatana is wanted as a game object, while
// SkinContainer asks for the Transform that the skins are parented to.
const char* kBlade = R"({
  "name": "Blade",
  "components": [
    { "type": "SkinSwitcher", "OldKatana": { "ref": "OldKatana" },
      "SkinContainer": { "ref": "SkinContainer", "component": "Transform" } }
  ],
  "children": [ { "name": "OldKatana" }, { "name": "SkinContainer" } ]
})";

class SkinsTest : public testsupport::GameSceneTest {
protected:
    // The folder member is already constructed when this body runs, so its path is valid. Saves go
    // to that folder while assets still come from the shipped root.
    SkinsTest() { engine::Application::SetFolders(dir.path(), engine::Assets::root()); }

    // A blade built inactive so that the trail template is set before it wakes.
    SkinSwitcher* MakeBlade() {
        GameObject* holder = GameObject::Create("Head");
        holder->SetActive(false);
        GameObject* blade = engine::Instantiate(PrefabOf("test/blade.json", kBlade), holder->transform());
        auto* switcher = blade->GetComponent<SkinSwitcher>();
        switcher->TrailtTransform = PrefabOf(
            "test/trail.json", R"({ "name": "Trail", "components": [ { "type": "TrailRenderer" } ] })");
        // Activating the parent is what wakes the switcher. Whether a test calls this helper
        // before or after Shop::Initialize therefore decides which start-up order it covers.
        holder->SetActive(true);
        return switcher;
    }

    // The active objects under the skin container, with the names of their children.
    static std::vector<std::string> Shown(SkinSwitcher* switcher) {
        std::vector<std::string> names;
        engine::Transform* container = switcher->SkinContainer.get();
        for (int i = 0; i < container->childCount(); ++i) {
            GameObject* skin = container->GetChild(i)->gameObject();
            // A replaced model is switched off at once but stays a child of the container until
            // the frame ends. Without this check both the old and the new skin would be listed.
            if (!skin->activeSelf()) continue;
            std::string entry = skin->name() + ":";
            for (int j = 0; j < skin->transform()->childCount(); ++j)
                entry += " " + skin->transform()->GetChild(j)->gameObject()->name();
            names.push_back(entry);
        }
        return names;
    }

    // Three skins in category 0. The maximum is 1.0 by default, so a first base value of 1.0 makes
    // Red start full, hence owned and in use, while 0.0 leaves all three locked. Only Green brings
    // its own trail.
    ConfigLinks Skins(double firstBase = 1.0) {
        auto red = Config(0, firstBase);
        red->preview3D = SkinModel("Red");
        auto blue = Config(1);
        blue->preview3D = SkinModel("Blue");
        auto green = Config(2);
        green->preview3D = SkinModel("Green", true);
        return ConfigLinks{{0, {red, blue, green}}};
    }

    testsupport::TempDir dir{"skins"};
};

}  // namespace

TEST(SkinShopManagerTest, PaysAndRewardsInWholeCoins) {
    // Fractions round against the player: paying 99.5 out of 500 leaves 400, and a reward of 250.9
    // adds 250 to give 750. A refused payment leaves the balance untouched, and a reward that
    // isn't coins is still answered with true.
    const struct {
        const char* what;
        int balance;
        bool pay;
        // Holds a PaymentType when pay is true and a RewardType otherwise; the loop casts it to
        // match.
        int typeOrReward;
        double amount;
        bool answer;
        int after;
    } cases[] = {
        {"pay all of it", 500, true, 0, 500, true, 0},
        {"pay one more than there is", 500, true, 0, 501, false, 500},
        {"pay a fraction", 500, true, 1, 99.5, true, 400},
        {"coin reward", 500, false, static_cast<int>(RewardType::Coin), 250.9, true, 750},
        {"item reward gives no coins", 500, false, static_cast<int>(RewardType::Item), 250, true, 500},
        {"boost reward gives no coins", 500, false, static_cast<int>(RewardType::Boost), 250, true, 500},
    };
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("money", c.balance);
        const bool answer =
            c.pay ? SkinShopManager::AskToPay(static_cast<PaymentType>(c.typeOrReward), c.amount)
                  : SkinShopManager::AskToReward(static_cast<RewardType>(c.typeOrReward), c.amount);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("money"), c.after) << c.what;
        // The stored coins are the answer even when asked about RV, so the payment type makes no
        // difference here.
        EXPECT_EQ(SkinShopManager::AskForCurrency(PaymentType::RV), c.after) << c.what;
    }
}

TEST_F(SkinsTest, ManagerInitialisesTheShopWithTheShippedDataAndTheFirstSkinInUse) {
    PlayerPrefs::SetInt("money", 0);
    GameObject* go = GameObject::Create("Managers");
    go->AddComponent<MoneyManager>();
    auto* manager = go->AddComponent<SkinShopManager>();
    manager->skins = engine::Assets::Load<Orvane::Shop::SkinItems>("shop/skins.json");
    manager->struct1 =
        engine::Assets::Load<Orvane::Shop::ShopStructureScriptable>("shop/shop_structure.json");
    ASSERT_TRUE(manager->skins && manager->struct1);
    // The manager starts the shop during this frame, so its skins and structure have to be
    // assigned before it.
    Tick();
    ASSERT_TRUE(Shop::IsInit());
    // A first launch: the first skin is owned and in use, every other one locked.
    const ItemPtr current = manager->GetCurrentSkin();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Id(), manager->skins->items.front()->id);
    EXPECT_TRUE(current->IsMaxedOut());
    EXPECT_TRUE(current->Preview3D()) << "the skin has a model";
    EXPECT_EQ(Shop::GetUnlockedItems().size(), 1u);
    EXPECT_EQ(Shop::GetItems(0).size(), manager->skins->items.size());

    // Buying through the shop spends the stored coins.
    const auto page = Shop::GetCategory(0)->pages.front();
    const int price = page->GetPaymentValue();
    // Three coins more than the price, so that the final balance shows exactly the price was taken
    // rather than the balance being emptied.
    PlayerPrefs::SetInt("money", price + 3);
    Shop::Pay(page, price);
    EXPECT_EQ(PlayerPrefs::GetInt("money"), 3);

    // The manager's answers leave with it.
    engine::Object::Destroy(go);
    // Destruction takes effect at the end of the frame, so the manager's answers are still
    // registered until this tick. With nobody left to answer, the shop reports a balance of -1.
    Tick();
    EXPECT_EQ(Shop::GetCurrencyAmount(PaymentType::Coin), -1.0);
}

TEST_F(SkinsTest, SwitcherThatWakesBeforeTheShopWaitsForIt) {
    SkinSwitcher* switcher = MakeBlade();
    EXPECT_TRUE(switcher->OldKatana->activeSelf()) << "the default blade until the shop starts";
    EXPECT_TRUE(Shown(switcher).empty());
    Shop::Initialize(Structure({{MakePage(0)}}), Skins());
    // No tick comes between Initialize and this check, so the waiting switcher has to put the skin
    // on within that call. Red has no trail, which is why a clone of the template follows its
    // Body.
    EXPECT_EQ(Shown(switcher), (std::vector<std::string>{"Red(Clone): Body Trail(Clone)"}));
    EXPECT_FALSE(switcher->OldKatana->activeSelf());
}

TEST_F(SkinsTest, SelectingReplacesTheModelAndTrailAtOnceAndDeselectingDoesNothing) {
    Shop::Initialize(Structure({{MakePage(0)}}), Skins());
    SkinSwitcher* switcher = MakeBlade();
    ASSERT_EQ(Shown(switcher), (std::vector<std::string>{"Red(Clone): Body Trail(Clone)"}));
    const auto items = Shop::GetItems(0);
    Shop::UnlockItem(items[1], true, true);
    Shop::UpdateItemSelectionState(items[0], false);
    Shop::UpdateItemSelectionState(items[1], true);
    // In the same frame: the old model is hidden and the new one shows with its trail.
    EXPECT_EQ(Shown(switcher), (std::vector<std::string>{"Blue(Clone): Body Trail(Clone)"}));
    Tick();
    // childCount includes inactive children, so this catches a hidden model that was never
    // destroyed, which Shown would skip.
    EXPECT_EQ(switcher->SkinContainer->childCount(), 1) << "the old model is freed";

    // Taking a skin out of use must not bring the default blade back or empty the container; the
    // model changes only when another skin is selected.
    Shop::UpdateItemSelectionState(items[1], false);
    Tick();
    EXPECT_EQ(Shown(switcher), (std::vector<std::string>{"Blue(Clone): Body Trail(Clone)"}));

    // A skin with a trail of its own gets no template trail.
    Shop::UpdateItemSelectionState(items[2], true);
    // Green is selected without having been unlocked, and its model still appears at once. Its
    // trail carries no "(Clone)" suffix because it is part of the model, not a separate instance.
    EXPECT_EQ(Shown(switcher), (std::vector<std::string>{"Green(Clone): Body OwnTrail"}));
}

TEST_F(SkinsTest, WithoutASkinInUseTheDefaultBladeStays) {
    Shop::Initialize(Structure({{MakePage(0)}}), Skins(0.0));
    SkinSwitcher* switcher = MakeBlade();
    EXPECT_EQ(Shop::GetSelectedItem(0), nullptr);
    EXPECT_TRUE(switcher->OldKatana->activeSelf());
    EXPECT_TRUE(Shown(switcher).empty());
}

TEST_F(SkinsTest, ShippedHeadWearsTheSelectedSkin) {
    Shop::Initialize(Structure({{MakePage(0)}}), Skins());
    const auto items = Shop::GetItems(0);
    Shop::UnlockItem(items[1], true, true);
    Shop::UpdateItemSelectionState(items[0], false);
    Shop::UpdateItemSelectionState(items[1], true);
    // Captures what the engine logs while loading, so that a prefab that fails to instantiate
    // reports the reason in the assertion.
    engine::LogCapture log;
    GameObject* head = engine::Instantiate(engine::Assets::Load<engine::Prefab>("prefabs/paper_head.json"));
    ASSERT_NE(head, nullptr) << log.Text();
    engine::Transform* container = head->transform()->Find("Blade/SkinContainer");
    ASSERT_NE(container, nullptr);
    // The selection was made before the head existed, so a single child means Blue was put on
    // directly, without Red being created first.
    ASSERT_EQ(container->childCount(), 1);
    EXPECT_EQ(container->GetChild(0)->gameObject()->name(), "Blue(Clone)");
    // Blue's model has no trail, so the one found here has to come from the template set in the
    // shipped prefab.
    EXPECT_NE(container->GetChild(0)->gameObject()->GetComponentInChildren<engine::TrailRenderer>(), nullptr);
    EXPECT_FALSE(head->transform()->Find("Blade/OldKatana")->gameObject()->activeSelf());
}

TEST_F(SkinsTest, BadgeShowsWhenASkinIsAffordableOnTheStartScreen) {
    auto* menus = GameObject::Create("Menu")->AddComponent<MenuManager>();
    GameObject* button = GameObject::Create("ShopButton");
    GameObject* badge = GameObject::Create("Badge");
    badge->transform()->SetParent(button->transform());
    auto* notification = button->AddComponent<Orvane::Shop::SkinButtonNotification>();
    notification->notification = badge;
    PlayerPrefs::SetInt("money", 100);
    double balance = 100;
    // The lambda captures the balance by reference, so assigning the local later changes the
    // shop's answer. The stored money stays at 100 throughout, which shows that the badge follows
    // this answer.
    Shop::askForCurrency.Add(static_cast<void*>(nullptr), [&](PaymentType) { return balance; });
    Tick();
    Shop::Initialize(Structure({{MakePage(0, false, "100")}}), Skins());
    // The comparison is strict: with a price of 100, a balance of 100 shows nothing and 101 does.
    EXPECT_FALSE(badge->activeSelf()) << "a balance equal to the price";
    balance = 101;
    menus->SetMenu(Menu::Game, 0, 0);
    Tick(2);
    EXPECT_FALSE(badge->activeSelf()) << "checked on the start screen only";
    // The balance has been 101 since before the game menu opened, so returning to the start screen
    // is what makes the badge appear.
    menus->SetMenu(Menu::Start, 0, 0);
    Tick(2);
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(SkinsTest, SaverKeepsProgressOnPauseAndWhenTheProgramEnds) {
    Shop::Initialize(Structure({{MakePage(0)}}), Skins());
    const auto items = Shop::GetItems(0);
    // Reads the save file afresh on each call, so it sees what was written to disk and not the
    // amounts in memory. A skin without an entry gives -1, which can't be confused with a saved 0.
    const auto savedAmountOf = [&](int id) {
        for (const auto& progress :
             Orvane::Shop::DataReader::ReadJsonListFromFile<Orvane::Shop::ItemProgress>("ITEM_SAVE"))
            if (progress.configId == id) return progress.currentValue;
        return -1.0;
    };
    // The test adds no saver itself; Initialize has to have created exactly one.
    int savers = 0;
    for (const auto& object : engine.objects())
        savers += object->name() == "ShopSaver" && object->GetComponent<Orvane::Shop::ShopSaver>();
    EXPECT_EQ(savers, 1);

    // Amounts changed behind the shop's back are written by the saver alone.
    items[2]->Amount(0.5);
    engine.SendApplicationPause(true);
    EXPECT_EQ(savedAmountOf(2), 0.5);
    items[2]->Amount(0.75);
    // Resuming saves too: 0.75 was set while paused and has to be in the file afterwards. The
    // amounts used are exact in binary, so comparing them for equality is sound.
    engine.SendApplicationPause(false);
    EXPECT_EQ(savedAmountOf(2), 0.75);
    // Closing the window sends no pause: the saver saves as the engine ends.
    items[1]->Amount(0.25);
    // Restarting ends the running engine, which is the saver's last chance to write. The amount is
    // then read back from the file.
    scene.Restart();
    EXPECT_EQ(savedAmountOf(1), 0.25);
}
