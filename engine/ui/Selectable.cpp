/*
 * Turns pointer presses into tint and scale feedback, and clicks into calls. Down and up keep a
 * count of held pointers; the tint follows from that and from interactability, and LateUpdate
 * pushes it to the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

PC_REGISTER_COMPONENT(Button)

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

float Selectable::feedbackScale() const {
    return pressed_ && IsInteractable() ? pressedScale_ : 1.0f;
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor_;
    return pressed_ ? pressedColor_ : normalColor_;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Counted rather than flagged: with two pointers down, lifting one takes 2 to 1 and the widget
    // stays pressed.
    ++pressCount_;
    pressed_ = true;
    LateUpdate();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Stops at 0, so a release after OnDisable has reset the count cannot make it negative.
    pressCount_ = pressCount_ > 0 ? pressCount_ - 1 : 0;
    pressed_ = pressCount_ > 0;
    LateUpdate();
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    pressed_ = false;
    // White replaces the last state tint, so no pressed or disabled colour lingers.
    if (Graphic* g = targetGraphic()) g->stateTint(Color::white);
}

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic()) g->stateTint(CurrentTint());
}

void Selectable::ReflectSelectable(Visitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic_);
    v.Field("normalColor", normalColor_);
    v.Field("pressedColor", pressedColor_);
    v.Field("disabledColor", disabledColor_);
    v.Field("pressedScale", pressedScale_);
}

void Button::OnPointerClick(PointerEventData&) {
    // Needed because WantsPress() stays true while not interactable.
    if (!IsInteractable()) return;
    onClick.Invoke();
    onClickEvent.Invoke();
}

void Button::Reflect(Visitor& v) {
    ReflectSelectable(v);
    v.Field("onClick", onClick);
}

}  // namespace engine
