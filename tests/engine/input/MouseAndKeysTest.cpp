/*
 * Feeds mouse, key and touch events into InputState and checks what Input answers after each
 * frame. Feeding only queues an event; Tick applies the queue in order, and the edges it yields
 * last for that one frame. The first two tests run one table of press and release sequences
 * through a mouse button and through a key, so both are held to the same rules. The rest cover
 * timing, refused codes, releasing everything, resetting and replaying recorded events.
 */
#include "tests/engine/input/InputTestSupport.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Input;
using engine::InputState;
using engine::KeyCode;

namespace {

// What is fed before one Tick, and the three answers expected after it.
struct Step {
    // One Tick applies the whole list. An empty list is a frame without events, which shows that
    // edges fade while a held state stays.
    std::vector<bool> feed;  // true = press, false = release, in order
    // Down and up can both be true in one frame, while held is the state after the last event:
    // press then release gives true, false, true.
    bool down, held, up;
};

// The steps share one input state, so each expectation depends on the steps before it.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// In the "release and press again" case the button is already held when frame 2 feeds release,
// then press. Both edges show and it ends held; frame 3 feeds nothing, so the edges clear and only
// held remains.
const std::vector<Sequence> kSequences = {
    {"press, hold, release",
     {{{true}, true, true, false},
      {{}, false, true, false},
      {{false}, false, false, true},
      {{}, false, false, false}}},
    {"press and release within one frame show both edges",
     {{{true, false}, true, false, true}, {{}, false, false, false}}},
    {"a release without a press is nothing", {{{false}, false, false, false}, {{}, false, false, false}}},
    {"a second press while held is no new press",
     {{{true}, true, true, false}, {{true}, false, true, false}, {{false}, false, false, true}}},
    {"release and press again within one frame",
     {{{true}, true, true, false}, {{false, true}, true, true, true}, {{}, false, true, false}}},
    {"press, release, press within one frame ends held",
     {{{true, false, true}, true, true, true}, {{false}, false, false, true}}},
};

class MouseAndKeysTest : public InputFixture {};

TEST_F(MouseAndKeysTest, MouseButtonEdgesOverTicks) {
    for (const Sequence& seq : kSequences) {
        // One sequence ends with the button still held, so the state is cleared to start the next
        // from nothing pressed.
        InputState::Reset();
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            const auto& step = seq.steps[i];
            for (bool press : step.feed)
                InputState::FeedMouseButton(0, press);
            Tick();
            SCOPED_TRACE(std::string(seq.name) + ", frame " + std::to_string(i + 1));
            EXPECT_EQ(Input::GetMouseButtonDown(0), step.down);
            EXPECT_EQ(Input::GetMouseButton(0), step.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), step.up);
            // The same button read as a key agrees.
            EXPECT_EQ(Input::GetKey(KeyCode::Mouse0), step.held);
        }
    }
}

TEST_F(MouseAndKeysTest, KeyEdgesOverTicks) {
    for (const Sequence& seq : kSequences) {
        InputState::Reset();
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            const auto& step = seq.steps[i];
            for (bool press : step.feed)
                InputState::FeedKey(KeyCode::Space, press);
            Tick();
            SCOPED_TRACE(std::string(seq.name) + ", frame " + std::to_string(i + 1));
            EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), step.down);
            EXPECT_EQ(Input::GetKey(KeyCode::Space), step.held);
            EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), step.up);
            // Space is the only input fed since Reset, so the answers for any key must match those
            // for Space.
            EXPECT_EQ(Input::anyKey(), step.held);
            EXPECT_EQ(Input::anyKeyDown(), step.down);
        }
    }
}

// Until Tick runs, the press and the move sit in the queue as two entries and the answers stay at
// their initial values; Tick then empties the queue.
TEST_F(MouseAndKeysTest, FedEventsWaitForTheNextFrame) {
    InputState::FeedMouseButton(0, true);
    InputState::FeedMousePosition({100, 200});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(InputState::pendingCount(), 2u);
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(100, 200, 0));
    EXPECT_EQ(InputState::pendingCount(), 0u);
}

// Update runs after the frame's input: a press fed between two Ticks is seen by the next Update.
class PressRecorder : public engine::GameBehaviour {
public:
    // One entry per Update, so the index is the frame.
    std::vector<bool> downs;
    void Update() override { downs.push_back(Input::GetMouseButtonDown(0)); }
};

// The first frame has no press, the second sees the one fed before it, and the third reads false
// although the button was never released, because an edge lasts one frame.
TEST_F(MouseAndKeysTest, UpdateSeesTheFramesInput) {
    auto* recorder = engine::GameObject::Create("recorder")->AddComponent<PressRecorder>();
    Tick();
    InputState::FeedMouseButton(0, true);
    Tick();
    Tick();
    EXPECT_EQ(recorder->downs, (std::vector<bool>{false, true, false}));
}

TEST_F(MouseAndKeysTest, ButtonsAndKeysAreIndependent) {
    InputState::FeedMouseButton(1, true);
    InputState::FeedKey(KeyCode::A, true);
    InputState::FeedMousePosition({10, 20});
    InputState::FeedMousePosition({30, 40});
    Tick();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(30, 40, 0));  // the last move wins
    // Only A is let go. Mouse button 1 stays down from the frame before, so a key is still held
    // but none is newly pressed.
    InputState::FeedKey(KeyCode::A, false);
    Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::anyKey());  // a held mouse button counts as a key
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(MouseAndKeysTest, UnknownButtonsAndKeysReadAsUpAndAreNotStored) {
    // Must exist before the feeds so that it catches what they log.
    engine::LogCapture cap;
    InputState::FeedMouseButton(7, true);
    InputState::FeedMouseButton(-1, true);
    InputState::FeedKey(KeyCode::None, true);
    // The cast makes a value far outside the named keys; it must be refused before it reaches the
    // queue.
    InputState::FeedKey(static_cast<KeyCode>(100000), true);
    EXPECT_EQ(InputState::pendingCount(), 0u);
    Tick();
    EXPECT_FALSE(Input::anyKey());
    // Asking about a button that does not exist answers false, just as feeding it stores nothing.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_TRUE(cap.Contains("INPUT: no mouse button 7"));
}

TEST_F(MouseAndKeysTest, ReleaseAllLetsGoOfEverythingHeld) {
    InputState::FeedMouseButton(0, true);
    InputState::FeedKey(KeyCode::LeftShift, true);
    Tick();
    // The release is queued like other events, so the button and the key show their up edges only
    // after the next Tick.
    InputState::FeedReleaseAll();
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(MouseAndKeysTest, ResetForgetsHeldKeysAndQueuedEvents) {
    InputState::FeedKey(KeyCode::Return, true);
    Tick();
    // Return is already held and Escape is still queued when Reset runs, so both kinds of state
    // are covered. The Tick that follows would apply Escape if it were left in the queue.
    InputState::FeedKey(KeyCode::Escape, true);
    InputState::Reset();
    Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace

namespace {

// Whatever feeds the queue, the listener sees each event as queued; feeding the events it saw
// again gives the same frames.
TEST_F(MouseAndKeysTest, TheFeedListenerSeesEveryQueuedEventAndFeedingThemAgainGivesTheSameFrames) {
    std::vector<engine::InputEvent> seen;
    InputState::SetFeedListener([&](const engine::InputEvent& e) { seen.push_back(e); });
    InputState::FeedMousePosition({5, 6});
    InputState::FeedMouseButton(0, true);
    InputState::FeedKey(KeyCode::Space, true);
    InputState::FeedTouch(2, engine::TouchPhase::Began, {7, 8});
    InputState::FeedReleaseAll();
    InputState::FeedKey(KeyCode::None, true);  // refused, so never seen
    InputState::FeedMouseButton(9, true);
    // Seven feeds, of which the last two are refused.
    ASSERT_EQ(seen.size(), 5u);
    // A mouse button is queued as a key event with the matching Mouse code; for a touch, the code
    // is the finger's id.
    EXPECT_EQ(seen[1].kind, engine::InputEventKind::Key);
    EXPECT_EQ(seen[1].code, static_cast<int>(KeyCode::Mouse0));
    EXPECT_EQ(seen[3].kind, engine::InputEventKind::Touch);
    EXPECT_EQ(seen[3].code, 2);

    // Runs three frames and writes four digits for each: mouse button down, Space held, Space up,
    // touch count.
    auto frames = [&] {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            Tick();
            out +=
                std::to_string(Input::GetMouseButtonDown(0)) + std::to_string(Input::GetKey(KeyCode::Space)) +
                std::to_string(Input::GetKeyUp(KeyCode::Space)) + std::to_string(Input::touchCount()) + " ";
        }
        return out;
    };
    const std::string live = frames();
    // The listener appends to seen, so it has to go before the loop below feeds from that same
    // vector; growing it there would invalidate the iteration.
    InputState::SetFeedListener({});
    // The replay must start from the same empty state as the live run.
    InputState::Reset();
    for (const engine::InputEvent& e : seen)
        InputState::Feed(e);
    EXPECT_EQ(frames(), live);
    // The release of everything lets go of the key at once; the touch that began is cancelled a frame later.
    EXPECT_EQ(live, "1011 0001 0000 ");
}

}  // namespace
