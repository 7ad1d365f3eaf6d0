// The loading screen and the ad overlay drawn for real (SDL's offscreen driver): the loading bar
// fills in its colour, and an interstitial asked for during loading covers the screen with its
// labelled card. PAPERCUT_KEEP_SCREENSHOTS=DIR keeps the pictures.
#include "support/TempDir.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/PngFile.h"
#include "game/GameStartup.h"
#include "services/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Color;

/// Asks for an interstitial at a given frame (no video is loaded that early in a live run).
class AdProbe : public engine::GameBehaviour {
public:
    int adFrame = -1;
    int frame = 0;
    void Update() override {
        if (++frame == adFrame) sdk::PublisherSdk::Instance().ShowInterstitial("gameEnd", true, nullptr);
    }
};

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    /// Pixels of the rectangle (top row 0) drawn in about `color`.
    int Count(int x0, int y0, int x1, int y1, const Color& color) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
                if (std::fabs(p[0] / 255.0f - color.r) < 0.08f &&
                    std::fabs(p[1] / 255.0f - color.g) < 0.08f && std::fabs(p[2] / 255.0f - color.b) < 0.08f)
                    ++n;
            }
        return n;
    }
};

struct Shot {
    const char* name;
    int frames;
    int adFrame;
};

class AdOverlayWindowTest : public ::testing::TestWithParam<Shot> {};

TEST_P(AdOverlayWindowTest, TheLoadingScreenAndTheAdOverlayDraw) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir scratch("ads");
    const Shot& shot = GetParam();
    engine::LaunchOptions o = testsupport::TestWindowOptions(540, 960);
    o.frames = shot.frames;
    o.dataDir = scratch.path();
    o.screenshotPath = scratch.path() + "/shot.png";
    const int code = engine::RunApplication(o, [&](engine::Engine& engine) {
        SetupFirstScene(engine);
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<AdProbe>();
        engine::Object::DontDestroyOnLoad(probe->gameObject());
        probe->adFrame = shot.adFrame;
    });
    ASSERT_EQ(code, 0);
    ASSERT_EQ(engine::RunReport::GetString("render.backend"), "gl");
    if (const char* keep = std::getenv("PAPERCUT_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(o.screenshotPath, std::string(keep) + "/ads_" + shot.name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    Picture png;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
    ASSERT_EQ(png.width, 540);
    const Color barFill{1.0f, 0.78f, 0.2f, 1};
    const Color card{0.98f, 0.96f, 0.90f, 1};
    // The bar: 360 x 32 pixels around (270, 810); its fill grows from the left.
    const int filled = png.Count(90, 795, 450, 825, barFill);
    if (shot.adFrame < 0) {
        EXPECT_GT(filled, 300) << "the bar has begun to fill";
        EXPECT_LT(filled, 360 * 30 / 2) << "and is far from full";
        return;
    }
    // The card covers the middle.
    EXPECT_GT(png.Count(100, 300, 440, 600, card), 340 * 300 * 8 / 10);
    EXPECT_EQ(filled, 0) << "the bar is under the shade";
    // The close control, greyed while its countdown runs, stands out of the shade.
    const Color shade{0.07f, 0.08f, 0.16f, 1};
    EXPECT_GT(png.Count(0, 0, 540, 150, shade), 540 * 150 * 9 / 10) << "the shade";
    EXPECT_LT(png.Count(160, 800, 380, 850, shade), 220 * 50 / 5) << "the close control (its label aside)";
}

INSTANTIATE_TEST_SUITE_P(Shots, AdOverlayWindowTest,
                         ::testing::Values(Shot{"loading", 30, -1}, Shot{"interstitial", 40, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
