// Pointer events: what a press hits through overlapping graphics and canvas groups, which
// button a click reaches, that touch and mouse give the same events, and clicks by path.
#include "UiFixture.h"

#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using uitest::UiTest;

/// Records every pointer event it gets as "name:event".
class EventLog : public Behaviour, public PointerHandler {
public:
    // Set this before the first event arrives: Add follows the pointer without a null check. The
    // vector belongs to the test, so several logs can share it and keep the order of events across
    // objects.
    std::vector<std::string>* log = nullptr;
    // By default a log asks for presses and not for drags. A test flips the two to play a
    // container that takes only drags.
    bool press = true, drag = false;
    bool WantsPress() const override { return press; }
    bool WantsDrag() const override { return drag; }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnSwipe(PointerEventData&) override { Add("swipe"); }

private:
    // The object's own name goes first, so entries from two logs in one vector stay apart, as in
    // "Item:up" followed by "View:begin".
    void Add(const char* what) { log->push_back(name() + ":" + what); }
};

class EventSystemTest : public UiTest {
protected:
    EventSystem& events() { return *EventSystem::Of(engine); }
    // Takes canvas units and lets Pixel turn them into the screen position that Raycast wants. A
    // miss comes back as "none", so no test object should carry that name.
    std::string HitName(float x, float y) {
        Graphic* g = events().Raycast(Pixel(x, y));
        return g ? g->name() : "none";
    }
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetIsHitUnlessAGroupLetsRaycastsThrough) {
    GameObject* panel = Make("Panel", 0, 0, 600, 600);
    panel->AddComponent<Image>();
    // Along x, Back covers -200 to 200, Front -100 to 300 and Label -175 to -145, all inside
    // Panel's -300 to 300. The probe points below are picked from these spans.
    MakeImage("Back", 0, 0, 400, 400, panel);
    Image* front = MakeImage("Front", 100, 0, 400, 400, panel);  // later sibling: drawn on top
    Image* label = MakeImage("Label", -160, 0, 30, 30, panel);
    label->raycastTarget(false);

    EXPECT_EQ(HitName(150, 0), "Front");   // both overlap here
    EXPECT_EQ(HitName(-120, 0), "Back");   // only the back one
    EXPECT_EQ(HitName(-160, 0), "Back");   // the label lets the pointer through
    EXPECT_EQ(HitName(-280, 0), "Panel");  // outside both
    EXPECT_EQ(HitName(0, 500), "none");

    // The group sits on Front alone, so switching off its raycasts uncovers Back at x = 150 and
    // leaves the other graphics as they were.
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts(false);
    EXPECT_EQ(HitName(150, 0), "Back");
    group->blocksRaycasts(true);
    group->alpha(0.0f);  // invisible but still catching, as it blocks raycasts
    EXPECT_EQ(HitName(150, 0), "Front");
    // A group that ignores its parents is not let through by a group above.
    auto* outer = panel->AddComponent<CanvasGroup>();
    // This group is on the panel and so covers the panel's own image as well as Back. At x = -180
    // nothing is left to catch the pointer, where Back would have been hit before.
    outer->blocksRaycasts(false);
    EXPECT_EQ(HitName(-180, 0), "none");
    // Front's own group still blocks raycasts from the step above, so cutting it off from the
    // outer group is enough to make it catch again, even at alpha 0.
    group->ignoreParentGroups(true);
    EXPECT_EQ(HitName(150, 0), "Front");
}

TEST_F(EventSystemTest, TheTopCanvasIsRaycastFirst) {
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    // The overlay is a canvas of its own, while Low goes on the fixture's canvas. Both images
    // cover the origin, so only the order of the two canvases can decide the hit.
    overlay->AddComponent<Canvas>()->sortingOrder(5);
    MakeImage("Low", 0, 0, 300, 300);
    MakeImage("High", 0, 0, 100, 100, overlay);
    EXPECT_EQ(HitName(0, 0), "High");
    // Nothing but the sorting order changes here, which shows that the winner does not depend on
    // which canvas or image was made first.
    overlay->GetComponent<Canvas>()->sortingOrder(-5);
    EXPECT_EQ(HitName(0, 0), "Low");
}

TEST_F(EventSystemTest, AClickReachesOnlyTheTopmostButton) {
    int lowClicks = 0, highClicks = 0;
    // Both buttons are centred on the origin. High reaches 100 units out and Low 150, which leaves
    // a ring where only Low can be hit.
    Button* low = MakeImage("Low", 0, 0, 300, 300)->gameObject()->AddComponent<Button>();
    Button* high = MakeImage("High", 0, 0, 200, 200)->gameObject()->AddComponent<Button>();
    // The listeners capture the local counters by reference, so the buttons must not be clicked
    // after this test body has ended.
    low->onClickEvent.Add(static_cast<Object*>(nullptr), [&] { ++lowClicks; });
    high->onClickEvent.Add(static_cast<Object*>(nullptr), [&] { ++highClicks; });

    struct Case {
        const char* what;
        bool highInteractable;
        bool highBlocks;
        // Clicks expected on each button after one tap at (10, 10), a point inside both.
        int low, high;
    };
    const Case cases[] = {
        {"both interactable", true, true, 0, 1},
        {"top not interactable: it swallows the click", false, true, 0, 0},
        {"top lets raycasts through", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        // Counters, interactable and blocksRaycasts are all set anew for each row, so no row
        // depends on the one before. The group is added in the first row and reused afterwards.
        lowClicks = highClicks = 0;
        high->interactable(c.highInteractable);
        auto* group = high->GetComponent<CanvasGroup>();
        if (!group) group = high->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts(c.highBlocks);
        Gesture(-1, {{10, 10}, {10, 10}});
        EXPECT_EQ(lowClicks, c.low) << c.what;
        EXPECT_EQ(highClicks, c.high) << c.what;
    }
    // Outside the top button the lower one gets the click.
    high->interactable(true);
    high->GetComponent<CanvasGroup>()->blocksRaycasts(true);
    lowClicks = highClicks = 0;
    // 130 lies beyond High's edge at 100 but within Low's at 150.
    Gesture(0, {{130, 130}, {130, 130}});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 0);
    // A press that leaves the button before the release is not a click.
    lowClicks = highClicks = 0;
    // The press lands on High and the release at (400, 400) is outside both buttons, so Low must
    // not pick up the click either.
    Gesture(0, {{0, 0}, {400, 400}});
    EXPECT_EQ(highClicks, 0);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(EventSystemTest, TouchAndMouseGiveTheSameEvents) {
    std::vector<std::string> log;
    GameObject* view = Make("View", 0, 0, 800, 800);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<EventLog>();
    scroll->log = &log;
    // The view wants only drags and the item only presses. A press on the item that turns into a
    // drag therefore has to pass from the item to its parent.
    scroll->press = false;
    scroll->drag = true;
    GameObject* item = Make("Item", 0, 0, 200, 200, view);
    item->AddComponent<Image>();
    item->AddComponent<EventLog>()->log = &log;

    struct Case {
        const char* what;
        // The list only refers to an array that lives as long as the cases table. A Case copied
        // out of this function would be left with a dangling path.
        std::initializer_list<Vector2> path;
        std::vector<std::string> expected;
    };
    // The slow drag rests at x = 100 for six more points, so it is no longer moving at release and
    // gives no swipe, while the flick is still covering 150 units a step. In both, the item gets
    // "up" without "click" before the view's "begin". The point (300, 300) is on the view but off
    // the item, and the view wants no press, so nothing is logged.
    const Case cases[] = {
        {"tap", {{0, 0}, {0, 0}}, {"Item:down", "Item:up", "Item:click"}},
        {"slow drag",
         {{0, 0},
          {20, 0},
          {40, 0},
          {60, 0},
          {80, 0},
          {100, 0},
          {100, 0},
          {100, 0},
          {100, 0},
          {100, 0},
          {100, 0},
          {100, 0}},
         {"Item:down", "Item:up", "View:begin", "View:end"}},
        {"flick",
         {{0, 0}, {-150, 0}, {-300, 0}},
         {"Item:down", "Item:up", "View:begin", "View:end", "View:swipe"}},
        {"press on the view itself", {{300, 300}, {300, 300}}, {}},
    };
    for (const Case& c : cases) {
        // Finger -1 stands for the mouse and 3 for a touch. Both runs are held to the same
        // expected list, order included.
        for (int finger : {-1, 3}) {
            log.clear();
            Gesture(finger, c.path);
            EXPECT_EQ(log, c.expected) << c.what << (finger < 0 ? " (mouse)" : " (touch)");
        }
    }
}

TEST_F(EventSystemTest, ClickByPathHonoursInteractableAndActive) {
    int clicks = 0;
    GameObject* panel = Make("Panel", 0, 0, 600, 600);
    Button* play = MakeImage("Play", 0, 0, 200, 100, panel)->gameObject()->AddComponent<Button>();
    play->onClickEvent.Add(static_cast<Object*>(nullptr), [&] { ++clicks; });
    Make("Label", 0, 0, 200, 100, play->gameObject())->AddComponent<Text>()->text("PLAY");

    // Captures from here on, because the refused clicks below are checked by the message they log
    // as well as by their result.
    LogCapture cap;
    EXPECT_TRUE(events().Click("Canvas/Panel/Play"));
    EXPECT_TRUE(events().Click("Canvas/Panel/Play/Label"));  // reaches the button above
    EXPECT_EQ(clicks, 2);
    auto* group = panel->AddComponent<CanvasGroup>();
    // The group is on the panel, so Play is refused because of an ancestor while its own
    // interactable flag stays untouched.
    group->interactable(false);
    EXPECT_FALSE(events().Click("Canvas/Panel/Play"));
    EXPECT_TRUE(cap.Contains("UI: click on \"Canvas/Panel/Play\": it is not interactable")) << cap.Text();
    // Restored before the panel is switched off, so that the next refusal can come only from the
    // object being inactive.
    group->interactable(true);
    panel->SetActive(false);
    EXPECT_FALSE(events().Click("Canvas/Panel/Play"));
    EXPECT_FALSE(events().Click("Canvas/Nowhere"));
    EXPECT_TRUE(cap.Contains("UI: click on \"Canvas/Nowhere\": no active object there")) << cap.Text();
    // Still the two clicks from the start: none of the refused calls reached the listener.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine
