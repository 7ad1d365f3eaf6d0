/*
 * Builds a small shop and its screen in code, so that tests need no shipped data or scene. Prefab
 * texts go into the engine's asset cache by path, and MakeShop() turns PageSetup lists into
 * categories, pages and items and answers the shop's money questions from `balance`. MakeScreen()
 * creates the scene objects and wires them while the screen is inactive. Open() does both and
 * shows the shop, and tests that need another order call the steps themselves. The handlers read
 * `balance` at each question, so a test can change it at any time.
 */
#pragma once

#include "support/game/GameSceneTest.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/managers/MenuManager.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/ItemVisual.h"
#include "game/shop/ui/PageVisual.h"
#include "game/shop/ui/ShopButtons.h"
#include "game/shop/ui/ShopDots.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopPreview.h"
#include "game/shop/ui/ShopVisual.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shopuitest {

namespace Shop = Orvane::Shop;
namespace UI = Orvane::Shop::UI;

/// A page of the test shop: its items' unlocked flags, whether it draws at random, its price.
struct PageSetup {
    std::vector<bool> unlocked;
    bool unlockRandomly = true;
    int price = 300;
    Shop::RewardType reward = Shop::RewardType::Coin;
};

/// Test templates by path, served to the asset cache (the screen's templates name each other by
/// path, as the shipped prefabs do).
inline std::map<std::string, std::string>& SeededPrefabs() {
    // Static, because the loader in Seed() captures nothing and has to find the texts through this
    // function.
    static std::map<std::string, std::string> texts;
    return texts;
}

/// Puts the prefab `json` in the asset cache under `path`.
inline engine::Asset<engine::Prefab> Seed(const std::string& path, const std::string& json) {
    // Stored before Assets::Find() is called, since the loader reads the text from this map.
    SeededPrefabs()[path] = json;
    std::string error;
    auto load = [](const std::string& file, std::string& why) -> std::shared_ptr<void> {
        // Looks up the path it is asked for instead of using `json`, so it can serve each seeded
        // path. A path that was not seeded fails with a reason.
        auto it = SeededPrefabs().find(file);
        if (it == SeededPrefabs().end()) {
            why = "not seeded";
            return nullptr;
        }
        return engine::Prefab::Parse(it->second, file);
    };
    auto object = engine::Assets::Find(typeid(engine::Prefab), path, load, error);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure
    // the asset is returned with a null prefab.
    EXPECT_TRUE(object) << path << ": " << error;
    // The cast from the untyped pointer is valid because the loader above returns what
    // Prefab::Parse() made, under the same type key.
    return engine::Asset<engine::Prefab>(path, std::static_pointer_cast<engine::Prefab>(object));
}

/// The tile, page and panel templates, shaped as the shipped ones.
inline engine::Asset<engine::Prefab> SeedTemplates() {
    // Seeded from the inside out: the page names the tile's path and the category the page's, so
    // each path is in the map before a template refers to it. The counter's label sits under
    // "Count", so hiding that one object hides the whole counter.
    Seed("prefabs/test/shop_tile.json", R"({ "name": "Tile", "components": [
        { "type": "RectTransform", "sizeDelta": [100, 100] },
        { "type": "Image" },
        { "type": "Toggle", "graphic": { "ref": "Outline", "component": "Image" } },
        { "type": "ItemVisual", "toggle": { "ref": "", "component": "Toggle" },
          "background": { "ref": "", "component": "Image" },
          "outline": { "ref": "Outline", "component": "Image" },
          "icon": { "ref": "Icon", "component": "Image" },
          "quantity": { "ref": "Count/Label", "component": "Text" } } ],
      "children": [
        { "name": "Outline", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Count", "components": [ { "type": "RectTransform" } ], "children": [
          { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] })");
    // The grid's anchors run from 0 to 1 on both axes, so it takes the size of the page, and the
    // sizer on the same object works out the cells from that.
    Seed("prefabs/test/shop_page.json", R"({ "name": "Page", "components": [
        { "type": "RectTransform" },
        { "type": "PageVisual", "itemPrefab": { "asset": "prefabs/test/shop_tile.json" },
          "dynamicGridLayoutGroupCanvas": { "ref": "Grid", "component": "DynamicGridLayoutGroupCanvas" } } ],
      "children": [
        { "name": "Grid", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                                          { "type": "GridLayoutGroup" },
                                          { "type": "DynamicGridLayoutGroupCanvas" } ] } ] })");
    // Anchored to the left edge and stretched over the full height, with the pivot on the left, so
    // a wider panel grows to the right. Only this template is returned; the other two are reached
    // through the paths.
    return Seed("prefabs/test/shop_category.json", R"({ "name": "Category", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5] },
        { "type": "CategoryVisual", "pagePrefab": { "asset": "prefabs/test/shop_page.json" } } ] })");
}

/// A shop of ready-made items on a scene with a menu manager and the shop screen: the swipe
/// view 900 × 900, the payment and reward buttons, the message, dots, title and preview.
class ShopScreenTest : public testsupport::GameSceneTest {
protected:
    // A step of 0.05 s per tick, so 20 ticks make one second. The tests of the draw count on this.
    ShopScreenTest() : GameSceneTest({}, 0.05f) {}

    /// Pages of one category each (`categories` lists the page set-ups of every category).
    void MakeShop(const std::vector<std::vector<PageSetup>>& categories) {
        Shop::ShopStructure structure;
        Shop::ItemLinks links;
        // Both counters run on across categories and pages, so ids are unique in the whole shop.
        // With one page in the first category and three in the second, the second holds pages 1 to
        // 3.
        int pageId = 0, itemId = 0;
        for (size_t c = 0; c < categories.size(); ++c) {
            auto category = std::make_shared<Shop::Category>();
            category->name = "Category " + std::to_string(c);
            for (const PageSetup& setup : categories[c]) {
                auto page = std::make_shared<Shop::Page>();
                page->name = "Page " + std::to_string(pageId);
                page->identifier = pageId;
                page->unlockRandomly = setup.unlockRandomly;
                page->payment.usePayment = true;
                // The equation is a bare number such as "300", so the price stays the same however
                // many items have been bought.
                page->payment.equation = std::to_string(setup.price);
                page->reward.useReward = true;
                page->reward.rewardType = setup.reward;
                category->pages.push_back(page);
                std::vector<Shop::ItemPtr> items;
                for (bool unlocked : setup.unlocked) {
                    auto config = std::make_shared<Shop::ItemConfig>();
                    config->id = itemId;
                    config->name = "Skin " + std::to_string(itemId);
                    ++itemId;
                    auto progress = std::make_shared<Shop::ItemProgress>();
                    // Progress carries the id of its config, so the two records of one item match.
                    progress->configId = config->id;
                    // 1 counts as unlocked as long as the config's maximum is left alone. A test
                    // that raises maxValue to 3 turns the item into a multi-part one.
                    progress->currentValue = unlocked ? 1.0 : 0.0;
                    items.push_back(std::make_shared<Shop::Item>(config, progress));
                }
                // The page itself does not hold its items; the link ties them to it by page id,
                // which therefore has to equal `identifier` above.
                links.emplace_back(pageId, items);
                ++pageId;
            }
            structure.categories.push_back(category);
        }
        // The handlers capture the fixture and not a copy of the balance. They are added before
        // Initialize(), so a question asked during it would already get an answer.
        Shop::Shop::askForCurrency.Add(this, [this](Shop::PaymentType) { return balance; });
        Shop::Shop::askToPay.Add(this, [this](Shop::PaymentType, double cost) {
            // A balance equal to the cost is enough. A refusal leaves the balance untouched.
            if (balance < cost) return false;
            balance -= cost;
            return true;
        });
        Shop::Shop::askToReward.Add(this, [this](Shop::RewardType type, double quantity) {
            // Each reward is recorded, but only coins change the balance, so a test can tell an
            // item reward from money.
            rewards.push_back(quantity);
            if (type == Shop::RewardType::Coin) balance += quantity;
            return true;
        });
        Shop::Shop::Initialize(structure, links);
    }

    // A null parent leaves the object at the top of the scene. The `false` keeps the local
    // placement instead of the world position, and the RectTransform is added here, so callers
    // must not add another.
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                              engine::Vector2 size = {0, 0}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<engine::RectTransform>()->sizeDelta(size);
        return go;
    }

    /// The screen, built the way the shipped prefab builds it (the shop may come later).
    void MakeScreen() {
        menu = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        // Created outside the screen's root, so it can be on while the screen is hidden and off
        // while it is shown.
        background = engine::GameObject::Create("Background");
        engine::GameObject* root = engine::GameObject::Create("ShopScreen");
        // The root stays inactive until all references are set, so components that read them when
        // they become active find them in place. New references belong before SetActive(true)
        // below.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>()->sizeDelta({1080, 1920});
        group = root->AddComponent<engine::CanvasGroup>();
        visual = root->AddComponent<UI::ShopVisual>();
        engine::GameObject* swipeObject = Child(root, "Swipe", {900, 900});
        swipe = swipeObject->AddComponent<engine::ScrollRect>();
        engine::GameObject* payObject = Child(root, "Pay", {350, 150});
        engine::Button* payButton = payObject->AddComponent<engine::Button>();
        pay = payObject->AddComponent<UI::ButtonPayment>();
        pay->button = payButton;
        pay->cost = Child(payObject, "Cost")->AddComponent<engine::Text>();
        pay->icon = Child(payObject, "Icon")->AddComponent<engine::Image>();
        engine::GameObject* rewardObject = Child(root, "Reward", {350, 150});
        engine::Button* rewardButton = rewardObject->AddComponent<engine::Button>();
        reward = rewardObject->AddComponent<UI::ButtonReward>();
        reward->button = rewardButton;
        reward->cost = Child(rewardObject, "Cost")->AddComponent<engine::Text>();
        reward->icon = Child(rewardObject, "Icon")->AddComponent<engine::Image>();
        payment = Child(root, "Payment")->AddComponent<UI::ShopPayment>();
        payment->paymentButton = pay;
        payment->rewardButton = reward;
        auto purchase = std::make_shared<UI::ShopPurchaseData>();
        // 2 s at 0.05 s per tick means a full draw takes 40 ticks.
        purchase->duration = 2.0f;
        // The curve is flat at 0.1, so its value is the same at each point of the draw and the
        // timing is easy to count.
        purchase->tickRateCurve = engine::AnimationCurve({{0.0f, 0.1f}, {1.0f, 0.1f}});
        payment->shopPurchaseData = engine::Asset<UI::ShopPurchaseData>("shop/test_purchase.json", purchase);
        dots = Child(root, "Dots")->AddComponent<UI::ShopDots>();
        // Two separate sprite objects, because the tests tell a marked dot from an unmarked one by
        // comparing them.
        dots->circleSprite = engine::Asset<engine::Sprite>("circle", std::make_shared<engine::Sprite>());
        dots->outlineSprite = engine::Asset<engine::Sprite>("outline", std::make_shared<engine::Sprite>());
        title = Child(root, "Title")->AddComponent<UI::ShopTitle>();
        title->title = title->gameObject()->AddComponent<engine::Text>();
        preview = Child(root, "Preview")->AddComponent<UI::ShopPreview>();
        preview->preview2D = Child(preview->gameObject(), "Icon")->AddComponent<engine::Image>();
        visual->scrollRect = swipe;
        visual->shopPayment = payment;
        visual->shopPreview = preview;
        visual->background = background;
        auto data = std::make_shared<UI::ShopVisualData>();
        // Only the category template is handed over; pages and tiles follow from the paths inside
        // it.
        data->categoryPrefab = SeedTemplates();
        visual->shopVisualData = engine::Asset<UI::ShopVisualData>("shop/test_visual.json", data);
        root->SetActive(true);
        // One frame for the components to start up before a test calls them.
        Tick(1);
    }

    /// Builds the screen on a shop of `categories` and opens it.
    void Open(const std::vector<std::vector<PageSetup>>& categories) {
        // The shop comes first here, so the screen finds it ready. The test of an uninitialised
        // shop uses the opposite order.
        MakeShop(categories);
        MakeScreen();
        Shop::Shop::Show(nullptr);
        Tick(1);
    }

    // Null when no category is shown, so a test should check it before using the page. Needs
    // MakeScreen() first, as `visual` is used without a check.
    UI::PageVisual* CurrentPage() const {
        UI::CategoryVisual* panel = visual->CurrentCategory();
        return panel ? panel->CurrentPage() : nullptr;
    }

    // The player's money for every payment type. Tests set it directly, and payments and coin
    // rewards change it.
    double balance = 0.0;
    // Quantities given through askToReward, in order and without their type.
    std::vector<double> rewards;
    // These pointers are null until MakeScreen() and do not own anything: the objects belong to
    // the scene. Once the screen's root is destroyed, those that point into it must not be used.
    MenuManager* menu = nullptr;
    engine::GameObject* background = nullptr;
    engine::CanvasGroup* group = nullptr;
    UI::ShopVisual* visual = nullptr;
    engine::ScrollRect* swipe = nullptr;
    UI::ButtonPayment* pay = nullptr;
    UI::ButtonReward* reward = nullptr;
    UI::ShopPayment* payment = nullptr;
    UI::ShopDots* dots = nullptr;
    UI::ShopTitle* title = nullptr;
    UI::ShopPreview* preview = nullptr;
};

}  // namespace shopuitest
