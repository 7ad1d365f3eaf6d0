/*
 * Presses the HUD's buttons and checks what follows: a menu change with its delays, a level reset,
 * an ad, a release request or a sunken face. The fixture listens to a menu manager and a level
 * manager, so a press leaves its trace in two vectors. They are emptied at the end of the set-up,
 * and again in tests that compare delays after changing menus themselves, so that those checks see
 * the press alone.
 */
#include "HudTestSupport.h"

#include "engine/assets/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "game/flow/levels/LevelManager.h"
#include "game/paper/launch/KatanaStand.h"
#include "game/shop/Shop.h"
#include "game/ui/hud/BackgroundButton.h"
#include "game/ui/hud/MyButtonUI.h"
#include "game/ui/hud/RetryButton.h"
#include "game/ui/hud/ShopButton.h"

#include <functional>
#include <utility>
#include <vector>

using namespace hudtest;

namespace {

/// An ad that stays on screen until the test closes it.
struct HeldAd : sdk::AdPresenter {
    // Holds the callback that Present received; calling it closes the ad, so it may be called only
    // after Present has run.
    std::function<void(sdk::AdResult)> finish;
    bool Present(const sdk::AdRequest&, std::function<void(sdk::AdResult)> done) override {
        finish = std::move(done);
        return true;
    }
};

/// A menu manager whose START and SHOP records have delays, a level manager whose resets are
/// counted, and the background button under a canvas group.
class ButtonsTest : public HudTest {
protected:
    void SetUp() override {
        // The records are added before the manager wakes, so they are in place for its first START
        // change.
        menu = Make<MenuManager>("MenuManager", [](MenuManager& m) {
            for (MenuType type : {MenuType::START, MenuType::SHOP}) {
                MenuDelay record(&m, type);
                record.showDelay = 0.5f;
                record.hideDelay = 0.25f;
                m.menuDelays.push_back(record);
            }
        });
        // A menu change appends two entries, the show delay first, so a single expected pair also
        // proves that one change happened.
        menu->onMenuTypeChangeAdvanced.Add(menu, [this](MenuType, MenuType, float show, float hide) {
            delays.push_back(show);
            delays.push_back(hide);
        });
        level = Make<LevelManager>("LevelManager", [](LevelManager& m) {
            auto prefab = engine::Prefab::Parse(
                R"({ "name": "Path", "components": [ { "type": "GamePath" } ] })", "prefabs/main_path.json");
            m.pathRef = engine::Asset<engine::Prefab>("prefabs/main_path.json", prefab);
        });
        level->OnResetLevel.Add(level, [this](bool revive) { resets.push_back(revive); });
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        holder->AddComponent<engine::RectTransform>();
        group = holder->AddComponent<engine::CanvasGroup>();
        background = Make<BackgroundButton>("Background", holder);
        // These frames let the manager's first START change pass; what it recorded is then
        // dropped.
        Tick(2);
        resets.clear();
        delays.clear();
    }

    void Press(engine::PointerHandler* handler) {
        engine::PointerEventData data;
        handler->OnPointerDown(data);
        handler->OnPointerUp(data);
    }

    LevelManager* level = nullptr;
    engine::CanvasGroup* group = nullptr;
    BackgroundButton* background = nullptr;
    std::vector<bool> resets;
    std::vector<float> delays;
};

TEST_F(ButtonsTest, OnTheStartScreenTheBackgroundAsksTheStandToRelease) {
    Press(background);  // no stand waits: nothing happens
    auto* stand = Make<KatanaStand>("Stand");
    ASSERT_EQ(KatanaStand::main.get(), stand);
    EXPECT_FALSE(stand->releaseRequested);
    Press(background);
    EXPECT_TRUE(stand->releaseRequested);
}

TEST_F(ButtonsTest, TheReleaseWaitsForTheGameStartGate) {
    auto* stand = Make<KatanaStand>("Stand");
    // While an ad is on screen the gate holds the start back.
    HeldAd ad;
    Sdk().SetPresenter(&ad);
    // The held ad does not report back, so the SDK counts as showing an ad until finish is called.
    Sdk().ShowInterstitial("test", true, [] {});
    ASSERT_TRUE(Sdk().isShowingAd());
    Press(background);
    EXPECT_FALSE(stand->releaseRequested);
    ad.finish(sdk::AdResult{true, false});
    Tick();
    // No second press is sent: the first one is kept through the ad and takes effect by the frame
    // after it closes.
    EXPECT_TRUE(stand->releaseRequested);
    // The ad is a local object, so the SDK must drop its pointer before the test returns.
    Sdk().SetPresenter(nullptr);
    EXPECT_EQ(menu->currentMenuType(), MenuType::START);
    EXPECT_TRUE(resets.empty());
}

TEST_F(ButtonsTest, InTheShopTheBackgroundGoesBackAtOnceWithoutAReset) {
    menu->SetMenu(Menu::Shop);
    delays.clear();
    Press(background);
    EXPECT_EQ(menu->currentMenuType(), MenuType::START);
    // START's record holds 0.5 and 0.25, so the zeros show that leaving the shop passes over them.
    EXPECT_EQ(delays, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(resets.empty());
}

TEST_F(ButtonsTest, OnAnEndScreenTheBackgroundStartsTheLevelOver) {
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameOver);
    delays.clear();
    Press(background);
    EXPECT_EQ(menu->currentMenuType(), MenuType::START);
    // Unlike the way back from the shop, this change uses the delays of START's record.
    EXPECT_EQ(delays, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(resets, (std::vector<bool>{false}));
}

TEST_F(ButtonsTest, TheBackgroundIgnoresPressesWhileItsGroupIsNotInteractable) {
    menu->SetMenu(Menu::Shop);
    // The switch belongs to the parent's group, not to the button, so the press has to be refused
    // through the hierarchy.
    group->interactable(false);
    Press(background);
    EXPECT_EQ(menu->currentMenuType(), MenuType::SHOP);
}

TEST_F(ButtonsTest, TheShopButtonOpensTheShopOnceTheShopIsThere) {
    auto* shop = Make<ShopButton>("Shop");
    int shows = 0;
    Orvane::Shop::Shop::askToShow.Add(this, [&](const Orvane::Shop::CategoryPtr& category) {
        EXPECT_EQ(category, nullptr);  // the current category
        ++shows;
    });
    const MenuType before = menu->currentMenuType();
    Press(shop);  // no shop yet: nothing to show, the menu stays
    EXPECT_EQ(menu->currentMenuType(), before);
    EXPECT_EQ(shows, 0);
    // The empty list also rules out a change event that ends on the same menu, which the type
    // alone would not reveal.
    EXPECT_TRUE(delays.empty());

    Orvane::Shop::Shop::Initialize(Orvane::Shop::ShopStructure{}, Orvane::Shop::ItemLinks{});
    Press(shop);
    EXPECT_EQ(menu->currentMenuType(), MenuType::SHOP);
    EXPECT_EQ(delays, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(shows, 1);
}

TEST_F(ButtonsTest, RetryShowsTheInterstitialThenStartsOver) {
    menu->SetMenu(Menu::Game);
    menu->SetMenu(Menu::GameOver);
    Sdk().ClearCalls();
    auto* retry = Make<RetryButton>("Retry");
    // No frame passes before the checks, so the ad and the restart must both be over when this
    // call returns.
    retry->Retry();
    EXPECT_EQ(Sdk().CountCalls(sdk::AdKind::Interstitial, "retry"), 1);
    EXPECT_EQ(menu->currentMenuType(), MenuType::START);
    EXPECT_EQ(resets, (std::vector<bool>{false}));
}

TEST_F(ButtonsTest, APressedButtonSinksOntoItsShadowAndComesBack) {
    engine::GameObject* parent = engine::GameObject::Create("Raised");
    parent->AddComponent<engine::RectTransform>();
    engine::GameObject* shadowObject = engine::GameObject::Create("Shadow");
    shadowObject->transform()->SetParent(parent->transform(), false);
    shadowObject->AddComponent<engine::RectTransform>()->anchoredPosition({10.0f, -16.0f});
    auto* button = Make<MyButtonUI>(
        "Face",
        [](MyButtonUI& b) {
            b.gameObject()->AddComponent<engine::RectTransform>()->anchoredPosition({10.0f, 4.0f});
        },
        parent);
    auto* face = button->GetComponent<engine::RectTransform>();
    engine::PointerEventData data;
    button->OnPointerDown(data);
    EXPECT_FLOAT_EQ(face->anchoredPosition().x, 10.0f);
    // The shadow lies 20 units below the face (4 down to -16); the press covers 12 of them, 4 - 12
    // = -8. The x stays because both stand at 10.
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, -8.0f);
    button->OnPointerUp(data);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 4.0f);
}

}  // namespace
