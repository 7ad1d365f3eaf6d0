// Input events wait in a queue until the next frame begins, then apply in the order they were
// fed. Keys and mouse buttons share one table indexed by KeyCode. A touch event that would
// hide an earlier phase of the same finger in this frame (an end right after a begin, a new
// begin right after an end) is carried over to the next frame, together with every later event
// of that finger, so each phase is seen for at least one frame.

#include "engine/input/InputState.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <bitset>
#include <unordered_set>

namespace engine {
namespace {

using EventKind = InputEventKind;
using Event = InputEvent;

struct State {
    std::bitset<kKeyCodeCount> held, down, up;
    Vector2 mouse;
    std::vector<Touch> touches;
    std::vector<Event> queue;
};

State& S() {
    static State state;
    return state;
}

std::function<void(const InputEvent&)>& Listener() {
    static std::function<void(const InputEvent&)> listener;
    return listener;
}

void Enqueue(const Event& e) {
    S().queue.push_back(e);
    if (const auto& listener = Listener()) listener(e);
}

bool ValidKey(int code) {
    return code > 0 && code < kKeyCodeCount;
}

void ApplyKey(State& s, int code, bool down) {
    if (down && !s.held[code]) {
        s.held[code] = true;
        s.down[code] = true;
    } else if (!down && s.held[code]) {
        s.held[code] = false;
        s.up[code] = true;
    }
}

bool Finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Applies one touch event; false when it must wait for the next frame.
bool ApplyTouch(State& s, const Event& e) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.code; });
    const bool ends = Finished(e.phase);

    if (it == s.touches.end()) {
        if (ends) return true;  // nothing to finish
        s.touches.push_back(Touch{e.code, e.position, Vector2{}, TouchPhase::Began});
        return true;
    }
    Touch& t = *it;
    if (Finished(t.phase)) return ends;  // a repeated end is dropped; a new touch waits a frame
    if (t.phase == TouchPhase::Began) {
        if (ends) return false;  // shown Began this frame, Ended the next
        t.position = e.position;
        return true;
    }
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    if (ends)
        t.phase = e.phase;
    else
        t.phase = t.deltaPosition.sqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
    return true;
}

}  // namespace

void InputState::BeginFrame() {
    State& s = S();
    s.down.reset();
    s.up.reset();
    std::erase_if(s.touches, [](const Touch& t) { return Finished(t.phase); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }

    std::vector<Event> events;
    events.swap(s.queue);
    std::vector<Event> carried;
    std::unordered_set<int> waitingFingers;
    auto touchEvent = [&](const Event& e) {
        if (waitingFingers.count(e.code) || !ApplyTouch(s, e)) {
            waitingFingers.insert(e.code);
            carried.push_back(e);
        }
    };
    for (const Event& e : events) {
        switch (e.kind) {
            case EventKind::Key:
                ApplyKey(s, e.code, e.down);
                break;
            case EventKind::Pointer:
                s.mouse = e.position;
                break;
            case EventKind::Touch:
                touchEvent(e);
                break;
            case EventKind::ReleaseAll: {
                for (int code = 0; code < kKeyCodeCount; ++code)
                    if (s.held[code]) ApplyKey(s, code, false);
                std::vector<Event> cancels;
                for (const Touch& t : s.touches)
                    if (!Finished(t.phase))
                        cancels.push_back(
                            Event{EventKind::Touch, t.fingerId, false, TouchPhase::Canceled, t.position});
                for (const Event& cancel : cancels)
                    touchEvent(cancel);
                break;
            }
        }
    }
    // Events fed while this frame runs go behind the carried ones.
    carried.insert(carried.end(), s.queue.begin(), s.queue.end());
    s.queue = std::move(carried);
}

void InputState::FeedMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    Enqueue(Event{EventKind::Key, static_cast<int>(KeyCode::Mouse0) + button, down, {}, {}});
}

void InputState::FeedMousePosition(Vector2 px) {
    Enqueue(Event{EventKind::Pointer, 0, false, TouchPhase::Began, px});
}

void InputState::FeedKey(KeyCode key, bool down) {
    const int code = static_cast<int>(key);
    if (!ValidKey(code)) return;
    Enqueue(Event{EventKind::Key, code, down, {}, {}});
}

void InputState::FeedTouch(int fingerId, TouchPhase phase, Vector2 px) {
    Enqueue(Event{EventKind::Touch, fingerId, false, phase, px});
}

void InputState::FeedReleaseAll() {
    Enqueue(Event{EventKind::ReleaseAll, 0, false, {}, {}});
}

void InputState::Feed(const InputEvent& event) {
    switch (event.kind) {
        case EventKind::Key:
            if (ValidKey(event.code)) Enqueue(Event{EventKind::Key, event.code, event.down, {}, {}});
            break;
        case EventKind::Pointer:
            FeedMousePosition(event.position);
            break;
        case EventKind::Touch:
            FeedTouch(event.code, event.phase, event.position);
            break;
        case EventKind::ReleaseAll:
            FeedReleaseAll();
            break;
    }
}

void InputState::SetFeedListener(std::function<void(const InputEvent&)> listener) {
    Listener() = std::move(listener);
}

void InputState::Reset() {
    S() = State{};
}

size_t InputState::pendingCount() {
    return S().queue.size();
}

bool InputState::IsHeld(KeyCode key) {
    const int code = static_cast<int>(key);
    return ValidKey(code) && S().held[code];
}

bool InputState::WentDown(KeyCode key) {
    const int code = static_cast<int>(key);
    return ValidKey(code) && S().down[code];
}

bool InputState::WentUp(KeyCode key) {
    const int code = static_cast<int>(key);
    return ValidKey(code) && S().up[code];
}

bool InputState::AnyHeld() {
    return S().held.any();
}

bool InputState::AnyWentDown() {
    return S().down.any();
}

Vector2 InputState::mousePosition() {
    return S().mouse;
}

const std::vector<Touch>& InputState::touches() {
    return S().touches;
}

// Keys, buttons and touches held or queued.
PC_PROCESS_STATE_RESET(Engine, "input", [] {
    InputState::Reset();
    Listener() = {};
});

}  // namespace engine
