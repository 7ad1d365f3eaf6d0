// The game's screens drawn for real in an offscreen window (SDL's offscreen driver gives an EGL
// context on Mesa's software rasteriser) while a scripted finger plays the first level: the start
// screen, the game with its HUD, the revive offer, the win screen and the next level coming in. Each picture
// is read back from the game view; PAPERCUT_SHOTS_DIR, when set, keeps them there as PNGs to look at. Skipped
// where no GL context can be made.

#include "support/engine/TestScene.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/GameStartup.h"
#include "game/scene/LevelPlayer.h"
#include "game/ui/multiplier/NoThanksButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::LevelPlayer;

// Two thirds of the game's window: the software rasteriser draws the minute of play in a fair time.
constexpr int kWidth = 360, kHeight = 640;

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    /// Mean of r, g and b over the picture, 0..255.
    double Brightness() const {
        double sum = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return rgba.empty() ? 0 : sum / (3.0 * static_cast<double>(rgba.size() / 4));
    }
    size_t Colours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
            colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        return colours.size();
    }
    /// Share of the pixels that show the road's warm floor (red well above blue).
    double RoadShare() const {
        int road = 0, all = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 3, ++all)
            road += rgba[i] > 150 && rgba[i] > rgba[i + 2] + 40;
        return all ? static_cast<double>(road) / all : 0;
    }
    /// The row at a fraction of the height from the top.
    int Row(double fraction) const { return static_cast<int>(fraction * height); }
    /// Share of the pixels between two fractions of the height (from the top) that are dark (the interface's
    /// pills and panels' shade).
    double DarkShare(double top, double bottom) const {
        int dark = 0, all = 0;
        for (int y = Row(top); y < Row(bottom); ++y)
            for (int x = 0; x < width; ++x, ++all) {
                const uint8_t* p = At(x, y);
                dark += p[0] < 110 && p[1] < 110 && p[2] < 140;
            }
        return all ? static_cast<double>(dark) / all : 0;
    }
    /// Share of the pixels between two fractions of the height (from the top) whose colour is (nearly) white:
    /// interface text.
    double WhiteShare(double top, double bottom) const {
        int white = 0, all = 0;
        for (int y = Row(top); y < Row(bottom); ++y)
            for (int x = 0; x < width; ++x, ++all) {
                const uint8_t* p = At(x, y);
                white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            }
        return all ? static_cast<double>(white) / all : 0;
    }
};

TEST(GameScreensWindow, TheStartScreenTheHudTheReviveOfferAndTheWinScreen) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    engine::LaunchOptions options = testsupport::TestWindowOptions(kWidth, kHeight);
    options.scene = "game";
    options.sdkScript = "complete";
    engine::Application::Configure(options);
    // The gates' values and the random heights are drawn from the global generator.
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
            ASSERT_TRUE(render->usingGL());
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
        player.Run(0.8f);
        shoot("start_screen");

        ASSERT_TRUE(player.Launch());
        // The HUD in flight, a little way into the level.
        player.watch = [&] {
            if (LevelPlayer::HeadZ() < 26.0f) return;
            player.watch = nullptr;
            shoot("game_hud");
        };
        const std::string lost = player.LoseInTheWater();
        ASSERT_TRUE(lost.empty()) << lost;
        ASSERT_EQ(shots.size(), 2u);
        ASSERT_TRUE(player.RunUntil([] { return LevelPlayer::Settled(); }, 3.0f));
        player.Run(1.2f);
        ASSERT_EQ(LevelPlayer::CurrentType(), MenuType::GAME_OVER_REVIVE);
        shoot("revive_offer");

        const std::string revived = player.Revive();
        ASSERT_TRUE(revived.empty()) << revived;
        const std::string won = player.WinInTheTower();
        ASSERT_TRUE(won.empty()) << won;
        player.Run(1.5f);
        shoot("win_screen");

        // Declined: the next level's start section comes in while the old level sinks away.
        NoThanksButton* noThanks = engine::FindObjectOfType<NoThanksButton>();
        ASSERT_NE(noThanks, nullptr);
        noThanks->OnClick();
        for (const auto& [frames, name] : {std::pair{1, "reset_1"}, std::pair{11, "reset_12"},
                                           std::pair{18, "reset_30"}, std::pair{30, "reset_60"}}) {
            for (int i = 0; i < frames; ++i)
                player.Frame();
            shoot(name);
        }
    }
    window.Close();
    engine::RenderSettings::Reset();
    ASSERT_EQ(shots.size(), 8u);
    for (const Picture& p : shots) {
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        EXPECT_GT(p.Colours(), 50u) << "a flat picture";
        std::printf("brightness %.1f, white: top %.3f, middle %.3f, dark top band %.3f, road %.3f\n",
                    p.Brightness(), p.WhiteShare(0.0, 0.25), p.WhiteShare(0.333, 0.79),
                    p.DarkShare(0.021, 0.083), p.RoadShare());
    }
    const Picture &start = shots[0], &hud = shots[1], &revive = shots[2], &win = shots[3];
    // The start screen's title and the HUD's counters sit in their dark pills along the top.
    EXPECT_GT(start.WhiteShare(0.0, 0.25), 0.02) << "no title on the start screen";
    EXPECT_GT(start.DarkShare(0.021, 0.083), 0.1) << "no counters on the start screen";
    EXPECT_GT(hud.DarkShare(0.021, 0.083), 0.2) << "no HUD counters in the game";
    // The end screens dim the level and put their white panel in the middle.
    for (const Picture* end : {&revive, &win}) {
        EXPECT_LT(end->Brightness(), start.Brightness() - 25)
            << "the level is not dimmed under an end screen";
        EXPECT_GT(end->WhiteShare(0.333, 0.79), 0.3) << "no panel in the middle of an end screen";
    }
    // Never the sky alone: the level is on screen at the start, in flight and all through the next
    // level's arrival after the reset.
    for (size_t i : {0u, 1u, 5u, 6u, 7u})
        EXPECT_GT(shots[i].RoadShare(), 0.05) << "picture " << i;
    EXPECT_LT(start.WhiteShare(0.333, 0.79), 0.1);
    EXPECT_LT(hud.WhiteShare(0.333, 0.79), 0.3);
}

}  // namespace
