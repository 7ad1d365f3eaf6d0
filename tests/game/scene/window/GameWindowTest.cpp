// The game scene drawn for real, the way the program starts it with --scene game, in an offscreen
// window (SDL's offscreen driver gives an EGL context on Mesa's software rasteriser); the
// --screenshot PNG is read back. Skipped where no GL context can be made. PAPERCUT_SHOTS_DIR, when
// set, keeps a copy of every picture there to look at.

#include "support/TempDir.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/PngFile.h"
#include "game/GameStartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

/// Renders `frames` frames of the game scene and reads the last one back.
Picture Shoot(int frames, const std::string& name) {
    testsupport::TempDir scratch("game_window");
    engine::LaunchOptions o = testsupport::TestWindowOptions(540, 960);
    o.scene = "game";
    o.frames = frames;
    o.screenshotPath = scratch.path() + "/" + name + ".png";
    Picture png;
    const int code = engine::RunApplication(o, [](engine::Engine& engine) { SetupFirstScene(engine); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(engine::RunReport::GetString("render.backend"), "gl");
    std::string error;
    EXPECT_TRUE(engine::PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
    if (const char* keep = std::getenv("PAPERCUT_SHOTS_DIR"))
        std::filesystem::copy_file(o.screenshotPath, std::string(keep) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    return png;
}

/// Share of the lower half of the picture that is the road's warm floor (red well above blue).
float RoadShare(const Picture& png) {
    int road = 0, all = 0;
    for (int y = png.height / 2; y < png.height; y += 3)
        for (int x = 0; x < png.width; x += 3) {
            const uint8_t* p = png.At(x, y);
            road += p[0] > 150 && p[0] > p[2] + 40;
            ++all;
        }
    return all ? static_cast<float>(road) / static_cast<float>(all) : 0.0f;
}

// The very first frame the player sees already has the level under the sky, and so has the start
// screen a second later.
TEST(GameWindow, TheFirstFrameAndTheStartScreenShowTheLevel) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    for (const auto& [frames, name] :
         {std::pair{1, "game_first_frame"}, std::pair{60, "game_start_screen"}}) {
        const Picture png = Shoot(frames, name);
        ASSERT_GT(png.width, 0) << name;
        EXPECT_GT(RoadShare(png), 0.2f) << name << ": the road fills too little of the lower half";
        // Sky at the top: blue above red.
        const uint8_t* top = png.At(png.width / 2, 2);
        EXPECT_GT(top[2], top[0]) << name;
    }
}

}  // namespace
