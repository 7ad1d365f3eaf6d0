// Layout follows from the parent rect P (size S):
//   size      = S · (anchorMax − anchorMin) + sizeDelta
//   reference = P.min + S · lerp(anchorMin, anchorMax, pivot)
//   pivot at  = reference + anchoredPosition
// so the lower-left corner sits at pivot − pivot·size, and offsetMin/offsetMax are the corners'
// distances from the anchor points P.min + S·anchorMin and P.min + S·anchorMax.
#include "engine/ui/RectTransform.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

PC_REGISTER_COMPONENT(RectTransform)

RectTransform* RectTransform::parentRectTransform() const {
    // Either a missing transform or a missing parent gives null, which parentRect() takes to mean
    // a root.
    const Transform* own = transform();
    const Transform* parent = own ? own->parent() : nullptr;
    if (!parent || !parent->gameObject()) return nullptr;
    return parent->gameObject()->GetComponent<RectTransform>();
}

// Nothing is cached: rect() asks parentRect(), which asks the parent's rect(), so each call climbs
// the chain until an object has no RectTransform directly above it.
Rect RectTransform::parentRect() const {
    if (const RectTransform* parent = parentRectTransform()) return parent->rect();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::rect() const {
    // A root canvas is the interface's surface: the reference shape scaled to the game view.
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && !parentRectTransform())
        return canvas->rect();
    const Vector2 parentSize = parentRect().size();
    const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::localPivotPosition() const {
    const Rect parent = parentRect();
    // The parent's rect has its own pivot at the origin, so its minimum is usually negative: 800
    // wide with pivot 0.5 starts at -400.
    const Vector2 parentMin{parent.xMin(), parent.yMin()};
    const Vector2 anchorAtPivot = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentMin + Vector2::Scale(parent.size(), anchorAtPivot) + anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    // The parent's size cancels out of corner minus anchor, so no parent lookup is needed.
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::offsetMin(const Vector2& value) {
    // Moving the lower-left corner by shift shrinks the size by shift and carries the pivot along
    // by (1 - pivot) of it, which leaves offsetMax alone. From sizeDelta 100, position 0 and pivot
    // 0.5, setting -30 gives shift 20, sizeDelta 80 and position 10; offsetMax stays 50.
    const Vector2 shift = value - offsetMin();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vector2::Scale(shift, Vector2::one - pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::offsetMax(const Vector2& value) {
    // Here the size grows with shift, and the pivot moves by its own fraction of it, so offsetMin
    // holds.
    const Vector2 shift = value - offsetMax();
    sizeDelta_ += shift;
    anchoredPosition_ += Vector2::Scale(shift, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = parentRect().size();
    // The pivot stays put, so the rect grows about it. Parent 800, anchors 0.25 and 0.75, size
    // 500: 500 - 400 = 100.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::Reflect(Visitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("pivot", pivot_);
}

}  // namespace engine
