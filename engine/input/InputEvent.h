#pragma once

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

/// What an input event does.
enum class InputEventKind {
    /// A key or mouse button (KeyCode value in `code`) goes down or up.
    Key,
    /// The pointer moves to `position`.
    Pointer,
    /// Finger `code` changes to `phase` at `position`.
    Touch,
    /// Every held key and button is released and every touch cancelled.
    ReleaseAll,
};

/// One event fed to InputState, as it waits in the queue for the next frame.
struct InputEvent {
    InputEventKind kind = InputEventKind::Key;
    /// KeyCode value (Key) or finger id (Touch); 0 otherwise.
    int code = 0;
    /// Key: pressed (true) or released.
    bool down = false;
    /// Touch: the phase fed.
    TouchPhase phase = TouchPhase::Began;
    /// Pointer and Touch: game-view pixels, origin bottom-left.
    Vector2 position;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
