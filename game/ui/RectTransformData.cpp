/*
 * Moves a pose between a rectangle and plain stored values, in both directions, and serialises it.
 * Pull and Push handle the same eight fields, so a pulled pose can be pushed back later.
 */
#include "game/ui/RectTransformData.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void RectTransformData::PullFromTransform(const engine::RectTransform* transform) {
    if (!transform) return;
    AnchoredPosition = transform->anchoredPosition();
    SizeDelta = transform->sizeDelta();
    AnchorMin = transform->anchorMin();
    AnchorMax = transform->anchorMax();
    Pivot = transform->pivot();
    // Position, scale and rotation belong to the object's transform, not to the rectangle; without
    // one these three fields keep their earlier values.
    if (const engine::Transform* t = transform->transform()) {
        LocalPosition = t->localPosition();
        LocalScale = t->localScale();
        LocalRotation = t->localRotation();
    }
}

// The pose itself is not changed, so one pose can be pushed repeatedly or to several rectangles.
void RectTransformData::PushToTransform(engine::RectTransform* transform) const {
    if (!transform) return;
    transform->anchoredPosition(AnchoredPosition);
    transform->sizeDelta(SizeDelta);
    transform->anchorMin(AnchorMin);
    transform->anchorMax(AnchorMax);
    transform->pivot(Pivot);
    if (engine::Transform* t = transform->transform()) {
        t->localPosition(LocalPosition);
        t->localScale(LocalScale);
        t->localRotation(LocalRotation);
    }
}

void RectTransformData::Reflect(engine::Visitor& v) {
    v.Field("LocalPosition", LocalPosition);
    v.Field("AnchoredPosition", AnchoredPosition);
    v.Field("SizeDelta", SizeDelta);
    v.Field("AnchorMin", AnchorMin);
    v.Field("AnchorMax", AnchorMax);
    v.Field("Pivot", Pivot);
    v.Field("LocalScale", LocalScale);
    v.Field("LocalRotation", LocalRotation);
}
