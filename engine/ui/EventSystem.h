#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SystemOrder.h"
#include "engine/ui/CanvasFrame.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;
class Graphic;

/// Sends the pointer to the interface. At the start of each frame, after the input of the frame
/// is applied, every touch and the left mouse button are followed as separate pointers with the
/// same rules, so a finger and the mouse give the same events: a press raycasts the canvases
/// from the top one down and, within a canvas, from the last drawn graphic back; the first
/// graphic hit that is a raycast target (and not in a group that lets raycasts through) is the
/// hit, whatever lies below it. The press goes to the first press handler from the hit object up
/// (a button), the drag to the first drag handler (a scroll view); moving past kDragInches
/// turns the press into a drag (no click follows); a release on the pressed handler without a
/// drag is a click; a drag released fast is also a swipe. The raw pointer is untouched: game
/// code that polls it (the flight controller) still sees every press.
class EventSystem : public EngineSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Interface;
    /// Distance the pointer must travel before a press becomes a drag, inches.
    static constexpr float kDragInches = 0.08f;
    /// Release speed above which a drag counts as a swipe, inches per second.
    static constexpr float kSwipeSpeedInches = 2.5f;

    /// The event system of `engine`, or of the current engine.
    static EventSystem* Of(Engine& engine);
    static EventSystem* current();

    void OnFrameBegin() override;

    /// The topmost raycast-target graphic at a game-view pixel, or null.
    Graphic* Raycast(const Vector2& screenPoint);
    /// Whether a pointer is over an interface graphic that catches it.
    bool IsPointerOverInterface(const Vector2& screenPoint) { return Raycast(screenPoint) != nullptr; }
    /// Clicks the object at "Root/Child/Grandchild" (names from a root object down) as a player
    /// would, without the pointer: down, up and click on the first press handler from the object
    /// up. False (logged) when the object is missing or inactive, has no handler, or is not
    /// interactable.
    bool Click(std::string_view path);
    /// Calls `listener` with the path of every programmatic click that reached a handler, right
    /// after the handler ran (used to record a run); an empty function stops it.
    static void SetClickListener(std::function<void(std::string_view path)> listener);
    /// The first enabled press (drag = false) or drag handler from `object` up, or null.
    static Component* HandlerFor(GameObject* object, bool drag);

private:
    struct Pointer {
        int id = -1;
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        bool dragging = false;
        Ref<GameObject> pressRaycast;
        Ref<Component> press;
        Ref<Component> drag;
        /// Recent positions for the release speed: (time, position).
        std::vector<std::pair<float, Vector2>> trail;
    };

    void Press(Pointer& p, const Vector2& position);
    void Move(Pointer& p, const Vector2& position);
    void Release(Pointer& p, const Vector2& position, bool cancelled);
    PointerEventData EventFor(const Pointer& p) const;
    Pointer& PointerFor(int id);
    /// The handler behind a reference while it is alive and enabled, else null.
    static PointerHandler* Alive(const Ref<Component>& handler);
    void RebuildIfStale();

    std::vector<Pointer> pointers_;
    std::vector<UiElement> elements_;
    int64_t builtFrame_ = -1;
    int64_t frame_ = 0;
    bool dispatching_ = false;
};

}  // namespace engine
