#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

/// The store behind Input and the way events get into it. The platform (and tests and bots)
/// feed events at any time; they wait in a queue and take effect, in the order fed, when the
/// next frame begins (BeginFrame, run by InputSystem at the start of each Tick).
///
/// Within one frame: a press and a release of the same button or key both show (down and up
/// flags true, held false). A touch that begins and ends in the same frame is shown Began this
/// frame and Ended the next, so a quick tap is never lost; a finger lifted and put down again
/// in one frame likewise begins its new touch one frame later.
class InputState {
public:
    /// Starts a frame: clears the per-frame down/up flags and deltas, removes touches that
    /// ended or were cancelled, turns Began and Moved touches Stationary, then applies the
    /// queued events.
    static void BeginFrame();

    /// Queues a press (`down` true) or release of mouse button 0 … 6; others are ignored.
    static void FeedMouseButton(int button, bool down);
    /// Queues a pointer move to game-view pixels, origin bottom-left.
    static void FeedMousePosition(Vector2 px);
    /// Queues a key press or release; a press of a held key (auto-repeat) changes nothing.
    static void FeedKey(KeyCode key, bool down);
    /// Queues a touch event for `fingerId` at game-view pixels (origin bottom-left). Began starts
    /// a touch; Moved and Stationary update it (a finger first seen moving begins there); Ended
    /// and Canceled finish it.
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 px);
    /// Queues a release of every held key and button and a cancel of every touch (the window
    /// lost the focus, so the matching releases would never arrive).
    static void FeedReleaseAll();
    /// Queues an event as the matching Feed call would (a recorded event played back).
    static void Feed(const InputEvent& event);
    /// Calls `listener` with every event accepted into the queue from now on, whoever fed it (the
    /// window, a bot, a test); an empty function stops it. Used to record a run's input.
    static void SetFeedListener(std::function<void(const InputEvent&)> listener);
    /// Forgets everything: held keys, touches, pointer position and queued events (the feed
    /// listener stays).
    static void Reset();
    /// Number of events waiting for the next frame.
    static size_t pendingCount();

    /// Whether `key` is held (mouse buttons are KeyCode::Mouse0 …).
    static bool IsHeld(KeyCode key);
    /// Whether `key` went down during this frame.
    static bool WentDown(KeyCode key);
    /// Whether `key` was released during this frame.
    static bool WentUp(KeyCode key);
    /// Whether any key or mouse button is held.
    static bool AnyHeld();
    /// Whether any key or mouse button went down during this frame.
    static bool AnyWentDown();
    /// Pointer position in game-view pixels, origin bottom-left.
    static Vector2 mousePosition();
    /// This frame's touches, in the order the fingers came down.
    static const std::vector<Touch>& touches();
};

}  // namespace engine
