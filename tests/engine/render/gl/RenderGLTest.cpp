// The OpenGL ES back end, drawn into an offscreen window (SDL's offscreen driver gives an EGL
// context on Mesa's software rasteriser) and read back: lit colours, the clear colour, fog,
// textures, blob shadows and the --screenshot PNG. Skipped where no GL context can be made.

#include "support/EnvGuard.h"
#include "support/engine/TestScene.h"
#include "support/engine/VideoDriver.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/render/RenderTestScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using namespace render_test;

/// An RGBA image, top row first.
struct Image {
    // Four bytes per pixel with no row padding. Whoever fills it must set width and height to
    // match, since At() checks its arguments against those and not against the vector's size.
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    /// Pixel (x, y) counted from the top-left corner, channels 0..1.
    Color At(int x, int y) const {
        // A gtest ASSERT needs a void function, so a bad coordinate is recorded as a failure and a
        // default colour is returned; the test goes on without reading past the buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << width << "x" << height
                          << " image";
            return {};
        }
        // The operands are widened before multiplying, so the offset is computed in size_t. In a
        // 10-wide image, pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
        const uint8_t* p =
            rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    Color Centre() const { return At(width / 2, height / 2); }
};

/// Whether r, g, b of `actual` are within `tolerance` of `expected`, with a message otherwise.
::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 3.0f / 255.0f) {
    // The worst of the three channels decides, and alpha is not compared. The default tolerance
    // allows three byte steps, which leaves room for rounding in the shader and the framebuffer.
    const float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                              std::fabs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
        << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionFailure() << out.str();
}

// Brings a computed colour into the range a framebuffer byte can hold, so that a sum of lights
// above 1 is expected as 1. Alpha passes through unchanged.
Color Clamp01(const Color& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), c.a};
}

// Runs a scene inside a real window with a GL context. The set-up order matters: video driver,
// then window, then scene, because the scene's render system chooses its back end from the window
// it finds.
class RenderGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        PC_SKIP_WITHOUT_GL();
        driver_.emplace();
        ASSERT_TRUE(window_.Open(testsupport::TestWindowOptions()));
        ASSERT_TRUE(window_.hasGLContext());
        // The render system picks the GL back end when a window with a context is open.
        scene_.emplace();
    }
    // gtest calls this even when SetUp skipped or failed, so scene_ may be empty and the window
    // may not be open. The scene goes first, while the GL context it was drawing with still
    // exists.
    void TearDown() override {
        scene_.reset();
        window_.Close();
    }

    /// Runs one frame in the window and reads the game view back before it is shown.
    Image Frame() {
        // The read has to come between Tick and Present: once buffers are swapped, the content of
        // the back buffer is no longer guaranteed.
        window_.BeginFrame();
        scene_->Tick(1, 1.0f / 60.0f);
        Image image;
        EXPECT_TRUE(scene_->render()->ReadGameView(image.rgba, image.width, image.height));
        window_.Present();
        return image;
    }

    // Members are destroyed in reverse order, so the driver guard outlives both the window and the
    // scene.
    std::optional<testsupport::VideoDriverGuard> driver_;
    GameWindow window_;
    std::optional<testsupport::TestScene> scene_;
};

TEST_F(RenderGLTest, ALitCubeShowsItsLambertColourOnTheClearColour) {
    const Color background{0.2f, 0.4f, 0.6f, 1};
    MakeCamera({0, 0, -5}, Vector3::zero, background);
    // The direction the light travels, not the direction to the light, which is why it is negated
    // in the dot products below.
    const Vector3 toward = Vector3(0.3f, -0.5f, 1.0f).normalized();
    MakeLight(toward, Color::white, 0.9f);
    RenderSettings::ambientLight({0.2f, 0.25f, 0.3f, 1});
    const Color albedo{0.8f, 0.5f, 0.2f, 1};
    MakeCube("Cube", Vector3::zero, MakeMaterial("builtin:lit", albedo), {2, 2, 2});

    const Image image = Frame();
    EXPECT_EQ(scene_->render()->backendName(), "gl");
    ASSERT_EQ(image.width, Screen::width());
    ASSERT_EQ(image.height, Screen::height());
    // The face towards the camera faces -z; the light arrives along `toward`.
    const float ndl = std::max(0.0f, Vector3::Dot(Vector3::back, -toward));
    // The normalised z of `toward` is about 0.864, so the light adds 0.9 * 0.864 = 0.778 to the
    // ambient. Red becomes 0.8 * (0.2 + 0.778) = 0.78, and no channel reaches the clamp.
    const Color lit = Clamp01(albedo * (RenderSettings::ambientLight() + Color::white * (0.9f * ndl)));
    EXPECT_TRUE(Near(image.Centre(), lit));
    EXPECT_TRUE(Near(image.At(2, 2), background));
    EXPECT_TRUE(Near(image.At(image.width - 3, image.height - 3), background));
    // One cube is one draw; the background comes from the clear and adds none.
    EXPECT_EQ(scene_->render()->lastFrame().drawCalls, 1);

    // Seen from behind, the face towards the camera is the one facing +z: ambient only.
    Camera::main()->transform()->SetPositionAndRotation({0, 0, 5}, Quaternion::Euler(0, 180, 0));
    const Image back = Frame();
    // This face points away from the light: the dot product is about -0.864 and the max turns it
    // into 0. Without that, the light would be subtracted from the ambient.
    const float backNdl = std::max(0.0f, Vector3::Dot(Vector3::forward, -toward));
    EXPECT_EQ(backNdl, 0.0f);
    EXPECT_TRUE(Near(back.Centre(), Clamp01(albedo * RenderSettings::ambientLight())));
}

// One fog formula to try. `what` names the case in failure messages, and the density matters to
// the two exponential modes.
struct FogCase {
    const char* what;
    FogMode mode;
    float density;
};

TEST_F(RenderGLTest, FogFadesFarObjectsTowardTheFogColour) {
    MakeCamera({0, 0, -5});
    const Color albedo{0.1f, 0.3f, 0.9f, 1};
    // Unlit, so only fog changes the colour; the face towards the camera is 33 units ahead.
    MakeCube("Far", {0, 0, 30}, MakeMaterial("builtin:unlit", albedo), {4, 4, 4});
    // Raised to y = 0.9 so that it stays off the centre pixel, where the far cube is measured.
    MeshRenderer* nearby =
        MakeCube("Near", {0, 0.9f, -3}, MakeMaterial("builtin:unlit", albedo), {0.2f, 0.2f, 0.2f});
    const Color fogColor{1.0f, 0.95f, 0.9f, 1};
    // The camera is at z = -5 and the far cube's front face at 30 - 2 = 28, hence 33.
    const float distance = 33.0f;

    const Image clear = Frame();
    // Baseline without fog: it shows that the centre pixel really is the far cube before its
    // colour is used to judge the fog.
    EXPECT_TRUE(Near(clear.Centre(), albedo)) << "no fog";

    RenderSettings::fog(true);
    RenderSettings::fogColor(fogColor);
    RenderSettings::fogStartDistance(0.0f);
    RenderSettings::fogEndDistance(60.0f);
    const FogCase cases[] = {
        {"linear", FogMode::Linear, 0.0f},
        {"exponential", FogMode::Exponential, 0.03f},
        {"exponential squared", FogMode::ExponentialSquared, 0.03f},
    };
    for (const FogCase& c : cases) {
        RenderSettings::fogMode(c.mode);
        RenderSettings::fogDensity(c.density);
        // The share of the object's own colour that is left: 1 is no fog, 0 is all fog. Linear fog
        // from 0 to 60 gives (60 - 33) / 60 = 0.45 here.
        const float f = RenderSettings::FogFactor(distance);
        // Keeps the case meaningful. With a factor near 1 a renderer that ignored fog would pass,
        // and near 0 one that painted everything in the fog colour would.
        ASSERT_GT(f, 0.05f) << c.what;
        ASSERT_LT(f, 0.95f) << c.what;
        const Image foggy = Frame();
        EXPECT_TRUE(Near(foggy.Centre(), Color::Lerp(fogColor, albedo, f))) << c.what;
        // The near object barely changes.
        const Vector3 s = Camera::main()->WorldToScreenPoint(nearby->transform()->position());
        // Screen points count y from the bottom and image rows from the top, so the row is
        // flipped.
        const Color nearColour = foggy.At(static_cast<int>(s.x), foggy.height - 1 - static_cast<int>(s.y));
        // The near cube's front face is at z = -3.1, which is 1.9 ahead of the camera.
        EXPECT_TRUE(Near(nearColour, Color::Lerp(fogColor, albedo, RenderSettings::FogFactor(2.0f - 0.1f)),
                         4.0f / 255))
            << c.what;
    }
}

TEST_F(RenderGLTest, TexturesAreSampledWithTheirBottomRowFirst) {
    MakeCamera({0, 0, -1.2f});
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32);
    // Point sampling keeps each quarter of the quad one flat colour; a blending filter would mix
    // neighbours at the sampled pixels.
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = TextureWrapMode::Clamp;
    // Four colours in row order from the bottom: red and green are the lower row, blue and white
    // the upper one.
    texture->SetPixels({Color::red, Color::green, Color::blue, Color::white});
    texture->Apply();
    auto material = MakeMaterial("builtin:unlit", Color::white);
    material->SetTexture(texture);
    MakeRenderer("Quad", std::make_shared<Mesh>(MeshPrimitives::Quad()), material, Vector3::zero);

    Image image = Frame();
    const int qx = image.width / 2, qy = image.height / 2;
    // Both offsets come from the width so that the samples lie on the diagonals of the quad, which
    // is square on screen. Adding dy moves down the image, towards the texture's first row.
    const int dx = image.width / 8, dy = image.width / 8;
    EXPECT_TRUE(Near(image.At(qx - dx, qy + dy), Color::red)) << "bottom left";
    EXPECT_TRUE(Near(image.At(qx + dx, qy + dy), Color::green)) << "bottom right";
    EXPECT_TRUE(Near(image.At(qx - dx, qy - dy), Color::blue)) << "top left";
    EXPECT_TRUE(Near(image.At(qx + dx, qy - dy), Color::white)) << "top right";

    // Changed pixels are drawn once applied.
    texture->SetPixel(0, 0, Color::black);
    // The texture was already drawn once, so this shows that a later Apply reaches the GPU copy as
    // well. Green next to it must stay as it was.
    texture->Apply();
    image = Frame();
    EXPECT_TRUE(Near(image.At(qx - dx, qy + dy), Color::black));
    EXPECT_TRUE(Near(image.At(qx + dx, qy + dy), Color::green));
}

TEST_F(RenderGLTest, BlendingAndBlobShadowsDarkenWhatIsBehind) {
    // From (0, 6, -6), tilted down 45 degrees, the view axis passes through the origin, the ground
    // point directly below the caster.
    MakeCamera({0, 6, -6}, {45, 0, 0}, Color::black);
    const Color groundColour{0.9f, 0.9f, 0.9f, 1};
    // One unit thick and centred at -0.5, so its top surface is at y = 0, where the sample points
    // lie.
    MeshRenderer* ground =
        MakeCube("Ground", {0, -0.5f, 0}, MakeMaterial("builtin:unlit", groundColour), {20, 1, 20});
    MeshRenderer* caster =
        MakeCube("Caster", {0, 1.5f, 0}, MakeMaterial("builtin:unlit", Color::red), {0.5f, 0.5f, 0.5f});
    caster->castShadows(true);
    const Image lit = Frame();
    // The caster accounts for the single shadow, so the ground does not add one of its own.
    ASSERT_EQ(scene_->render()->lastFrame().shadows, 1);
    // The sight line to this point has z = -y, so it passes well in front of the caster at both
    // heights and the cube does not hide the shadow.
    const Vector3 under = Camera::main()->WorldToScreenPoint({0, 0, 0});
    const Vector3 aside = Camera::main()->WorldToScreenPoint({1.2f, 0, 0});
    auto at = [](const Image& image, const Vector3& s) {
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at(lit, aside), groundColour)) << "no shadow away from the caster";
    const Color shaded = at(lit, under);
    EXPECT_LT(shaded.r, groundColour.r - 0.1f) << "the shadow darkens the ground under the caster";
    // Higher up, the shadow is fainter.
    caster->transform()->position({0, 4.0f, 0});
    const Image higher = Frame();
    // The two bounds together ask for a shadow that is weaker than before but still there.
    EXPECT_GT(at(higher, under).r, shaded.r + 0.03f);
    EXPECT_LT(at(higher, under).r, groundColour.r - 0.01f);

    // Half-transparent white over the ground (the shadow gone) blends halfway.
    caster->castShadows(false);
    // Tilted 45 degrees, the quad squarely faces the camera, and the sight line to `aside` crosses
    // it just above the ground. Half of white over 0.9 gives 0.45 + 0.5 = 0.95.
    MakeRenderer("Glass", std::make_shared<Mesh>(MeshPrimitives::Quad()),
                 MakeMaterial("builtin:transparent", Color(1, 1, 1, 0.5f)), {1.2f, 0.5f, 0},
                 {1.5f, 1.5f, 1.5f})
        ->transform()
        ->eulerAngles({45, 0, 0});
    // The scene has no light, so full white ambient lets a lit glass keep its own white.
    RenderSettings::ambientLight(Color::white);
    const Image glass = Frame();
    EXPECT_TRUE(Near(at(glass, aside), Color::Lerp(groundColour, Color::white, 0.5f), 4.0f / 255));
    (void)ground;
}

TEST_F(RenderGLTest, ScreenDrawsLandOnTheirPixelsOverTheScene) {
    MakeCamera({0, 0, -5}, Vector3::zero, Color::black);
    MakeCube("Cube", Vector3::zero, MakeMaterial("builtin:unlit", Color::white), {3, 3, 3});
    // Queues its panel again in every Update, so the draw belongs to the frame that Tick is
    // running.
    struct Overlay : GameBehaviour {
        std::shared_ptr<Mesh> quad = std::make_shared<Mesh>(MeshPrimitives::Quad());
        // A lit material on purpose: with no light in the scene, the full red expected below shows
        // that screen draws are not shaded.
        std::shared_ptr<Material> panel = MakeMaterial("builtin:lit", Color(1, 0, 0, 0.5f));
        Vector3 centre;
        void Update() override {
            // Positions and scale are in pixels. The unit quad scaled to 40 by 20 reaches 20
            // pixels to either side of the centre and 10 above and below.
            Graphics::DrawMeshOnScreen(quad, Matrix4x4::TRS(centre, Quaternion::identity, {40, 20, 1}),
                                       panel);
        }
    };
    Overlay* overlay = GameObject::Create("Overlay")->AddComponent<Overlay>();
    // Set before Frame(), because Update reads it during that frame's tick.
    overlay->centre = {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0};
    const Image image = Frame();
    // Half-transparent red over the white cube, with no light on it; outside the panel, the cube.
    EXPECT_TRUE(Near(image.Centre(), {1, 0.5f, 0.5f, 1}, 4.0f / 255));
    // 25 pixels across and 15 up are just past the panel's edges of 20 and 10, yet still on the
    // cube. A panel drawn at the wrong scale would show here.
    EXPECT_TRUE(Near(image.At(image.width / 2 + 25, image.height / 2), Color::white));
    EXPECT_TRUE(Near(image.At(image.width / 2, image.height / 2 - 15), Color::white));
}

// Opens no window itself: RunApplication does that from the launch options, so the fixture
// provides just the video driver and a folder for the PNG files.
class ScreenshotGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        PC_SKIP_WITHOUT_GL();
        driver_.emplace();
    }
    std::optional<testsupport::VideoDriverGuard> driver_;
    ScratchFolder scratch;
};

TEST_F(ScreenshotGLTest, TheLastFrameIsSavedAsAPngOfTheGameView) {
    LaunchOptions o = testsupport::TestWindowOptions();
    o.frames = 30;
    o.screenshotPath = scratch / "shot.png";
    const Color background{0.9f, 0.6f, 0.3f, 1};
    const Color albedo{0.2f, 0.7f, 0.4f, 1};
    int viewWidth = 0, viewHeight = 0;
    // The callback builds the scene inside the run and notes the view size while the application
    // is up; the checks after the run compare the PNG with those values.
    const int code = RunApplication(o, [&](Engine&) {
        MakeCamera({0, 0, -5}, Vector3::zero, background);
        MakeCube("Cube", Vector3::zero, MakeMaterial("builtin:unlit", albedo), {2, 2, 2});
        viewWidth = Screen::width();
        viewHeight = Screen::height();
    });
    ASSERT_EQ(code, 0);
    Image png;
    std::string error;
    ASSERT_TRUE(PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
    EXPECT_EQ(png.width, viewWidth);
    EXPECT_EQ(png.height, viewHeight);
    // Guards the two comparisons above, which would also hold if every size were 0.
    EXPECT_GT(viewWidth, 0);
    EXPECT_TRUE(Near(png.Centre(), albedo));
    EXPECT_TRUE(Near(png.At(1, 1), background));
    EXPECT_TRUE(Near(png.At(png.width - 2, png.height - 2), background));
    EXPECT_EQ(RunReport::GetString("render.backend"), "gl");
    // 30 frames with one cube each. The report is read after RunApplication has returned, so its
    // values must outlast the run.
    EXPECT_EQ(RunReport::GetCounter("render.drawCalls"), 30.0);
}

TEST_F(ScreenshotGLTest, AHeadlessRunDrawsItsScreenshotOffscreenAtTheRequestedSize) {
    // Even where a display driver is named, a headless run never shows a window.
    testsupport::EnvGuard display("SDL_VIDEODRIVER", "x11");
    // Two sizes in one process, so a size kept over from the first run would fail the second.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        LaunchOptions o;
        o.headless = true;
        o.frames = 4;
        o.windowWidth = width;
        o.windowHeight = height;
        o.windowSizeGiven = true;
        o.screenshotPath = scratch / "headless.png";
        const Color background{0.1f, 0.2f, 0.8f, 1};
        const int code = RunApplication(o, [&](Engine&) {
            // Nothing but a camera, so the whole picture should be the clear colour, its centre
            // included.
            MakeCamera({0, 0, -5}, Vector3::zero, background);
        });
        ASSERT_EQ(code, 0);
        Image png;
        std::string error;
        ASSERT_TRUE(PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
        EXPECT_EQ(png.width, width);
        EXPECT_EQ(png.height, height);
        EXPECT_TRUE(Near(png.Centre(), background));
        EXPECT_EQ(RunReport::GetString("render.backend"), "gl");
        // Both passes use the same path. Removing the file means the second cannot pass by reading
        // the first one's picture.
        std::filesystem::remove(o.screenshotPath);
    }
}

}  // namespace
}  // namespace engine
