// The flight sandbox drawn for real: the program's start path with --scene sandbox in an offscreen
// window (SDL's offscreen driver gives an EGL context on Mesa's software rasteriser), 60 frames,
// then the --screenshot PNG is read back. Skipped where no GL context can be made.

#include "support/TempDir.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "game/GameStartup.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector3;

engine::LaunchOptions SandboxWindow() {
    engine::LaunchOptions o = testsupport::TestWindowOptions(540, 960);
    o.scene = "sandbox";
    return o;
}

/// Where the strip's sections were on screen in the last frame drawn, in PNG pixels (top row 0).
/// Also keeps the fog colour of that frame. Writes into the test's variables (it dies with the
/// engine at the end of the run).
class StripProbe : public engine::GameBehaviour {
public:
    std::vector<engine::Vector2>* points = nullptr;
    Color* fog = nullptr;
    void LatePhase() override {
        points->clear();
        *fog = engine::RenderSettings::fogColor();
        const engine::Camera* camera = engine::Camera::main();
        const Paper* paper = Paper::main.get();
        if (!camera || !paper) return;
        for (const auto& s : paper->paperSections) {
            const Vector3 p = camera->WorldToScreenPoint(s->transform()->position());
            if (p.z > 0) points->push_back({p.x, static_cast<float>(engine::Screen::height()) - p.y});
        }
    }
    int LatePhaseOrder() const override { return 100000; }  // after the camera rig
};

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Color At(int x, int y) const {
        const uint8_t* p =
            rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

/// Paper white: bright and colourless (the sky is blue, the floor pink, the rails blue).
bool PaperWhite(const Color& c) {
    const float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
    return lo > 0.82f && hi - lo < 0.08f;
}

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

TEST(SandboxWindow, SixtyFramesShowTheSkyTheLevelAndThePaperStrip) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir scratch("sandbox");

    engine::LaunchOptions o = SandboxWindow();
    o.frames = 60;
    o.screenshotPath = scratch.path() + "/sandbox.png";
    std::vector<engine::Vector2> strip;
    Color fog;
    const int code = engine::RunApplication(o, [&](engine::Engine& engine) {
        SetupFirstScene(engine);
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<StripProbe>();
        probe->points = &strip;
        probe->fog = &fog;
    });
    ASSERT_EQ(code, 0);
    ASSERT_EQ(engine::RunReport::GetString("render.backend"), "gl");

    Image png;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
    ASSERT_GT(png.width, 0);

    // Not blank: many colours (lit faces, fog, the ribbon's shading).
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < png.rgba.size(); i += 4 * 7)
        colours.insert(png.rgba[i] << 16 | png.rgba[i + 1] << 8 | png.rgba[i + 2]);
    EXPECT_GT(colours.size(), 50u);

    // The top of the picture is sky: the fog colour.
    for (int x : {2, png.width / 2, png.width - 3})
        EXPECT_TRUE(Near(png.At(x, 2), fog, 3.0f / 255)) << "top pixel at x " << x;

    // Paper white where the strip is: within a few pixels of most of its sections' projections
    // (drawn poses are interpolated between physics steps; the ribbon is a few pixels wide).
    ASSERT_EQ(strip.size(), 30u) << "the strip is in front of the camera";
    int near = 0;
    for (const engine::Vector2& p : strip) {
        bool found = false;
        for (int dy = -4; dy <= 4 && !found; ++dy)
            for (int dx = -4; dx <= 4 && !found; ++dx) {
                const int x = static_cast<int>(std::lround(p.x)) + dx,
                          y = static_cast<int>(std::lround(p.y)) + dy;
                found = png.Inside(x, y) && PaperWhite(png.At(x, y));
            }
        near += found;
    }
    EXPECT_GE(near, 24) << "sections with paper white around their projection";

    // And white is the strip's alone: none in the top fifth (sky only) of the picture.
    int whiteUp = 0;
    for (int y = 0; y < png.height / 5; ++y)
        for (int x = 0; x < png.width; ++x)
            whiteUp += PaperWhite(png.At(x, y));
    EXPECT_EQ(whiteUp, 0);
}

}  // namespace
