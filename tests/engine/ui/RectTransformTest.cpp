// Layout rectangles: sizes from anchors in a parent or the screen, size and offset edits, and
// rect transforms made from scene data.
#include "support/engine/TestScene.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

// Lets failure messages show a Rect by its numbers. It stands outside the unnamed namespace so
// that GoogleTest's own streaming code can find it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
    // Both arrays list the fields in the same order, so one loop can compare them pairwise.
    const float a[] = {actual.x, actual.y, actual.width, actual.height};
    const float e[] = {expected.x, expected.y, expected.width, expected.height};
    // The test is written as "not within tolerance", so a NaN in any field counts as a failure;
    // asking for a difference above tol would let it pass.
    for (int i = 0; i < 4; ++i)
        if (!(std::abs(a[i] - e[i]) <= tol))
            return ::testing::AssertionFailure() << actual << " is not " << expected;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VecNear(const Vector2& actual, const Vector2& expected, float tol = 1e-3f) {
    // A NaN makes these comparisons false and so falls through to the failure below.
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Expected rects in these tests are relative to the transform's own pivot: x is -pivot.x times the
// width and y is -pivot.y times the height. A 400 × 200 rect with a centred pivot thus starts at
// (-200, -100).
class RectTransformTest : public testsupport::SceneTest {
protected:
    // The screen size is global state that some tests change. GoogleTest builds a new fixture for
    // each test, so every one starts again from 1080 × 1920.
    RectTransformTest() { Screen::SetSize(1080, 1920); }

    /// A new object with a rect transform, under parent when given.
    RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<RectTransform>();
    }
    /// A 400 × 200 panel at the middle of the screen, pivot at its centre.
    RectTransform* Panel() {
        RectTransform* panel = Make("Panel");
        // Only the size is set. The default anchors lie together at the centre, so sizeDelta is
        // the whole size and does not depend on the screen.
        panel->sizeDelta({400, 200});
        return panel;
    }
};

TEST_F(RectTransformTest, RootLaysOutInTheScreen) {
    struct Case {
        int screenW, screenH;
        Vector2 anchorMin, anchorMax, sizeDelta, pivot;
        Rect expected;
    };
    // On each axis the size is the screen's size times the anchor span, plus sizeDelta. With the
    // margin, the width is 540 - 40 = 500 and x is -0.5 * 500 = -250. For the bottom bar the
    // anchors span nothing along y, so the height is 0 + 120, and a pivot at y = 0 puts the lower
    // edge at 0.
    const Case cases[] = {
        // Stretched over the whole screen: the screen's own size.
        {1080, 1920, {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {-540, -960, 1080, 1920}},
        {540, 960, {0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {-270, -480, 540, 960}},
        {540, 960, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {540, 960, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {-540, -960, 540, 960}},
        // Stretched with a margin of 20 px on each side.
        {540, 960, {0, 0}, {1, 1}, {-40, -40}, {0.5f, 0.5f}, {-250, -460, 500, 920}},
        // Anchors together: the size is sizeDelta whatever the screen.
        {1080, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 80}, {0.5f, 0.5f}, {-150, -40, 300, 80}},
        {540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 80}, {0.25f, 1}, {-75, -80, 300, 80}},
        // Stretched along x only (bottom bar).
        {540, 960, {0, 0}, {1, 0}, {0, 120}, {0.5f, 0}, {-270, 0, 540, 120}},
    };
    for (const Case& c : cases) {
        // Set before the rect is read, as a root takes its size from the screen. Roots from
        // earlier rows stay in the scene and do not affect the new one.
        Screen::SetSize(c.screenW, c.screenH);
        RectTransform* rt = Make("Root");
        rt->anchorMin(c.anchorMin);
        rt->anchorMax(c.anchorMax);
        rt->sizeDelta(c.sizeDelta);
        rt->pivot(c.pivot);
        EXPECT_TRUE(RectNear(rt->rect(), c.expected)) << c.screenW << "x" << c.screenH;
    }
}

TEST_F(RectTransformTest, ChildSizeFollowsItsParentsRect) {
    struct Case {
        Vector2 anchorMin, anchorMax, sizeDelta, pivot;
        Rect expected;
    };
    // The panel's 400 × 200 now plays the part of the screen. Anchors from (0.25, 0.5) to (0.75,
    // 0.5) with sizeDelta (10, 30) give a width of 400 * 0.5 + 10 = 210 and a height of 0 + 30.
    // The centred pivot then puts the corner at (-105, -15).
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {0.5f, 0.5f}, {-200, -100, 400, 200}},
        {{0, 0}, {1, 1}, {-20, -10}, {0.5f, 0.5f}, {-190, -95, 380, 190}},
        {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0, 200, 200}},
        {{0.25f, 0.5f}, {0.75f, 0.5f}, {10, 30}, {0.5f, 0.5f}, {-105, -15, 210, 30}},
        {{1, 1}, {1, 1}, {50, 60}, {1, 1}, {-50, -60, 50, 60}},
        {{0.2f, 0.1f}, {0.2f, 0.9f}, {64, 0}, {0.5f, 0}, {-32, 0, 64, 160}},
    };
    RectTransform* panel = Panel();
    for (const Case& c : cases) {
        RectTransform* child = Make("Child", panel);
        child->anchorMin(c.anchorMin);
        child->anchorMax(c.anchorMax);
        child->sizeDelta(c.sizeDelta);
        child->pivot(c.pivot);
        // Stops the test if the parent is not found: the child would then be laid out in the
        // screen, and the rect mismatch below would hide the real cause.
        ASSERT_EQ(child->parentRectTransform(), panel);
        EXPECT_TRUE(RectNear(child->rect(), c.expected)) << "anchors " << c.anchorMin << "-" << c.anchorMax;
    }
}

TEST_F(RectTransformTest, NestedStretchedRectsFollowAResizedAncestor) {
    RectTransform* panel = Panel();
    RectTransform* frame = Make("Frame", panel);
    frame->anchorMin({0, 0});
    frame->anchorMax({1, 1});
    frame->sizeDelta({-40, -40});  // 20 px inset
    RectTransform* half = Make("Half", frame);
    half->anchorMin({0, 0});
    half->anchorMax({0.5f, 1});
    half->sizeDelta({0, 0});
    // The frame is 400 - 40 = 360 by 200 - 40 = 160. Half of its width is 180, and the centred
    // pivot gives (-90, -80).
    EXPECT_TRUE(RectNear(half->rect(), {-90, -80, 180, 160}));

    // Only the outermost rect is edited, and no layout call follows. The rects read next must
    // already reflect the change two levels down: the frame becomes 760 × 560 and its half 380 ×
    // 560.
    panel->sizeDelta({800, 600});
    EXPECT_TRUE(RectNear(frame->rect(), {-380, -280, 760, 560}));
    EXPECT_TRUE(RectNear(half->rect(), {-190, -280, 380, 560}));
}

TEST_F(RectTransformTest, ParentWithoutARectTransformLaysOutInTheScreen) {
    // Differs from the fixture's size, so the expected rect shows that the current screen size is
    // used.
    Screen::SetSize(540, 960);
    GameObject* plain = GameObject::Create("Plain");
    GameObject* go = GameObject::Create("Child");
    // The child does have a parent, but one with a plain transform. It must be treated like a
    // root: no parent rect, and the screen as the area to fill.
    go->transform()->SetParent(plain->transform(), false);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->sizeDelta({0, 0});
    EXPECT_EQ(rt->parentRectTransform(), nullptr);
    EXPECT_TRUE(RectNear(rt->rect(), {-270, -480, 540, 960}));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    struct Case {
        Vector2 anchorMin, anchorMax;
        RectTransform::Axis axis;
        float size;
        Vector2 sizeDelta;  // expected, from a start of (10, 20)
    };
    // The new sizeDelta is the wanted size minus the part the anchors already span. In the 400 ×
    // 200 panel, a stretched width of 300 needs 300 - 400 = -100 and a height of 300 needs 300 -
    // 200 = 100. Anchors spanning half the width need 50 - 200 = -150 for a width of 50.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, RectTransform::Axis::Horizontal, 150, {150, 20}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, RectTransform::Axis::Vertical, 150, {10, 150}},
        {{0, 0}, {1, 1}, RectTransform::Axis::Horizontal, 300, {-100, 20}},
        {{0, 0}, {1, 1}, RectTransform::Axis::Vertical, 300, {10, 100}},
        {{0.25f, 0}, {0.75f, 0.5f}, RectTransform::Axis::Horizontal, 50, {-150, 20}},
    };
    RectTransform* panel = Panel();
    for (const Case& c : cases) {
        RectTransform* child = Make("Child", panel);
        child->anchorMin(c.anchorMin);
        child->anchorMax(c.anchorMax);
        // Different start values on the two axes show that the axis not named in the call keeps
        // its own.
        child->sizeDelta({10, 20});
        child->SetSizeWithCurrentAnchors(c.axis, c.size);
        EXPECT_TRUE(VecNear(child->sizeDelta(), c.sizeDelta));
        EXPECT_TRUE(VecNear(child->anchorMin(), c.anchorMin));
        EXPECT_TRUE(VecNear(child->anchorMax(), c.anchorMax));
        const Rect r = child->rect();
        // Closes the loop: whatever sizeDelta was worked out, the laid-out rect must have the
        // requested size along that axis.
        EXPECT_NEAR(c.axis == RectTransform::Axis::Horizontal ? r.width : r.height, c.size, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* panel = Panel();
    RectTransform* child = Make("Child", panel);
    child->anchorMin({0, 0});
    child->anchorMax({1, 1});
    // An off-centre pivot makes the test stricter. Moving one corner changes the size, and the
    // anchored position must shift by the pivot's share of that change for the other corner to
    // stay put.
    child->pivot({0.25f, 0.75f});
    child->sizeDelta({0, 0});
    child->anchoredPosition({0, 0});

    // The lower left corner moves in by (10, 20), so the size drops to 390 × 180 and sizeDelta
    // becomes (-10, -20). The rect then starts at -0.25 * 390 = -97.5 and -0.75 * 180 = -135.
    child->offsetMin({10, 20});
    EXPECT_TRUE(VecNear(child->offsetMin(), {10, 20}));
    EXPECT_TRUE(VecNear(child->offsetMax(), {0, 0}));
    EXPECT_TRUE(RectNear(child->rect(), {-97.5f, -135, 390, 180}));

    // sizeDelta is offsetMax minus offsetMin, here (-30 - 10, -40 - 20) = (-40, -60).
    child->offsetMax({-30, -40});
    EXPECT_TRUE(VecNear(child->offsetMin(), {10, 20}));
    EXPECT_TRUE(VecNear(child->offsetMax(), {-30, -40}));
    EXPECT_TRUE(VecNear(child->sizeDelta(), {-40, -60}));
    // Corners in the panel's space: 10 px in from the left, 30 from the right, 20 from the
    // bottom, 40 from the top.
    const Rect r = child->rect();
    // The rect is relative to the child's pivot, so the pivot's place in the panel has to be added
    // to compare corners there. The pivot is at (-100, 25) and the rect starts at (-90, -105),
    // which gives (-190, -80).
    const Vector2 pivotAt = child->localPivotPosition();
    EXPECT_TRUE(VecNear(pivotAt + Vector2{r.xMin(), r.yMin()}, {-190, -80}));
    EXPECT_TRUE(VecNear(pivotAt + Vector2{r.xMax(), r.yMax()}, {170, 60}));
}

TEST_F(RectTransformTest, PivotPositionUsesAnchorsPivotAndAnchoredPosition) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, expected;
    };
    // The pivot is placed by taking the point between the two anchors at the pivot's fraction and
    // adding the anchored position. In the last row, pivot (0, 1) picks the panel's top left
    // corner (-200, 100), and adding (3, 4) gives (-197, 104). With anchors together the pivot
    // makes no difference to the result.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {15, 25}, {-185, -75}},
        {{1, 1}, {1, 1}, {0, 0}, {-5, -5}, {195, 95}},
        {{0, 0}, {1, 1}, {0, 1}, {3, 4}, {-197, 104}},
    };
    RectTransform* panel = Panel();
    for (const Case& c : cases) {
        RectTransform* child = Make("Child", panel);
        child->anchorMin(c.anchorMin);
        child->anchorMax(c.anchorMax);
        child->pivot(c.pivot);
        child->anchoredPosition(c.anchoredPosition);
        EXPECT_TRUE(VecNear(child->localPivotPosition(), c.expected));
    }
    // A root's pivot is placed from the screen's bottom-left corner.
    Screen::SetSize(540, 960);
    RectTransform* root = Make("Root");
    // The default anchors are at the centre, so this is 270 + 10 = 280 and 480 - 10 = 470. A child
    // of the panel counts from the panel's pivot instead.
    root->anchoredPosition({10, -10});
    EXPECT_TRUE(VecNear(root->localPivotPosition(), {280, 470}));
}

TEST_F(RectTransformTest, SceneDataSetsEveryField) {
    // Checked first, because the scene data names the component by this string and the rest of the
    // test depends on it being registered.
    ASSERT_NE(TypeRegistry::FindComponent("RectTransform"), nullptr);
    // Must exist before the parse, so that its messages can be shown if the prefab comes back
    // null.
    LogCapture cap;
    auto prefab = Prefab::Parse(R"({"name": "Canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"name": "Button", "components": [
        {"type": "RectTransform", "anchorMin": [0.1, 0.2], "anchorMax": [0.3, 0.4],
         "anchoredPosition": [5, -6], "sizeDelta": [70, 80], "pivot": [0, 1]}]}]})",
                                "ui.json");
    ASSERT_NE(prefab, nullptr) << cap.Text();
    GameObject* canvas = prefab->Instantiate();
    ASSERT_NE(canvas, nullptr);
    Transform* button = canvas->transform()->Find("Button");
    ASSERT_NE(button, nullptr);
    // Found through the child's transform and read as const: all the values below come from the
    // scene data, none from setters in the test.
    const RectTransform* rt = button->gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->TypeName(), "RectTransform");
    EXPECT_TRUE(VecNear(rt->anchorMin(), {0.1f, 0.2f}));
    EXPECT_TRUE(VecNear(rt->anchorMax(), {0.3f, 0.4f}));
    EXPECT_TRUE(VecNear(rt->anchoredPosition(), {5, -6}));
    EXPECT_TRUE(VecNear(rt->sizeDelta(), {70, 80}));
    // With this pivot the rect starts at x = 0 and y = minus its height. The size is 1080 * 0.2 +
    // 70 = 286 by 1920 * 0.2 + 80 = 464.
    EXPECT_TRUE(VecNear(rt->pivot(), {0, 1}));
    // The canvas fills the 1080 × 1920 screen, so the button spans 0.2 × 0.2 of it plus sizeDelta.
    EXPECT_TRUE(RectNear(rt->rect(), {0, -464, 286, 464}));
    // Values that load correctly are not enough: no message naming the component may have been
    // logged on the way.
    EXPECT_FALSE(cap.Contains("RectTransform")) << cap.Text();
}

TEST(RectTest, EdgesCentreAndContains) {
    // The first two numbers are the lowest corner and the last two the size, so the far edges are
    // -10 + 40 = 30 and 5 + 20 = 25.
    const Rect r{-10, 5, 40, 20};
    EXPECT_FLOAT_EQ(r.xMax(), 30);
    EXPECT_FLOAT_EQ(r.yMax(), 25);
    EXPECT_TRUE(VecNear(r.center(), {10, 15}));
    EXPECT_TRUE(r.Contains({-10, 5}));
    // The far corner counts as inside, just like the near one, so two rects that share an edge
    // both contain the points on it.
    EXPECT_TRUE(r.Contains({30, 25}));
    // This point and the next each leave the rect along one axis only, so both axes are shown to
    // be checked.
    EXPECT_FALSE(r.Contains({30.5f, 10}));
    EXPECT_FALSE(r.Contains({0, 4.9f}));
}

}  // namespace
}  // namespace engine
