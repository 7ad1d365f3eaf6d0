/*
 * Checks the small parts of the shop screen one at a time: grid cell size, short numbers, the tick
 * timer, preview camera, spinner, swipe view and coin animation. The pure calculations and the
 * timer run as plain tests with worked values, while the components get a scene and are driven by
 * ticks. In the scene tests a component's fields are set before the frame that first uses them.
 * The last test joins several parts: a reward launched through the shop becomes coin motions that
 * raise the counter until it shows the new balance.
 */
#include "ShopUiTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/shop/ui/CurrencyCounter.h"
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"
#include "game/shop/ui/FillScreen.h"
#include "game/shop/ui/RotateObject.h"
#include "game/shop/ui/ShortNumber.h"
#include "game/shop/ui/TickTimer.h"

#include <cmath>
#include <string>
#include <vector>

using namespace shopuitest;

namespace {

using PiecesTest = testsupport::GameSceneTest;

// The side is the smaller of what the width and the height allow, after padding and gaps are taken
// off. A grid of n cells has n - 1 gaps.
TEST(ShopGrid, CellsAreTheLargestSquaresThatFit) {
    struct Case {
        engine::Vector2 size;
        engine::Vector4 padding;  // left, bottom, right, top
        engine::Vector2 spacing;
        // `line` divides the height and `column` the width. In the fourth case 4 lines give 210
        // and 2 columns give 500, so 210 wins.
        int line, column;
        float side;
    };
    const Case cases[] = {
        {{900, 900}, {0, 0, 0, 0}, {0, 0}, 3, 3, 300},
        {{900, 600}, {0, 0, 0, 0}, {0, 0}, 3, 3, 200},       // the height decides
        {{960, 1200}, {30, 0, 30, 0}, {30, 30}, 3, 3, 280},  // (960 - 60 - 60) / 3
        {{1000, 1000}, {0, 50, 0, 50}, {0, 20}, 4, 2, 210},  // (1000 - 100 - 3 × 20) / 4
        {{100, 100}, {80, 80, 80, 80}, {0, 0}, 1, 1, 0},     // never negative
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            UI::DynamicGridLayoutGroupCanvas::CellSide(c.size, c.padding, c.spacing, c.line, c.column),
            c.side)
            << c.size.x << "x" << c.size.y;
}

// The sizer must work from its own settings before Init() is called, and must follow a later
// change of size.
TEST_F(PiecesTest, TheGridSizerSetsTheCellsOfItsGrid) {
    engine::GameObject* go = engine::GameObject::Create("Grid");
    go->AddComponent<engine::RectTransform>()->sizeDelta({900, 900});
    auto* grid = go->AddComponent<engine::GridLayoutGroup>();
    auto* sizer = go->AddComponent<UI::DynamicGridLayoutGroupCanvas>();
    Tick(1);
    EXPECT_EQ(grid->cellSize(), engine::Vector2(300, 300));
    // Two lines and three columns on 900 × 900 allow 450 by height and 300 by width, so the side
    // stays 300. The column count is also what the grid is constrained to.
    sizer->Init(2, 3, nullptr);
    EXPECT_EQ(grid->cellSize(), engine::Vector2(300, 300));
    EXPECT_EQ(grid->constraint(), engine::GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount(), 3);
    // Now the width allows 600 / 3 = 200 and the height still 450. The new side is read after a
    // tick, since the sizer has to notice the change first.
    go->GetComponent<engine::RectTransform>()->sizeDelta({600, 900});
    Tick(1);
    EXPECT_EQ(grid->cellSize(), engine::Vector2(200, 200));
}

// Digits are cut off, not rounded, so a balance is never shown as more than it is: 1250 gives
// "1.2K".
TEST(ShopNumbers, ShortFormTable) {
    struct Case {
        double value;
        const char* text;
    };
    // One decimal is kept below a hundred of the unit and none from there on, so 999999 is "999K".
    // A zero decimal is dropped, as in "1K", and the sign is kept.
    const Case cases[] = {{0, "0"},         {7, "7"},          {999, "999"},
                          {1000, "1K"},     {1250, "1.2K"},    {12500, "12.5K"},
                          {999999, "999K"}, {1500000, "1.5M"}, {58600000, "58.6M"},
                          {3e9, "3B"},      {-1500, "-1.5K"},  {150.9, "150"}};
    for (const Case& c : cases)
        EXPECT_EQ(UI::ShortNumber(c.value), c.text) << c.value;
}

TEST(ShopTickTimer, TicksAtTheIntervalTheTickSetsAndEndsOnce) {
    UI::TickTimer timer;
    std::vector<float> ticks;
    int ends = 0;
    // Each tick doubles the interval, and the new value counts from that tick: 0.1, then 0.1 + 0.2
    // = 0.3, then 0.3 + 0.4 = 0.7. The next would fall at 1.5, after the end at 1.0.
    timer.Start(
        1.0f, 0.1f,
        [&] {
            ticks.push_back(timer.elapsed());
            timer.interval(timer.interval() * 2.0f);  // 0.2, 0.4, ...
        },
        [&] { ++ends; });
    // 10 × 0.05 = 0.5 s, which covers the ticks at 0.1 and 0.3 but not the end.
    for (int i = 0; i < 10; ++i)
        timer.Advance(0.05f);
    EXPECT_EQ(ends, 0);
    // One large step to 1.1 s has to deliver both the tick at 0.7 and the end. The recorded 0.7
    // shows that elapsed() gives the tick's own time during the callback, not the end of the step.
    timer.Advance(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer.running());
    ASSERT_EQ(ticks.size(), 3u);  // 0.1, 0.3, 0.7
    EXPECT_NEAR(ticks[0], 0.1f, 1e-5f);
    EXPECT_NEAR(ticks[1], 0.3f, 1e-5f);
    EXPECT_NEAR(ticks[2], 0.7f, 1e-5f);
    // On a timer that has ended, neither call may run the end callback again.
    timer.Finish();
    timer.Advance(1.0f);
    EXPECT_EQ(ends, 1);

    // Finishing early runs the end at once, without the remaining ticks.
    ticks.clear();
    // The same timer is started again with new callbacks, and `ends` goes on counting from 1.
    timer.Start(
        5.0f, 0.5f, [&] { ticks.push_back(timer.elapsed()); }, [&] { ++ends; });
    timer.Finish();
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(PiecesTest, FillScreenFramesTheBoundsWithAnOrthographicCamera) {
    engine::GameObject* go = engine::GameObject::Create("Preview Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic(true);
    camera->targetSize({512, 512});
    go->AddComponent<UI::FillScreen>();
    Tick(1);
    ASSERT_EQ(UI::FillScreen::cam.get(), camera);
    // The half extents are 1, 2 and 2, so the half-diagonal is sqrt(1 + 4 + 4) = 3.
    // RecalculateSize() is called on the class and works on the static `cam`, which is why `cam`
    // is checked first.
    UI::FillScreen::RecalculateSize(engine::Bounds({1, 2.5f, 0}, {2, 4, 4}));
    EXPECT_FLOAT_EQ(go->transform()->position().y, 2.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.0f);  // half-diagonal of 2 × 4 × 4

    // The aspect is 256 / 512 = 0.5 and the orthographic size is half the height, so fitting 3 to
    // each side takes 3 / 0.5 = 6.
    camera->targetSize({256, 512});  // a narrow picture: the width decides
    UI::FillScreen::RecalculateSize(engine::Bounds({0, 0, 0}, {2, 4, 4}));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f);
}

TEST_F(PiecesTest, FillScreenWarnsAboutAPerspectiveCamera) {
    // Created before the component, so that a warning logged while it starts is caught.
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Preview Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic(false);
    const float size = camera->orthographicSize();
    go->AddComponent<UI::FillScreen>();
    Tick(1);
    EXPECT_EQ(log.Count(UI::FillScreen::kPerspectiveWarning), 1) << log.Text();
    // The centre at height 3 would move an orthographic camera. Here both the size and the
    // position must stay as they were.
    UI::FillScreen::RecalculateSize(engine::Bounds({0, 3, 0}, {2, 2, 2}));
    EXPECT_EQ(camera->orthographicSize(), size);
    EXPECT_EQ(go->transform()->position().y, 0.0f);
}

TEST_F(PiecesTest, RotateObjectTurnsAtItsSpeed) {
    engine::GameObject* go = engine::GameObject::Create("Spinner");
    auto* rotate = go->AddComponent<UI::RotateObject>();
    rotate->rotateAxis = {0, 1, 0};
    rotate->speed = 30.0f;
    // The default scene step gives 60 ticks per second, so the turn is 30 degrees.
    // Quaternion::Angle has no sign, so this checks how far the object turns and not which way.
    Tick(60);  // one second
    EXPECT_NEAR(engine::Quaternion::Angle(go->transform()->localRotation(), engine::Quaternion::identity),
                30.0f, 0.1f);
}

TEST_F(PiecesTest, AClampedSwipeViewDoesNotStretchPastItsEnds) {
    engine::GameObject* view = engine::GameObject::Create("View");
    view->AddComponent<engine::RectTransform>()->sizeDelta({900, 900});
    engine::GameObject* content = engine::GameObject::Create("Content");
    content->transform()->SetParent(view->transform(), false);
    auto* rt = content->AddComponent<engine::RectTransform>();
    auto* swipe = view->AddComponent<engine::ScrollRect>();
    swipe->content(rt);
    // With a single page, each drag to the side pulls the content past an end.
    swipe->pageCount(1);
    engine::PointerEventData drag;
    drag.pressPosition = {0, 0};
    drag.position = {300, 0};
    // The drag goes 300 to the right. Unclamped, the content follows it and x becomes positive;
    // clamped, it does not move that way.
    for (bool clamped : {false, true}) {
        swipe->clamped(clamped);
        swipe->OnBeginDrag(drag);
        EXPECT_EQ(rt->anchoredPosition().x > 0.0f, !clamped) << clamped;
        swipe->OnEndDrag(drag);
        // Puts the content back at page 0 without animation, so the next round and the check after
        // the loop start from 0.
        swipe->GoToPage(0, false);
    }
    // Not interactable, drags are ignored.
    swipe->clamped(false);
    // Clamping is off here, so the drag would move the content if it were not ignored.
    swipe->interactable(false);
    swipe->OnBeginDrag(drag);
    EXPECT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_FALSE(swipe->isMoving());
}

// The power makes the count grow much more slowly than the reward. For 150 the formula gives 17.8,
// cut to 17; for 1000 it gives 38.04, so 38.
TEST(ShopCoins, ParticleCountFollowsTheRewardSize) {
    struct Case {
        double amount;
        int count;
    };
    // 2.4 × amount^0.4, whole, capped.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{150, 17}, Case{1000, 38}, Case{1e6, 100}})
        EXPECT_EQ(UI::CurrencyCounter::ParticleCount(c.amount, 100), c.count) << c.amount;
    // The cap is an argument: the same 1000 that gives 38 above stops at 10.
    EXPECT_EQ(UI::CurrencyCounter::ParticleCount(1000, 10), 10);
}

}  // namespace

namespace {

TEST_F(PiecesTest, ARewardFliesInAsCoinsThatAddUpToIt) {
    double balance = 0;
    Shop::Shop::askForCurrency.Add(this, [&](Shop::PaymentType) { return balance; });
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>()->sizeDelta({1080, 1920});
    root->AddComponent<engine::Canvas>();
    // Anchors at the centre make each position an offset from the middle of the canvas, the same
    // space in which the motions are checked below.
    auto child = [&](const char* name, engine::Vector2 position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin({0.5f, 0.5f});
        rt->anchorMax({0.5f, 0.5f});
        rt->sizeDelta({100, 100});
        rt->anchoredPosition(position);
        return go;
    };
    engine::GameObject* counterObject = child("Counter", {-400, 800});
    engine::GameObject* source = child("Button", {200, -700});
    auto* counter = counterObject->AddComponent<UI::CurrencyCounter>();
    counter->amountLabel = counterObject->AddComponent<engine::Text>();
    // The icon marks where the coins land, so the last motion is expected to end at (-400, 800).
    counter->iconImage = child("Coin", {-400, 800})->AddComponent<engine::Image>();
    counter->particleContainer = root->GetComponent<engine::RectTransform>();
    // The first frame takes the starting balance, so the label reads "0" before the reward
    // arrives.
    Tick(1);
    EXPECT_EQ(counter->amountLabel->text(), "0");

    balance = 1000;  // the reward is paid, then flies in
    Shop::Shop::LaunchRewardAnimation(source->transform(), 1000, Shop::RewardType::Coin);
    ASSERT_EQ(counter->state, UI::CurrencyCounter::State::Spread);
    ASSERT_EQ(counter->motions.size(), 38u);
    // 1000 / 38 is not whole: 38 coins of 26 make 988. The missing 12 have to be spread over the
    // coins, or the counter would stop short of the balance.
    int worth = 0;
    for (const auto& motion : counter->motions)
        worth += motion.worth;
    EXPECT_EQ(worth, 1000);
    EXPECT_NEAR(counter->motions.front().from.x, 200.0f, 0.5f);
    EXPECT_NEAR(counter->motions.front().from.y, -700.0f, 0.5f);
    EXPECT_NEAR(counter->motions.back().to.x, -400.0f, 0.5f);
    EXPECT_NEAR(counter->motions.back().to.y, 800.0f, 0.5f);
    // Below every possible first value, so the first comparison in the loop passes.
    double shown = -1;
    bool rose = true;
    // The limit of 200 frames makes an animation that never ends fail the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 200 && counter->state != UI::CurrencyCounter::State::Idle; ++frame) {
        Tick(1);
        rose = rose && counter->amountValue >= shown;
        shown = counter->amountValue;
        EXPECT_LE(shown, 1000.0);
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(counter->state, UI::CurrencyCounter::State::Idle);
    EXPECT_EQ(counter->amountValue, 1000.0);
    EXPECT_EQ(counter->amountLabel->text(), "1K");
    EXPECT_EQ(counter->numberOfMotionsFinished, 38);
    // Other reward kinds are not this counter's.
    Shop::Shop::LaunchRewardAnimation(source->transform(), 50, Shop::RewardType::Item);
    EXPECT_EQ(counter->state, UI::CurrencyCounter::State::Idle);
}

}  // namespace
