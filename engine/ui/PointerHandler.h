#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

/// One pointer's present gesture, as the event system reports it to handlers.
struct PointerEventData {
    /// -1 for the mouse, else the finger's id.
    int pointerId = -1;
    /// Game-view pixels, origin bottom-left.
    Vector2 position;
    /// Pixels moved since the last event of this pointer.
    Vector2 delta;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// Release speed, pixels per second (drag end and swipe only).
    Vector2 velocity;
    /// Whether the gesture has turned into a drag (a click no longer follows).
    bool dragging = false;
    /// The topmost graphic's object under the pointer when it went down (none for clicks made
    /// in code).
    Ref<GameObject> pressRaycast;
};

/// Implemented by interface components that take pointer gestures (buttons, toggles, scroll
/// views). The event system finds the first enabled handler from the hit graphic's object up
/// through its parents: one that WantsPress() receives down, up and click; one that WantsDrag()
/// receives the drag and the swipe. Every callback is optional.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// Takes presses, releases and clicks.
    virtual bool WantsPress() const { return false; }
    /// Takes drags and swipes.
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(PointerEventData&) {}
    /// The pointer was lifted (or its press was taken over by a drag).
    virtual void OnPointerUp(PointerEventData&) {}
    /// Down and up on the same handler without a drag between.
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    /// A drag that ended fast (faster than EventSystem::kSwipeSpeedInches per second).
    virtual void OnSwipe(PointerEventData&) {}
};

}  // namespace engine
