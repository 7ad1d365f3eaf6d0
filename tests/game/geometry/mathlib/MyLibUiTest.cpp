// The pointer in a rect transform's space: the screen stretched onto the rect, origin centred.
#include "support/engine/TestScene.h"
#include "tests/game/geometry/mathlib/GeometryTestUtil.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/geometry/mathlib/MyLib.h"

#include <gtest/gtest.h>

using engine::InputState;
using engine::Vector2;
using geometrytest::Near;

namespace {

/// Input on a 1080 × 1920 screen.
class MyLibUiTest : public testsupport::SceneTest {
protected:
    MyLibUiTest() : SceneTest({.input = true}, 0.02f) { engine::Screen::SetSize(1080, 1920); }
    /// Moves the pointer to pixel and runs a frame so that Input reports it.
    void PointAt(Vector2 pixel) {
        InputState::FeedMousePosition(pixel);
        Tick();
    }
    /// A root rect of a fixed size in the middle of the screen.
    engine::RectTransform* FixedRect(Vector2 size) {
        auto* rt = engine::GameObject::Create("Panel")->AddComponent<engine::RectTransform>();
        rt->sizeDelta(size);
        return rt;
    }
};

TEST_F(MyLibUiTest, ScreenMapsOntoTheRectCentred) {
    struct Case {
        Vector2 pixel;
        Vector2 expected;
    };
    // An 800 × 600 rect on a 1080 × 1920 screen.
    const Case cases[] = {
        {{540, 960}, {0, 0}},      {{0, 0}, {-400, -300}},   {{1080, 1920}, {400, 300}},
        {{0, 1920}, {-400, 300}},  {{1080, 0}, {400, -300}}, {{270, 1440}, {-200, 150}},
        {{810, 480}, {200, -150}},
    };
    engine::RectTransform* rt = FixedRect({800, 600});
    for (const Case& c : cases) {
        PointAt(c.pixel);
        EXPECT_TRUE(Near(MyLib::GetLocalMousePos(rt), c.expected)) << "pixel " << c.pixel;
    }
}

TEST_F(MyLibUiTest, UsesTheRectsLiveSizeAndTheCurrentScreen) {
    // Stretched over the screen: the answer is the pixel taken from the screen's middle.
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    canvas->anchorMin({0, 0});
    canvas->anchorMax({1, 1});
    canvas->sizeDelta({0, 0});
    PointAt({1000, 100});
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(canvas), {460, -860}));

    // A child at half the canvas: the same pointer lands at the same fraction of it.
    auto* child = engine::GameObject::Create("Half")->AddComponent<engine::RectTransform>();
    child->transform()->SetParent(canvas->transform(), false);
    child->anchorMin({0, 0});
    child->anchorMax({0.5f, 0.5f});
    child->sizeDelta({0, 0});
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(child), {230, -430}));

    // A smaller screen with the pointer at its top-right corner.
    engine::Screen::SetSize(540, 960);
    PointAt({540, 960});
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(canvas), {270, 480}));
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(child), {135, 240}));
}

TEST_F(MyLibUiTest, NoRectGivesZeroAndLogsOnce) {
    engine::LogCapture cap;
    PointAt({100, 100});
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(nullptr), {0, 0}));
    EXPECT_TRUE(Near(MyLib::GetLocalMousePos(nullptr), {0, 0}));
    EXPECT_EQ(cap.Count("GetLocalMousePos: no rect transform given"), 1) << cap.Text();
}

}  // namespace
