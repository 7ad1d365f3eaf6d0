// The interface gallery drawn for real at 540 × 960 and 1080 × 1920 in an offscreen window:
// the screenshots show the title as text (strokes, not a block), the icons in their colours
// where the scene puts them, and the same layout at both sizes. Skipped where no GL context can
// be made.
#include "support/TempDir.h"
#include "support/engine/VideoDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationLoop.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunReport.h"
#include "engine/render/PngFile.h"
#include "engine/ui/CanvasFrame.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameStartup.h"
#include "game/gallery/UiGallery.h"
#include "game/ui/MenuElement.h"
#include "game/ui/MenuSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Rect;

/// Keeps the gallery's moving parts still (so two runs draw the same picture) and notes where
/// some objects are on screen, in PNG pixels (top row 0).
class GalleryProbe : public engine::GameBehaviour {
public:
    std::map<std::string, Rect>* rects = nullptr;
    /// Objects clicked by path on the given frames, and what the gallery counted after them.
    std::map<int, std::string> clicks;
    int* coins = nullptr;
    void LatePhase() override {
        ++frame_;
        const std::vector<UiGallery*> galleries = engine::FindObjectsOfType<UiGallery>();
        if (galleries.empty()) return;
        UiGallery* gallery = galleries.front();
        if (engine::Image* ring = gallery->ring.get()) ring->fillAmount(0.7f);
        if (engine::RectTransform* bar = gallery->progress.get()) bar->anchorMax({0.6f, 1.0f});
        // The pop-up comes in at once, so that the picture does not depend on the frame rate.
        gallery->panelSeconds = 0.0f;
        if (MenuElement* element = gallery->panelElement.get())
            for (MenuSetting& s : element->menuSettings) {
                s.durationShowPosition = s.durationShowScale = s.durationShowAlpha = 0.0f;
                s.durationShowRotation = s.durationShowSize = 0.0f;
            }
        if (auto it = clicks.find(frame_); it != clicks.end()) {
            EXPECT_TRUE(engine::EventSystem::current()->Click(it->second));
        }
        if (coins) *coins = gallery->coins();
        for (const char* path : {"Canvas/Heading/Title", "Canvas/TopBar/Coins/Coin", "Canvas/Buttons/Play",
                                 "Canvas/TopBar/Settings/Icon", "Canvas/Revive/Ring", "Canvas/Shop/Pager",
                                 "Canvas/Popup/Dialog/Preview", "Canvas/Popup/Dialog/Note"}) {
            engine::Transform* t = gallery->transform()->parent()->Find(path);
            if (!t) continue;
            engine::UiAffine m;
            if (!engine::CanvasFrame::ScreenTransform(t->gameObject(), m)) continue;
            const Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->rect();
            const engine::Vector2 lo = m.Apply({r.xMin(), r.yMin()}), hi = m.Apply({r.xMax(), r.yMax()});
            const float h = static_cast<float>(engine::Screen::height());
            (*rects)[path] = {lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y};
        }
    }
    int LatePhaseOrder() const override { return 100000; }

private:
    int frame_ = 0;
};

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::map<std::string, Rect> rects;
    Color At(int x, int y) const {
        const uint8_t* p =
            rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    /// Share of the pixels of rect r that pass `test`.
    float Share(const Rect& r, const std::function<bool(const Color&)>& test) const {
        int hit = 0, all = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                ++all;
                hit += test(At(x, y));
            }
        return all ? static_cast<float>(hit) / static_cast<float>(all) : 0.0f;
    }
};

Shot RunGallery(int width, int height, const std::string& file, std::map<int, std::string> clicks = {},
                int* coins = nullptr) {
    engine::LaunchOptions o = testsupport::TestWindowOptions(width, height);
    o.scene = "ui_gallery";
    o.frames = 12;
    o.screenshotPath = file;
    Shot shot;
    const int code = engine::RunApplication(o, [&](engine::Engine& engine) {
        SetupFirstScene(engine);
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<GalleryProbe>();
        probe->rects = &shot.rects;
        probe->clicks = std::move(clicks);
        probe->coins = coins;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(engine::RunReport::GetString("render.backend"), "gl");
    std::string error;
    EXPECT_TRUE(engine::PngFile::Read(file, shot.width, shot.height, shot.rgba, error)) << error;
    return shot;
}

bool White(const Color& c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Gold(const Color& c) {
    return c.r > 0.85f && c.g > 0.5f && c.g < 0.9f && c.b < 0.35f;
}
bool Green(const Color& c) {
    return c.g > 0.6f && c.r < 0.45f && c.b < 0.6f;
}
bool Orange(const Color& c) {
    return c.r > 0.9f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f;
}

TEST(GalleryWindow, TextIconsAndLayoutShowTheSameAtBothSizes) {
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir scratch("gallery");
    const Shot small = RunGallery(540, 960, scratch / "small.png");
    const Shot large = RunGallery(1080, 1920, scratch / "large.png");
    ASSERT_EQ(small.width, 540);
    ASSERT_EQ(large.width, 1080);

    for (const Shot* shot : {&small, &large}) {
        const std::string size = std::to_string(shot->width);
        ASSERT_EQ(shot->rects.size(), 8u) << size;
        // The title is text: white strokes on the background, neither empty nor a filled block.
        const float title = shot->Share(shot->rects.at("Canvas/Heading/Title"), White);
        EXPECT_GT(title, 0.08f) << size;
        EXPECT_LT(title, 0.6f) << size;
        // Icons in their colours where the scene puts them.
        EXPECT_GT(shot->Share(shot->rects.at("Canvas/TopBar/Coins/Coin"), Gold), 0.3f) << size;
        EXPECT_GT(shot->Share(shot->rects.at("Canvas/TopBar/Settings/Icon"), White), 0.2f) << size;
        EXPECT_GT(shot->Share(shot->rects.at("Canvas/Buttons/Play"), Green), 0.5f) << size;
        const float ring = shot->Share(shot->rects.at("Canvas/Revive/Ring"), Orange);
        EXPECT_GT(ring, 0.15f) << size;  // a ring, 70 % filled: far from a disc
        EXPECT_LT(ring, 0.5f) << size;
        // The pager clips its pages: nothing of the second page shows to the right of it.
        const Rect pager = shot->rects.at("Canvas/Shop/Pager");
        const Rect beyond{pager.xMax() + 0.008f * static_cast<float>(shot->width), pager.y,
                          0.02f * static_cast<float>(shot->width), pager.height};
        EXPECT_LT(shot->Share(beyond,
                              [](const Color& c) {
                                  return std::min({c.r, c.g, c.b}) < 0.97f;
                              }),
                  0.01f)
            << size;
    }

    // The same layout: averaged over blocks of 4 × 4 pixels of the small picture (8 × 8 of the
    // large one, allowed to sit up to one small pixel off, as edges on half pixels round either
    // way),
    // the two agree everywhere but for a few blocks. Glyphs rasterised at different sizes differ
    // only in their edges, which the blocks average out; anything laid out elsewhere would
    // differ by whole blocks.
    auto block = [](const Shot& shot, int x0, int y0, int size) {
        Color sum{0, 0, 0, 1};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Color c =
                    shot.At(std::clamp(x0 + x, 0, shot.width - 1), std::clamp(y0 + y, 0, shot.height - 1));
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
            }
        const float n = static_cast<float>(size * size);
        return Color{sum.r / n, sum.g / n, sum.b / n, 1};
    };
    int off = 0, blocks = 0;
    for (int by = 0; by < small.height / 4; ++by)
        for (int bx = 0; bx < small.width / 4; ++bx) {
            const Color a = block(small, bx * 4, by * 4, 4);
            float best = 1e9f;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const Color b = block(large, bx * 8 + dx, by * 8 + dy, 8);
                    best = std::min(best, std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b));
                }
            off += best > 0.12f;
            ++blocks;
        }
    EXPECT_LT(off, blocks / 100) << "blocks that differ between the two sizes";
}

TEST(GalleryWindow, ButtonsClickedByPathOpenThePopUpWithItsLivePreview) {
    // The pop-up is a menu element: its show is made instant above, so that it is in when the
    // screenshot is taken whatever the frame rate.
    PC_SKIP_WITHOUT_GL();
    testsupport::VideoDriverGuard driver;
    testsupport::TempDir scratch("gallery");
    int coins = 0;
    const Shot closed = RunGallery(540, 960, scratch / "closed.png");
    const Shot open =
        RunGallery(540, 960, scratch / "open.png",
                   {{2, "Scene/Canvas/TopBar/Coins/Add"}, {3, "Scene/Canvas/ShowPanel"}}, &coins);
    ASSERT_EQ(open.width, 540);
    EXPECT_EQ(coins, 1250 + 250);
    // Behind the pop-up the screen is dimmed: the title is no longer white.
    EXPECT_GT(closed.Share(closed.rects.at("Canvas/Heading/Title"), White), 0.08f);
    EXPECT_LT(open.Share(open.rects.at("Canvas/Heading/Title"), White), 0.01f);
    // The dialog's face is white around its note.
    EXPECT_GT(open.Share(open.rects.at("Canvas/Popup/Dialog/Note"), White), 0.6f);
    // The preview camera's cube shows in the pop-up: warm, shaded faces on the white dialog.
    const auto warm = [](const Color& c) { return c.r > c.b + 0.1f && c.r < 0.97f; };
    EXPECT_GT(open.Share(open.rects.at("Canvas/Popup/Dialog/Preview"), warm), 0.04f);
    EXPECT_LT(closed.Share(closed.rects.at("Canvas/Popup/Dialog/Preview"), warm), 0.01f);
}

}  // namespace
