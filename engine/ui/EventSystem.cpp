// Pointer dispatch. Pointers are keyed by id (-1 the mouse, else the finger) and live from
// press to release. The frame's interface is listed once per frame, lazily, by the same walk
// the renderer draws with, so what is hit is what is shown (as of the frame's start). Handlers
// are held by reference: one destroyed or disabled mid-gesture simply gets no more events.
#include "engine/ui/EventSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

[[maybe_unused]] static const bool kSystemRegistered = Engine::RegisterSystem(
    EventSystem::kOrder,
    [](Engine&) -> std::unique_ptr<EngineSystem> { return std::make_unique<EventSystem>(); });

namespace {

/// Seconds of pointer history the release speed is measured over.
constexpr float kVelocityWindow = 0.1f;

}  // namespace

EventSystem* EventSystem::Of(Engine& engine) {
    return engine.SystemAs<EventSystem>(kOrder);
}

EventSystem* EventSystem::current() {
    Engine* engine = Engine::current();
    return engine ? Of(*engine) : nullptr;
}

// Climbs from the object towards the root and returns the first enabled handler that wants this
// kind of input. Press and drag are looked up separately, so a child can take the press while one
// of its ancestors takes the drag.
Component* EventSystem::HandlerFor(GameObject* object, bool drag) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go) break;
        for (Component* c : go->GetComponents<Component>()) {
            auto* handler = dynamic_cast<PointerHandler*>(c);
            if (!handler || !c->isActiveAndEnabled()) continue;
            if (drag ? handler->WantsDrag() : handler->WantsPress()) return c;
        }
    }
    return nullptr;
}

// Checked before events are sent because any earlier handler may have destroyed or disabled this
// one; the null result covers both cases.
PointerHandler* EventSystem::Alive(const Ref<Component>& handler) {
    Component* c = handler.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

void EventSystem::RebuildIfStale() {
    // While the frame's pointers are dispatched the list of the frame's start is used; any
    // other raycast sees the interface as it is at that moment.
    if (dispatching_ && builtFrame_ == frame_) return;
    // Outside dispatch the list is rebuilt on every call, even twice in one frame, so frequent
    // raycasts from elsewhere each cost a full walk of the canvases.
    CanvasFrame::Build(elements_);
    builtFrame_ = frame_;
}

Graphic* EventSystem::Raycast(const Vector2& point) {
    RebuildIfStale();
    // The list is in drawing order, so walking it backwards meets the topmost graphic first.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Graphic* g = it->graphic;
        // The graphic's own state is asked again because a handler earlier in this dispatch may
        // have disabled it since the list was built. Graphics that fail a test let the search go
        // on to what lies beneath.
        if (!g || !g->raycastTarget() || !it->group.blocksRaycasts || !g->isActiveAndEnabled()) continue;
        if (it->Hits(point)) return g;
    }
    return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

// Copies the pointer's lasting state only; the movement delta and release velocity are filled in
// by Move and Release where they apply.
PointerEventData EventSystem::EventFor(const Pointer& p) const {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.pressRaycast = p.pressRaycast;
    return e;
}

// Starts a gesture afresh: the state of the last one is overwritten and the trail begins with the
// press itself. Both handlers are fixed here for the whole gesture, before OnPointerDown runs and
// can change the interface.
void EventSystem::Press(Pointer& p, const Vector2& position) {
    p.down = true;
    p.dragging = false;
    p.position = position;
    p.pressPosition = position;
    p.trail.clear();
    p.trail.emplace_back(Time::unscaledTime, position);
    Graphic* hit = Raycast(position);
    GameObject* go = hit ? hit->gameObject() : nullptr;
    p.pressRaycast = Ref<GameObject>(go);
    p.press = Ref<Component>(HandlerFor(go, false));
    p.drag = Ref<Component>(HandlerFor(go, true));
    if (PointerHandler* h = Alive(p.press)) {
        PointerEventData e = EventFor(p);
        h->OnPointerDown(e);
    }
}

void EventSystem::Move(Pointer& p, const Vector2& position) {
    const Vector2 delta = position - p.position;
    // A pointer at rest sends no drag event and adds nothing to the trail, which is how Release
    // can tell that it paused.
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    p.position = position;
    p.trail.emplace_back(Time::unscaledTime, position);
    // The threshold is a physical distance turned into pixels, so the same finger travel starts a
    // drag on coarse and dense screens alike.
    const float threshold = kDragInches * Screen::dpi();
    if (!p.dragging && Vector2::Distance(position, p.pressPosition) >= threshold) {
        PointerHandler* drag = Alive(p.drag);
        // Without a live drag handler the press is kept, however far the pointer travels, and can
        // still end in a click.
        if (drag) {
            p.dragging = true;
            // The press is taken over: it is released without a click.
            if (PointerHandler* press = Alive(p.press)) {
                PointerEventData e = EventFor(p);
                press->OnPointerUp(e);
            }
            // With the press forgotten, Release has nothing left to click, even when the drag ends
            // over the same object.
            p.press = {};
            PointerEventData e = EventFor(p);
            // The first delta is measured from the press point, so travel below the threshold is
            // not lost: two moves of 6 pixels against a threshold of 10 begin the drag with a
            // delta of 12.
            e.delta = position - p.pressPosition;
            drag->OnBeginDrag(e);
            // This movement is already in the begin event; going on would report part of it again
            // through OnDrag.
            return;
        }
    }
    if (p.dragging)
        if (PointerHandler* drag = Alive(p.drag)) {
            PointerEventData e = EventFor(p);
            e.delta = delta;
            drag->OnDrag(e);
        }
}

void EventSystem::Release(Pointer& p, const Vector2& position, bool cancelled) {
    // The last stretch is handled as a normal move first, so it joins the trail and may itself
    // start the drag that is ended below.
    Move(p, position);
    p.down = false;
    PointerEventData e = EventFor(p);
    if (p.dragging) {
        // Release speed over the last moments of the drag.
        const float now = Time::unscaledTime;
        // Finds the oldest sample still inside the window. With samples at 0.00, 0.05 and 0.12 s
        // and a release at 0.12, the first is too old and the speed is taken over the 0.07 s since
        // the second.
        auto first = std::find_if(p.trail.begin(), p.trail.end(),
                                  [&](const auto& s) { return now - s.first <= kVelocityWindow; });
        // At least two samples inside the window are needed for a speed. After a longer pause
        // there are none, or just the releasing move, and the velocity is left as EventFor gave
        // it.
        if (first != p.trail.end() && first != p.trail.end() - 1) {
            // Samples taken in the same frame share one time, so the interval is kept above zero
            // for the division.
            const float dt = std::max(now - first->first, 1e-4f);
            e.velocity = (position - first->second) / dt;
        }
        if (PointerHandler* drag = Alive(p.drag)) {
            drag->OnEndDrag(e);
            // A swipe follows OnEndDrag, and only for a drag that was not cancelled and was fast
            // enough, again measured in physical distance.
            if (!cancelled && e.velocity.magnitude() >= kSwipeSpeedInches * Screen::dpi()) drag->OnSwipe(e);
        }
    } else if (PointerHandler* press = Alive(p.press)) {
        press->OnPointerUp(e);
        if (!cancelled) {
            // The handlers are compared rather than the graphics, so pressing a button's icon and
            // releasing on its label still counts as a click, while sliding off the button does
            // not.
            Graphic* hit = Raycast(position);
            if (HandlerFor(hit ? hit->gameObject() : nullptr, false) == p.press.get())
                press->OnPointerClick(e);
        }
    }
    p.press = {};
    p.drag = {};
    p.dragging = false;
}

void EventSystem::OnFrameBegin() {
    // Advancing the count makes the list from the previous frame stale, so the first raycast below
    // rebuilds it and the later ones in this dispatch share it.
    ++frame_;
    dispatching_ = true;
    // Touches: each finger is a pointer of its own.
    for (const Touch& t : Input::touches()) {
        Pointer& p = PointerFor(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger whose beginning was not seen is pressed here first, so that its moves
                // and release belong to a proper gesture.
                if (!p.down) Press(p, t.position);
                Move(p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A touch may also be first seen as it ends; pressing it first lets a very short
                // tap still click.
                if (!p.down) Press(p, t.position);
                Release(p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // The mouse: the left button.
    const Vector3 m = Input::mousePosition();
    const Vector2 mouse{m.x, m.y};
    Pointer& p = PointerFor(-1);
    // Press, move and release are checked in this order, so a click that goes down and up within
    // one frame is delivered whole.
    if (Input::GetMouseButtonDown(0)) Press(p, mouse);
    if (p.down) Move(p, mouse);
    if (Input::GetMouseButtonUp(0) && p.down) Release(p, mouse, false);
    // Lifted fingers are forgotten, as a later touch gets its pointer again from PointerFor. The
    // mouse's entry is kept between clicks.
    std::erase_if(pointers_, [](const Pointer& q) { return !q.down && q.id != -1; });
    dispatching_ = false;
}

namespace {

std::function<void(std::string_view)>& ClickListener() {
    static std::function<void(std::string_view)> listener;
    return listener;
}

}  // namespace

void EventSystem::SetClickListener(std::function<void(std::string_view path)> listener) {
    // There is one listener at a time: a new one replaces the old, and an empty function turns
    // reporting off.
    ClickListener() = std::move(listener);
}

// The recorder of a run listens to programmatic clicks.
PC_PROCESS_STATE_RESET(Engine, "ui.clickListener", [] { ClickListener() = {}; });

// Clicks an object by its path, without a raycast, so something drawn over it does not block the
// click. "Menu/Panel/Play" looks for a root named "Menu" and then for "Panel/Play" beneath it; a
// path without a slash names the root itself.
bool EventSystem::Click(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* target = nullptr;
    if (Engine* engine = Engine::current())
        for (GameObject* root : engine->roots()) {
            // Several roots may share a name, so the loop goes on until one of them also contains
            // the rest of the path.
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) {
                target = root;
            } else if (Transform* found = root->transform()->Find(path.substr(slash + 1))) {
                target = found->gameObject();
            }
            if (target) break;
        }
    if (!target || !target->activeInHierarchy()) {
        Debug::LogWarning(Fmt("UI: click on \"{}\": no active object there", path));
        return false;
    }
    // The search climbs from the target, so a path to a label inside a button clicks the button.
    Component* c = HandlerFor(target, false);
    PointerHandler* handler = c ? dynamic_cast<PointerHandler*>(c) : nullptr;
    if (!handler) {
        Debug::LogWarning(Fmt("UI: click on \"{}\": nothing there takes clicks", path));
        return false;
    }
    // The press is refused here, before any event is sent, so a caller learns from the result that
    // nothing was clicked.
    if (const auto* selectable = dynamic_cast<const Selectable*>(c);
        selectable && !selectable->IsInteractable()) {
        Debug::LogWarning(Fmt("UI: click on \"{}\": it is not interactable", path));
        return false;
    }
    PointerEventData e;
    // An id apart from the mouse's -1, which lets a handler tell a programmatic click from it.
    e.pointerId = -2;
    UiAffine toScreen;
    // The event is placed at the centre of the named object, not of the handler found above it.
    // When the object is on no active canvas the positions keep their defaults and the click still
    // goes ahead.
    if (const RectTransform* rt = target->GetComponent<RectTransform>();
        rt && CanvasFrame::ScreenTransform(target, toScreen))
        e.position = e.pressPosition = toScreen.Apply(rt->rect().center());
    handler->OnPointerDown(e);
    handler->OnPointerUp(e);
    handler->OnPointerClick(e);
    // Reached only after the handler has had all three events, so refused clicks are not reported
    // to the listener.
    if (const auto& listener = ClickListener()) listener(path);
    return true;
}

}  // namespace engine
