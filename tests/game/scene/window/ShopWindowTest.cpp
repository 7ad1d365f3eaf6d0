// The shop drawn for real in an offscreen window: opened from the start screen's shop button, a page
// of owned and locked skins with the preview of the skin in use, a purchase with its draw, and the
// close back to the start screen. PAPERCUT_SHOTS_DIR, when set, keeps the pictures there as PNGs.
// Skipped where no GL context can be made.

#include "support/TempDir.h"
#include "support/engine/TestScene.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/flow/managers/MoneyManager.h"
#include "game/scene/LevelPlayer.h"
#include "game/shop/Shop.h"
#include "game/shop/ui/CategoryVisual.h"
#include "game/shop/ui/ItemVisual.h"
#include "game/shop/ui/PageVisual.h"
#include "game/shop/ui/ShopButtons.h"
#include "game/shop/ui/ShopPayment.h"
#include "game/shop/ui/ShopVisual.h"
#include "game/ui/hud/ShopButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::LevelPlayer;
namespace Shop = Orvane::Shop;

constexpr int kWidth = 360, kHeight = 640;

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    size_t Colours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
            colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        return colours.size();
    }
    /// Share of the pixels between two fractions of the height (from the top) in the shop's deep blue.
    double ShopBlueShare(double top, double bottom) const {
        int blue = 0, all = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = 0; x < width; ++x, ++all) {
                const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
                blue += p[0] < 90 && p[1] < 100 && p[2] > 80 && p[2] < 190;
            }
        return all ? static_cast<double>(blue) / all : 0;
    }
};

TEST(ShopWindow, OpenFromTheStartScreenBuyASkinAndClose) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir data("shop-window");
    engine::LaunchOptions options = testsupport::TestWindowOptions(kWidth, kHeight);
    options.scene = "game";
    options.sdkScript = "complete";
    engine::Application::Configure(options);
    // The shop's saves go to a scratch folder, so that every run starts from a first launch.
    ASSERT_FALSE(data.path().empty());
    const std::string assets = engine::Application::assetsPath();
    engine::Application::SetFolders(data.path(), assets);
    engine::Random::InitState(20270101);
    engine::GameWindow window;
    ASSERT_TRUE(window.Open(options));
    ASSERT_TRUE(window.hasGLContext());
    std::vector<Picture> shots;
    {
        testsupport::TestScene scene({.input = true});
        SetupFirstScene(scene.engine());
        LevelPlayer player([&] {
            window.BeginFrame();
            scene.Tick(1, LevelPlayer::kFrame);
            window.Present();
        });
        const auto shoot = [&](const char* name) {
            Picture png;
            engine::RenderSystem* render = scene.render();
            ASSERT_NE(render, nullptr);
            ASSERT_TRUE(render->ReadGameView(png.rgba, png.width, png.height));
            if (const char* keep = std::getenv("PAPERCUT_SHOTS_DIR")) {
                std::string error;
                EXPECT_TRUE(engine::PngFile::Write(std::string(keep) + "/" + name + ".png", png.width,
                                                   png.height, png.rgba, error))
                    << error;
            }
            shots.push_back(std::move(png));
        };

        ASSERT_TRUE(player.RunUntil(LevelPlayer::AtStartScreen, 3.0f));
        ASSERT_TRUE(Shop::Shop::IsInit());
        // Coins for two skins.
        if (MoneyManager* money = MoneyManager::instance.get()) money->money(5000);
        player.Run(0.5f);

        ShopButton* shopButton = engine::FindObjectOfType<ShopButton>();
        ASSERT_NE(shopButton, nullptr);
        engine::PointerEventData press;
        shopButton->OnPointerDown(press);
        shopButton->OnPointerUp(press);
        player.Run(1.0f);
        auto* visual = engine::FindObjectOfType<Shop::UI::ShopVisual>();
        ASSERT_NE(visual, nullptr);
        ASSERT_TRUE(visual->IsVisible());
        EXPECT_EQ(LevelPlayer::CurrentMenu(), Menu::Shop);
        shoot("shop_open");

        Shop::UI::CategoryVisual* panel = visual->CurrentCategory();
        ASSERT_NE(panel, nullptr);
        Shop::UI::PageVisual* page = panel->CurrentPage();
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->items.empty());
        auto* buy = engine::FindObjectOfType<Shop::UI::ButtonPayment>();
        ASSERT_NE(buy, nullptr);
        const Shop::ItemPtr next = Shop::Shop::GetPreSelectedItem(page->Page->identifier);
        if (next) {
            // A skin left to buy: the coins cover it, the draw runs and the skin comes into use.
            ASSERT_TRUE(buy->button->interactable());
            buy->button->onClickEvent.Invoke();
            auto* payment = engine::FindObjectOfType<Shop::UI::ShopPayment>();
            ASSERT_NE(payment, nullptr);
            if (payment->IsDrawing()) {
                player.Run(0.8f);
                shoot("shop_draw");
            }
            ASSERT_TRUE(player.RunUntil([&] { return !payment->IsDrawing(); }, 5.0f));
            player.Run(0.6f);
            EXPECT_TRUE(next->IsMaxedOut());
            EXPECT_TRUE(next->IsUsed());
            shoot("shop_bought");
        } else {
            // Every skin owned: the buy button says so and takes nothing.
            EXPECT_FALSE(buy->button->interactable());
            EXPECT_EQ(buy->cost->text(), "All items unlocked!");
        }

        visual->Hide();
        player.Run(1.0f);
        EXPECT_FALSE(visual->IsVisible());
        EXPECT_EQ(LevelPlayer::CurrentMenu(), Menu::Start);
        shoot("shop_closed");
    }
    window.Close();
    engine::RenderSettings::Reset();
    engine::Application::SetFolders("", assets);
    ASSERT_GE(shots.size(), 2u);  // open and closed, with the purchase between when a skin is left
    for (const Picture& p : shots) {
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        EXPECT_GT(p.Colours(), 50u) << "a flat picture";
    }
    // The shop covers the level with its deep blue backdrop; closed, the level shows again.
    EXPECT_GT(shots.front().ShopBlueShare(0.1, 0.9), 0.3);
    EXPECT_LT(shots.back().ShopBlueShare(0.1, 0.9), 0.1);
}

}  // namespace
