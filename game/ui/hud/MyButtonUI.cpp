/*
 * Moves a button between its rest offset from a shadow and a share of that offset. Awake measures
 * the offset once, and the pointer handlers scale it through PlaceAt.
 */
#include "game/ui/hud/MyButtonUI.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

PC_REGISTER_COMPONENT(MyButtonUI)

void MyButtonUI::Reflect(engine::Visitor& v) {
    Button::Reflect(v);
}

void MyButtonUI::Awake() {
    engine::Transform* up = transform()->parent();
    engine::Transform* first = up && up->childCount() > 0 ? up->GetChild(0) : nullptr;
    auto* own = GetComponent<engine::RectTransform>();
    // A button that is itself the first child has no shadow, and PlaceAt then leaves it alone.
    shadow = first && first != transform() ? first->GetComponent<engine::RectTransform>() : nullptr;
    if (!shadow || !own) return;
    const engine::Vector2 offset = own->anchoredPosition() - shadow->anchoredPosition();
    initOffsetPosition = engine::Vector3(offset.x, offset.y, 0.0f);
}

void MyButtonUI::PlaceAt(float share) {
    auto* own = GetComponent<engine::RectTransform>();
    engine::RectTransform* under = shadow.get();
    if (!own || !under) return;
    // Computed from the shadow, so presses never add up: a rest offset of 10 becomes 4 pressed,
    // then 10 again.
    own->anchoredPosition(under->anchoredPosition() +
                          engine::Vector2(initOffsetPosition.x, initOffsetPosition.y) * share);
}

void MyButtonUI::OnPointerDown(engine::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    PlaceAt(kPressedOffset);
}

void MyButtonUI::OnPointerUp(engine::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    PlaceAt(1.0f);
}
