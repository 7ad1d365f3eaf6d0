// A text label drawn by the OpenGL back end into an offscreen window and read back: the glyph
// atlas reaches the GPU as white-with-alpha and the label's colour shows where the glyph is.
// Skipped where no GL context or no font is available.

#include "support/engine/TestScene.h"
#include "support/engine/VideoDriver.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/render/RenderTestScene.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(TextLabelGLTest, AGlyphShowsTheLabelColourOverTheBackground) {
    if (Font::DefaultFile().empty())
        GTEST_SKIP() << "no DejaVu Sans Bold font found (install fonts-dejavu-core)";
    testsupport::VideoDriverGuard driver;
    GameWindow window;
    if (!window.Open(testsupport::TestWindowOptions()) || !window.hasGLContext())
        GTEST_SKIP() << "no OpenGL context can be made here (SDL_VIDEODRIVER=" << testsupport::VideoDriver()
                     << ")";
    {
        testsupport::TestScene scene;
        RenderSystem& render = *scene.render();
        const Color background{0.1f, 0.2f, 0.6f, 1.0f};
        render_test::MakeCamera({0, 0, -5}, Vector3::zero, background);
        GameObject* go = GameObject::Create("Label");
        TextLabel* label = go->AddComponent<TextLabel>();
        // A bold capital I: a solid bar through the middle of the view.
        label->text("I");
        label->fontSize(3.0f);
        label->color(Color::red);

        window.BeginFrame();
        scene.Tick(1, 1.0f / 60.0f);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(render.ReadGameView(rgba, width, height));
        window.Present();
        ASSERT_GT(width, 0);
        const auto at = [&](int x, int y) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
            return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        };
        const Color centre = at(width / 2, height / 2);
        EXPECT_NEAR(centre.r, 1.0f, 0.02f);
        EXPECT_NEAR(centre.g, 0.0f, 0.02f);
        EXPECT_NEAR(centre.b, 0.0f, 0.02f);
        const Color corner = at(2, 2);
        EXPECT_NEAR(corner.r, background.r, 0.02f);
        EXPECT_NEAR(corner.b, background.b, 0.02f);
        // The bar is narrower than the view: left and right of it the background shows.
        const Color side = at(width / 8, height / 2);
        EXPECT_NEAR(side.b, background.b, 0.02f);
        EXPECT_EQ(render.lastFrame().drawCalls, 1);
    }
    window.Close();
}

}  // namespace
}  // namespace engine
