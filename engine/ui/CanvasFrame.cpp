// The interface's frame walk. Each object's rect space has its pivot at the origin; its map to
// the parent's rect space is: move to the pivot's place, then rotate and scale by the
// transform's local rotation and scale (so rotation and scale turn about the pivot). A root
// canvas maps its space to the game view: its centre at the view's centre, scaled by its scale
// factor. Groups and masks combine down the same walk.
#include "engine/ui/CanvasFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The product's axes are the inner axes passed through this map's linear part only, since
// directions must not pick up the translation. The inner origin is a point, so it goes through the
// full Apply.
UiAffine UiAffine::operator*(const UiAffine& inner) const {
    UiAffine r;
    r.x = {x.x * inner.x.x + y.x * inner.x.y, x.y * inner.x.x + y.y * inner.x.y};
    r.y = {x.x * inner.y.x + y.x * inner.y.y, x.y * inner.y.x + y.y * inner.y.y};
    r.origin = Apply(inner.origin);
    return r;
}

UiAffine UiAffine::Inverse() const {
    const float det = x.x * y.y - y.x * x.y;
    // A map flattened to a line or point, such as one with a zero scale, has no inverse and would
    // divide by zero.
    if (std::abs(det) < 1e-12f) return {};
    UiAffine r;
    r.x = {y.y / det, -x.y / det};
    r.y = {-y.x / det, x.x / det};
    // The inverse's origin is chosen so that this map's origin goes back to (0, 0): it is the
    // negated origin run through the inverse axes.
    r.origin = {-(r.x.x * origin.x + r.y.x * origin.y), -(r.x.y * origin.x + r.y.y * origin.y)};
    return r;
}

bool UiAffine::AxisAligned() const {
    return std::abs(x.y) < 1e-5f && std::abs(y.x) < 1e-5f;
}

float UiAffine::Scale() const {
    return 0.5f * (std::sqrt(x.x * x.x + x.y * x.y) + std::sqrt(y.x * y.x + y.y * y.y));
}

bool UiElement::Hits(const Vector2& p) const {
    // The clip is in pixels, so the point is tested as it stands; the rectangle is in the
    // graphic's own space, so the point is taken back there. A rotated graphic is thus hit on its
    // true shape, not on its bounding box.
    if (clipped && !clip.Contains(p)) return false;
    return rect.Contains(toScreen.Inverse().Apply(p));
}

namespace {

// The upright pixel box around the four mapped corners. For a rotated mask this box is larger than
// the mask itself, and it is what the children are clipped to.
Rect ScreenBounds(const UiAffine& m, const Rect& r) {
    const Vector2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                                m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give a zero size rather than a negative one, so nested masks
    // with nothing in common leave an empty clip.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiAffine RootTransform(const Canvas& canvas) {
    const float scale = canvas.scaleFactor();
    UiAffine m;
    m.x = {scale, 0.0f};
    m.y = {0.0f, scale};
    m.origin = canvas.CanvasToScreen(Vector2::zero);
    return m;
}

struct Walker {
    std::vector<UiElement>& out;
    Canvas* canvas;

    // The group state and clip are passed by value: changes made here reach this object's
    // descendants but not its siblings.
    void Visit(GameObject* go, const UiAffine& toScreen, CanvasGroupState group, bool clipped, Rect clip) {
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) return;
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) group = g->Combine(group);
        const Rect rect = rt->rect();
        // One graphic per object (the first), as one rectangle is drawn once.
        if (Graphic* graphic = go->GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
            UiElement e;
            e.graphic = graphic;
            e.canvas = canvas;
            e.rect = rect;
            e.toScreen = toScreen;
            e.group = group;
            e.clipped = clipped;
            e.clip = clip;
            out.push_back(e);
        }
        // The mask is applied after the object's own graphic was listed, so a mask clips its
        // descendants and not the graphic beside it.
        if (const RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
            const Rect own = ScreenBounds(toScreen, rect);
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
        // The layout must run before the loop below, because LocalTransform reads the positions it
        // gives the children.
        if (LayoutGroup* layout = go->GetComponent<LayoutGroup>(); layout && layout->isActiveAndEnabled())
            layout->SetLayout();
        for (Transform* child : go->transform()->children()) {
            GameObject* c = child->gameObject();
            // The object's own switch is enough here, as the walk starts at an active canvas and
            // enters active children only.
            if (!c || !c->activeSelf()) continue;
            const RectTransform* crt = c->GetComponent<RectTransform>();
            // A child without a rect transform ends its branch: rect transforms further down are
            // not visited either.
            if (!crt) continue;
            Visit(c, toScreen * CanvasFrame::LocalTransform(*crt), group, clipped, clip);
        }
    }
};

}  // namespace

UiAffine CanvasFrame::LocalTransform(const RectTransform& rt) {
    const Transform* t = rt.transform();
    const Quaternion q = t->localRotation();
    Vector3 s = t->localScale();
    // The feedback scale is applied to a copy, so the stored local scale stays as set; since maps
    // are multiplied down the tree, the object's descendants shrink or grow with it.
    if (const Selectable* sel = rt.GetComponent<Selectable>()) {
        const float k = sel->feedbackScale();
        s = {s.x * k, s.y * k, s.z};
    }
    // The scaled axes are rotated in 3D and their z is dropped, so a tilt out of the plane shows
    // as foreshortening. With scale (2, 1) and a quarter turn taking x to y, the axes become (0,
    // 2) and (-1, 0).
    const Vector3 ax = q * Vector3{s.x, 0.0f, 0.0f};
    const Vector3 ay = q * Vector3{0.0f, s.y, 0.0f};
    UiAffine m;
    m.x = {ax.x, ax.y};
    m.y = {ay.x, ay.y};
    m.origin = rt.localPivotPosition();
    return m;
}

void CanvasFrame::Build(std::vector<UiElement>& out) {
    out.clear();
    // Kept from frame to frame, so that a steady frame allocates nothing.
    static std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(canvases);
    for (Canvas* canvas : canvases) {
        GameObject* go = canvas->gameObject();
        if (!go->GetComponent<RectTransform>()) continue;
        Walker walker{out, canvas};
        // Resolve(nullptr) gives the neutral state; groups on the canvas object itself are
        // combined at the start of Visit. RootTransform stands in for that object's own local
        // transform.
        walker.Visit(go, RootTransform(*canvas), CanvasGroup::Resolve(nullptr), false, {});
    }
}

bool CanvasFrame::ScreenTransform(const GameObject* object, UiAffine& toScreen, Canvas** canvasOut) {
    std::vector<const RectTransform*> chain;
    const Transform* t = object ? object->transform() : nullptr;
    // Collects the unbroken run of rect transforms from the object upwards, so the last entry is
    // the topmost one and must carry the canvas.
    for (; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rt) break;
        chain.push_back(rt);
    }
    if (chain.empty()) return false;
    Canvas* canvas = chain.back()->GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled() || !object->activeInHierarchy()) return false;
    UiAffine m = RootTransform(*canvas);
    // Starts one past the topmost entry, whose place is already taken by RootTransform, and
    // multiplies parent before child. Placements are read as they are now; no layout group is run.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        m = m * LocalTransform(**it);
    // The outputs are written only on success, so a caller's values survive a false return.
    toScreen = m;
    if (canvasOut) *canvasOut = canvas;
    return true;
}

}  // namespace engine
