#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <cstdint>

namespace engine {

/// Puts made-up system events into the window's event queue, as if the player had used the
/// mouse, a finger or the keyboard, so tests and bots can drive the real window path. The events
/// reach the game at the next GameWindow::PollEvents. Each call returns false when no window is
/// open or the queue refused the event.
class WindowEvents {
public:
    /// A mouse button (0 left, 1 right, 2 middle) pressed or released at window point (x, y).
    static bool PushMouseButton(int button, bool down, int x, int y);
    /// The mouse moved to window point (x, y).
    static bool PushMouseMotion(int x, int y);
    /// A finger of a touch screen at fractions (fx, fy) of the window (0 … 1, origin top-left);
    /// Began, Moved and Ended are sent as finger down, motion and up.
    static bool PushFinger(int64_t fingerId, TouchPhase phase, float fx, float fy);
    /// A key pressed or released.
    static bool PushKey(KeyCode key, bool down);
    /// The window minimised (true) or restored (false).
    static bool PushMinimised(bool minimised);
    /// The window's close button.
    static bool PushClose();
};

}  // namespace engine
