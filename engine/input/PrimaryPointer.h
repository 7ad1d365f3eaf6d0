#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// The one pointer a one-finger game reads: the oldest finger on the screen, or else the left
/// mouse button. A touch is read as a touch only, never also as a click, so one finger never
/// counts twice.
class PrimaryPointer {
public:
    /// True during the frame the pointer went down (a touch began or the left button was pressed).
    static bool GetDown();
    /// True while the pointer is down.
    static bool Get();
    /// True during the frame the pointer was lifted (touch ended or cancelled, or button released).
    static bool GetUp();
    /// Game-view pixels, origin bottom-left: the primary touch while one exists, else the mouse.
    static Vector2 position();
};

}  // namespace engine
