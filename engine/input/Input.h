#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

/// What the player is doing with the mouse, the keyboard and the touch screen during the
/// current frame. Values change only at the start of a frame (InputSystem); between frames
/// they keep the last frame's answers.
///
/// Mouse, keys and touches are separate sources: a touch is never also reported as a mouse
/// button. Press and release in one frame: GetMouseButtonDown and GetMouseButtonUp are both
/// true for that frame and GetMouseButton is false (keys alike).
class Input {
public:
    /// True during the frame the mouse button (0 left, 1 right, 2 middle) went down.
    static bool GetMouseButtonDown(int button);
    /// True while the mouse button is held.
    static bool GetMouseButton(int button);
    /// True during the frame the mouse button was released.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in game-view pixels, origin bottom-left; z is 0.
    static Vector3 mousePosition();

    /// Number of fingers on the screen this frame (including ones that ended this frame).
    static int touchCount();
    /// The touch at `index` (0 … touchCount() - 1), in the order the fingers came down;
    /// outside that range logs once and returns a touch with fingerId -1.
    static Touch GetTouch(int index);
    /// Every touch of this frame, in the order the fingers came down.
    static const std::vector<Touch>& touches();

    /// True during the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True while the key is held.
    static bool GetKey(KeyCode key);
    /// True during the frame the key was released.
    static bool GetKeyUp(KeyCode key);
    /// True while any key or mouse button is held (touches do not count).
    static bool anyKey();
    /// True during the frame any key or mouse button went down (touches do not count).
    static bool anyKeyDown();
};

}  // namespace engine
