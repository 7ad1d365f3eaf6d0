// The paged scroll view: where a drag or a swipe leaves it, the page it reports, the ends.
#include "UiFixture.h"

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Sets up a pager 800 units wide over four pages side by side. Page n is showing when the
// content's x is -800 * n, so the ends are at 0 and -2400.
class ScrollRectTest : public uitest::UiTest {
protected:
    ScrollRectTest() {
        GameObject* view = Make("Pager", 0, 0, 800, 600);
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Make("Content", 0, 0, 800, 600, view);
        auto* rt = content->GetComponent<RectTransform>();
        // Anchored to the view's left edge and stretched over its height, with the pivot on the
        // left as well. The anchored x is then 0 on the first page and falls as the pages advance.
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 1});
        rt->pivot({0, 0.5f});
        rt->sizeDelta({4 * 800, 0});
        rt->anchoredPosition({0, 0});
        // Positions count from the middle of the 3200 wide content, which puts the page centres at
        // -1200, -400, 400 and 1200.
        for (int i = 0; i < 4; ++i)
            MakeImage("Page", -1200.0f + 800.0f * static_cast<float>(i), 0, 760, 560, content);
        scroll->content(rt);
        scroll->onPageChangedEvent.Add(static_cast<Object*>(nullptr),
                                       [this](int p) { reported.push_back(p); });
    }
    float Position() const { return scroll->content()->anchoredPosition().x; }
    /// Frames until the view stops, at most two seconds.
    void Settle() {
        // The limit keeps a view that never comes to rest from hanging the run; the position
        // checks after the call fail instead.
        for (int i = 0; i < 120 && scroll->isMoving(); ++i)
            Tick();
    }
    /// A slow drag by dx canvas units in steps of 20 per frame, held still at the end.
    void SlowDrag(float dx) {
        std::vector<Vector2> path;
        // Needs a dx of at least 20 in size: a smaller one gives zero steps and a 0 / 0 in the
        // path.
        const int steps = static_cast<int>(std::abs(dx) / 20.0f);
        for (int i = 0; i <= steps; ++i)
            path.push_back({dx * static_cast<float>(i) / static_cast<float>(steps), 0});
        // Eight frames without movement let the drag's speed die away, so the release is not taken
        // for a swipe.
        for (int i = 0; i < 8; ++i)
            path.push_back({dx, 0});
        using engine::InputState;
        // One frame passes per point. The first point begins the touch and the last one ends it.
        for (size_t i = 0; i < path.size(); ++i) {
            InputState::FeedTouch(
                1,
                i == 0 ? TouchPhase::Began : (i + 1 == path.size() ? TouchPhase::Ended : TouchPhase::Moved),
                Pixel(path[i].x, path[i].y));
            Tick();
        }
    }

    ScrollRect* scroll = nullptr;
    std::vector<int> reported;
};

TEST_F(ScrollRectTest, ReleaseSettlesOnTheNearestPageOrTheSwipedOne) {
    struct Step {
        const char* what;
        bool swipe;
        float dx;
        int page;
    };
    // The rows run on one view, each starting from the page the last one left. Half a page is 400,
    // so -300 springs back and -500 goes on, while a flick of only -100 is enough to turn the
    // page.
    const Step steps[] = {
        {"a short slow drag springs back", false, -300, 0},
        {"a slow drag past half a page goes on", false, -500, 1},
        {"a short flick turns the page", true, -100, 2},
        {"a flick back returns", true, 100, 1},
        {"two pages' slow drag", false, -1600, 3},
        {"past the last page it stays", true, -200, 3},
        {"dragging beyond the start", false, 3000, 0},
    };
    int expectedReports = 0;
    int previous = 0;
    for (const Step& s : steps) {
        if (s.swipe)
            Gesture(1, {{0, 0}, {s.dx * 0.5f, 0}, {s.dx, 0}});
        else
            SlowDrag(s.dx);
        Settle();
        EXPECT_EQ(scroll->currentPage(), s.page) << s.what;
        EXPECT_NEAR(Position(), -800.0f * static_cast<float>(s.page), 1e-3f) << s.what;
        // Only a change of page should be reported. The first row and the flick past the end stay
        // where they are, so seven gestures give five reports.
        if (s.page != previous) ++expectedReports;
        previous = s.page;
    }
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 1, 3, 0}));
    EXPECT_EQ(static_cast<int>(reported.size()), expectedReports);
}

TEST_F(ScrollRectTest, DraggingPastTheEndsMovesWithResistance) {
    using engine::InputState;
    InputState::FeedTouch(1, TouchPhase::Began, Pixel(0, 0));
    Tick();
    InputState::FeedTouch(1, TouchPhase::Moved, Pixel(300, 0));
    Tick();
    // The touch is still down here. The content follows the finger's 300 units, but by less than
    // half, as it is already past its first page.
    EXPECT_GT(Position(), 0.0f);
    EXPECT_LT(Position(), 150.0f);
    InputState::FeedTouch(1, TouchPhase::Ended, Pixel(300, 0));
    Tick();
    Settle();
    EXPECT_NEAR(Position(), 0.0f, 1e-3f);
    // Page 9 is brought back to the last one, 3. The position is read without a frame in between,
    // so the jump must take effect at once.
    scroll->GoToPage(9, false);
    EXPECT_EQ(scroll->currentPage(), 3);
    EXPECT_NEAR(Position(), -2400.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
