#include "engine/platform/FramePacer.h"
#include "engine/platform/GameViewLayout.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using engine::GameViewLayout;
using engine::Vector2;

namespace {

TEST(GameViewLayoutTest, LetterboxesToNineBySixteen) {
    struct Case {
        int ww, wh, dw, dh;
        int x, y, w, h;
    };
    const Case cases[] = {
        {540, 960, 540, 960, 0, 0, 540, 960},         // exact fit
        {1080, 960, 1080, 960, 270, 0, 540, 960},     // wide: bars left and right
        {540, 1200, 540, 1200, 0, 120, 540, 960},     // tall: bars above and below
        {540, 960, 1080, 1920, 0, 0, 1080, 1920},     // high density: the view is in pixels
        {1920, 1080, 1920, 1080, 656, 0, 608, 1080},  // landscape full screen
        {0, 0, 0, 0, 0, 0, 1, 1},                     // degenerate sizes stay usable
    };
    for (const Case& c : cases) {
        const GameViewLayout l = GameViewLayout::Make(c.ww, c.wh, c.dw, c.dh);
        SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " @ " << c.dw << "x" << c.dh);
        EXPECT_EQ(l.view.x, c.x);
        EXPECT_EQ(l.view.y, c.y);
        EXPECT_EQ(l.view.width, c.w);
        EXPECT_EQ(l.view.height, c.h);
    }
}

TEST(GameViewLayoutTest, PointersMapIntoTheViewWithTheOriginBottomLeft) {
    struct Case {
        int ww, wh, dw, dh;
        float px, py;  // window point, origin top-left
        Vector2 game;  // game-view pixels, origin bottom-left
    };
    const Case cases[] = {
        {540, 960, 540, 960, 0, 960, {0, 0}},      // bottom-left corner
        {540, 960, 540, 960, 540, 0, {540, 960}},  // top-right corner
        {540, 960, 540, 960, 270, 240, {270, 720}},
        {1080, 960, 1080, 960, 270, 960, {0, 0}},       // the view starts after the left bar
        {1080, 960, 1080, 960, 100, 480, {-170, 480}},  // over the bar: outside the view
        {540, 1200, 540, 1200, 270, 120, {270, 960}},   // top edge under the top bar
        {540, 960, 1080, 1920, 270, 0, {540, 1920}},    // points scale to pixels
    };
    for (const Case& c : cases) {
        const GameViewLayout l = GameViewLayout::Make(c.ww, c.wh, c.dw, c.dh);
        EXPECT_EQ(l.PointToGame(c.px, c.py), c.game) << c.px << "," << c.py << " in " << c.ww << "x" << c.wh;
    }
    // Touches arrive as fractions of the window.
    const GameViewLayout wide = GameViewLayout::Make(1080, 960, 1080, 960);
    EXPECT_EQ(wide.FractionToGame(0.5f, 0.25f), Vector2(270, 720));
    EXPECT_EQ(wide.FractionToGame(0.25f, 1.0f), Vector2(0, 0));
    const GameViewLayout tall = GameViewLayout::Make(540, 1200, 540, 1200);
    EXPECT_EQ(tall.viewBottom(), 120);
}

TEST(FramePacerTest, KeepsCadenceAndRestartsWhenFarBehind) {
    FramePacer pacer;
    const double p = 1.0 / 50.0;
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(10.0, 50), 10.0 + p);              // first frame
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(10.0 + 0.005, 50), 10.0 + 2 * p);  // early: wait
    // A little late: the next frame keeps the grid rather than shifting it.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(10.0 + 2 * p + 0.004, 50), 10.0 + 3 * p);
    // More than one period late: start again from now instead of rushing.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(11.0, 50), 11.0 + p);
    // A new rate takes effect at once.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(11.0 + p, 25), 11.0 + p + 1.0 / 25.0);
    // No cap: never wait.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(12.0, 0), 12.0);
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(12.001, -1), 12.001);
    // After "no cap" the cadence starts afresh.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(13.0, 50), 13.0 + p);
}

}  // namespace
