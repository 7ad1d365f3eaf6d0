/*
 * Feeds touch events finger by finger and checks the list of touches that each frame shows. Most
 * cases are stories in a table: the events of a frame are fed, the engine ticks once, and the
 * touches are compared by index, so their order counts as well. A touch shows one phase per frame,
 * so an end that arrives together with its begin is held back until the next frame. The remaining
 * tests cover the separation from the mouse, releasing everything at once, and bad indices.
 */
#include "tests/engine/input/InputTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Input;
using engine::InputState;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// One event as it is fed; several for the same finger may fall into one frame.
struct Feed {
    int finger;
    TouchPhase phase;
    Vector2 at;
};

// The touches expected after one Tick, in order.
struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 at;
    // Movement since the position shown in the previous frame, not since the last event. From (10,
    // 20), moves to (15, 20) and then (18, 24) give (8, 4).
    Vector2 delta;
};

// An empty feed is a frame without events; an empty seen list means that no touch may be reported.
struct Frame {
    std::vector<Feed> feed;
    std::vector<Seen> seen;
};

struct Story {
    const char* name;
    std::vector<Frame> frames;
};

// One-letter names keep the rows of the table below short enough to read.
const TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                 E = TouchPhase::Ended, C = TouchPhase::Canceled;

// The index of a touch is not its finger id. In the story with two fingers, finger 5 came down
// first and sits at index 0; once it has ended and been shown, finger 2 moves up to index 0. Phase
// and delta follow the net movement of a frame, so going from 0 to 4 and back to 0 reads as
// Stationary.
const std::vector<Story> kStories = {
    {"a finger's whole life",
     {{{{0, B, {10, 20}}}, {{0, B, {10, 20}, {0, 0}}}},
      {{}, {{0, S, {10, 20}, {0, 0}}}},
      {{{0, M, {15, 20}}, {0, M, {18, 24}}}, {{0, M, {18, 24}, {8, 4}}}},
      {{}, {{0, S, {18, 24}, {0, 0}}}},
      {{{0, E, {19, 24}}}, {{0, E, {19, 24}, {1, 0}}}},
      {{}, {}}}},
    {"moves in the first frame keep it Began, with no delta",
     {{{{3, B, {0, 0}}, {3, M, {5, 5}}}, {{3, B, {5, 5}, {0, 0}}}}, {{}, {{3, S, {5, 5}, {0, 0}}}}}},
    {"a tap within one frame is Began, then Ended",
     {{{{1, B, {50, 60}}, {1, E, {50, 60}}}, {{1, B, {50, 60}, {0, 0}}}},
      {{}, {{1, E, {50, 60}, {0, 0}}}},
      {{}, {}}}},
    {"lifted and put down again in one frame: the new touch begins a frame later",
     {{{{0, B, {1, 1}}}, {{0, B, {1, 1}, {0, 0}}}},
      {{{0, E, {1, 1}}, {0, B, {9, 9}}}, {{0, E, {1, 1}, {0, 0}}}},
      {{}, {{0, B, {9, 9}, {0, 0}}}}}},
    {"two fingers keep the order they came down in",
     {{{{5, B, {1, 0}}, {2, B, {2, 0}}}, {{5, B, {1, 0}, {0, 0}}, {2, B, {2, 0}, {0, 0}}}},
      {{{5, E, {1, 0}}, {2, M, {2, 3}}}, {{5, E, {1, 0}, {0, 0}}, {2, M, {2, 3}, {0, 3}}}},
      {{}, {{2, S, {2, 3}, {0, 0}}}}}},
    {"a finger first seen moving begins there", {{{{4, M, {7, 7}}}, {{4, B, {7, 7}, {0, 0}}}}}},
    {"an end for an unknown finger is ignored", {{{{9, E, {0, 0}}}, {}}}},
    {"moving away and back within a frame is Stationary",
     {{{{0, B, {0, 0}}}, {{0, B, {0, 0}, {0, 0}}}},
      {{{0, M, {4, 0}}, {0, M, {0, 0}}}, {{0, S, {0, 0}, {0, 0}}}}}},
    {"a cancelled touch is seen once, then removed",
     {{{{0, B, {0, 0}}}, {{0, B, {0, 0}, {0, 0}}}}, {{{0, C, {0, 0}}}, {{0, C, {0, 0}, {0, 0}}}}, {{}, {}}}},
};

class TouchTest : public InputFixture {};

TEST_F(TouchTest, PhasesPositionsAndDeltasOverTicks) {
    for (const Story& story : kStories) {
        // Some stories end with a finger still down, and it would show up as an extra touch in the
        // next story.
        InputState::Reset();
        for (size_t f = 0; f < story.frames.size(); ++f) {
            const Frame& frame = story.frames[f];
            for (const Feed& feed : frame.feed)
                InputState::FeedTouch(feed.finger, feed.phase, feed.at);
            Tick();
            SCOPED_TRACE(std::string(story.name) + ", frame " + std::to_string(f + 1));
            // Must stop the test on a mismatch, because the loop below uses the expected count to
            // index the real touches.
            ASSERT_EQ(Input::touchCount(), static_cast<int>(frame.seen.size()));
            for (size_t i = 0; i < frame.seen.size(); ++i) {
                const Touch t = Input::GetTouch(static_cast<int>(i));
                const Seen& want = frame.seen[i];
                EXPECT_EQ(t.fingerId, want.finger);
                EXPECT_EQ(t.phase, want.phase) << "touch " << i;
                EXPECT_EQ(t.position, want.at);
                EXPECT_EQ(t.deltaPosition, want.delta);
            }
        }
    }
}

TEST_F(TouchTest, ATouchIsNeverAMouseClick) {
    // The mouse is put somewhere other than the touch, so a touch that moved it would be noticed.
    InputState::FeedMousePosition({3, 4});
    Tick();
    InputState::FeedTouch(0, TouchPhase::Began, {100, 100});
    Tick();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(3, 4, 0));
    InputState::FeedTouch(0, TouchPhase::Ended, {100, 100});
    Tick();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchTest, ReleaseAllCancelsTouchesWithoutHidingABegin) {
    InputState::FeedTouch(0, TouchPhase::Began, {1, 1});
    Tick();
    // Finger 0 has already been shown as Began, while finger 1 begins and is cancelled within the
    // same frame. That difference decides when each cancel becomes visible.
    InputState::FeedTouch(1, TouchPhase::Began, {2, 2});
    InputState::FeedReleaseAll();
    Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);  // its cancel waits a frame
    Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 0 was removed after its Canceled frame, so finger 1 has moved up to index 0 and now
    // shows its own delayed cancel.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // A cancelled touch is shown for one frame, so this Tick empties the list.
    Tick();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, GetTouchOutOfRangeLogsAndReturnsNoTouch) {
    engine::LogCapture cap;
    InputState::FeedTouch(0, TouchPhase::Began, {1, 1});
    Tick();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // A finger id of -1 marks the touch returned for an index outside the list, whether too high
    // or negative.
    EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    EXPECT_TRUE(cap.Contains("GetTouch(1) with 1 touches"));
    // The failed reads above did not add or remove a touch.
    EXPECT_EQ(Input::touches().size(), 1u);
}

}  // namespace
