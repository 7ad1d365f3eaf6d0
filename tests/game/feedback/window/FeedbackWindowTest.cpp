// The sandbox's floating "+1" and ring drawn for real: the debug key adds a section during a
// windowed run (SDL's offscreen driver), and the screenshot taken a little later shows the text
// and the ring in their colour over the scene. PAPERCUT_KEEP_SCREENSHOTS=DIR keeps the picture.
#include "support/TempDir.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextLabel.h"
#include "game/GameStartup.h"
#include "game/feedback/CircleLineEffect.h"
#include "game/feedback/SectionGainFeedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector3;

/// Presses A for one frame at `pressFrame`, and remembers where the text and ring were on screen
/// in the last frame drawn (PNG pixels, top row 0).
class KeyProbe : public engine::GameBehaviour {
public:
    int pressFrame = 30;
    int frame = 0;
    std::vector<engine::Vector2>* texts = nullptr;
    std::vector<engine::Vector2>* rings = nullptr;
    Color* color = nullptr;
    void Update() override {
        if (const auto* feedback = engine::FindObjectOfType<SectionGainFeedback>()) *color = feedback->color;
        ++frame;
        if (frame == pressFrame) engine::InputState::FeedKey(engine::KeyCode::A, true);
        if (frame == pressFrame + 1) engine::InputState::FeedKey(engine::KeyCode::A, false);
    }
    void LatePhase() override {
        texts->clear();
        rings->clear();
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        auto onScreen = [&](const engine::Transform* t, std::vector<engine::Vector2>* out) {
            const Vector3 p = camera->WorldToScreenPoint(t->position());
            if (p.z > 0) out->push_back({p.x, static_cast<float>(engine::Screen::height()) - p.y});
        };
        for (const engine::TextLabel* label : engine::FindObjectsOfType<engine::TextLabel>())
            onScreen(label->transform(), texts);
        for (const CircleLineEffect* ring : engine::FindObjectsOfType<CircleLineEffect>())
            onScreen(ring->transform(), rings);
    }
    int LatePhaseOrder() const override { return 100000; }
};

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Color At(int x, int y) const {
        const uint8_t* p =
            rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

/// Pixels within `half` of `at` drawn in about `color` (antialiased edges and fog aside).
int CountAround(const Image& png, const engine::Vector2& at, int half, const Color& color) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
        for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
            const Color c = png.At(x, y);
            if (std::fabs(c.r - color.r) < 0.12f && std::fabs(c.g - color.g) < 0.12f &&
                std::fabs(c.b - color.b) < 0.12f)
                ++n;
        }
    }
    return n;
}

struct Moment {
    int frames;    // frames run; the key goes down at frame 30
    bool visible;  // the text and the ring are still on screen
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.frames << " frames";
}

class FeedbackWindowTest : public ::testing::TestWithParam<Moment> {};

TEST_P(FeedbackWindowTest, TheDebugKeysTextAndRingShowInTheirColourThenGo) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir scratch("feedback");
    const Moment& m = GetParam();

    engine::LaunchOptions o = testsupport::TestWindowOptions(540, 960);
    o.scene = "sandbox";
    o.frames = m.frames;
    o.screenshotPath = scratch.path() + "/feedback.png";
    std::vector<engine::Vector2> texts, rings;
    Color color;
    const int code = engine::RunApplication(o, [&](engine::Engine& engine) {
        SetupFirstScene(engine);
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<KeyProbe>();
        probe->texts = &texts;
        probe->rings = &rings;
        probe->color = &color;
    });
    ASSERT_EQ(code, 0);
    ASSERT_EQ(engine::RunReport::GetString("render.backend"), "gl");
    if (const char* keep = std::getenv("PAPERCUT_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(o.screenshotPath,
                                   std::string(keep) + "/feedback_" + std::to_string(m.frames) + ".png",
                                   std::filesystem::copy_options::overwrite_existing);

    Image png;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(o.screenshotPath, png.width, png.height, png.rgba, error)) << error;
    // The screen and the picture share a size in this test (no letterbox).
    ASSERT_EQ(png.width, 540);
    if (!m.visible) {
        EXPECT_TRUE(texts.empty());
        EXPECT_TRUE(rings.empty());
        const engine::Vector2 middle{png.width / 2.0f, png.height / 2.0f};
        EXPECT_LT(CountAround(png, middle, png.height / 2, color), 20) << "no trace of the feedback";
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_GT(CountAround(png, texts[0], 40, color), 60)
        << "the text at " << texts[0].x << ", " << texts[0].y;
    // The ring spreads a good way round its centre at the flight camera's distance.
    EXPECT_GT(CountAround(png, rings[0], 200, color), 100)
        << "the ring at " << rings[0].x << ", " << rings[0].y;
}

// 0.23 s after the press (popped up, ring expanding) and 2.6 s after it (both gone).
INSTANTIATE_TEST_SUITE_P(Moments, FeedbackWindowTest, ::testing::Values(Moment{44, true}, Moment{186, false}),
                         [](const auto& info) { return "Frame" + std::to_string(info.param.frames); });

}  // namespace
