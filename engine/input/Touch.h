#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// Where a finger is in its life on the screen.
enum class TouchPhase {
    /// The finger touched the screen this frame.
    Began,
    /// The finger moved this frame.
    Moved,
    /// The finger is down and did not move this frame.
    Stationary,
    /// The finger was lifted this frame (the touch is gone next frame).
    Ended,
    /// The system stopped tracking the finger this frame (the touch is gone next frame).
    Canceled,
};

/// One finger on the screen, as seen during the current frame.
struct Touch {
    /// Small number that names the finger for as long as it stays down; -1 for no touch.
    int fingerId = -1;
    /// Game-view pixels, origin at the bottom-left corner.
    Vector2 position;
    /// Game-view pixels moved since the previous frame (zero on the Began frame).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
