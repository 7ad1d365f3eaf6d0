#pragma once

#include "engine/assets/Hook.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Visitor;

/// Base of the pressable widgets. While interactable (its own switch and every canvas group
/// above) it gives press feedback: its target graphic takes the pressed tint and the widget
/// shrinks to `pressedScale` about its pivot while held (a drawing effect: the transform's own
/// scale, which menu animations drive, is untouched). Not interactable, the target graphic
/// takes the disabled tint and presses do nothing (the widget still catches the pointer).
class Selectable : public Behaviour, public PointerHandler {
public:
    /// The widget's own switch.
    bool interactable() const { return interactable_; }
    void interactable(bool value) { interactable_ = value; }
    /// Its switch and the canvas groups' together.
    bool IsInteractable() const;
    /// The graphic the tints apply to (default: the first graphic on the object).
    Graphic* targetGraphic() const;
    void targetGraphic(Graphic* value) { targetGraphic_ = Ref<Graphic>(value); }
    /// Whether a pointer is held on it now.
    bool isPressed() const { return pressed_; }
    /// Scale drawn while pressed (1: no shrink).
    float pressedScale() const { return pressedScale_; }
    void pressedScale(float value) { pressedScale_ = value; }
    /// The scale drawn now (pressedScale while pressed and interactable, else 1).
    float feedbackScale() const;

    bool WantsPress() const override { return true; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnDisable() override;
    void LateUpdate() override;
    /// The colour the target graphic is tinted with now.
    Color CurrentTint() const;

protected:
    void ReflectSelectable(Visitor& v);

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Color normalColor_ = Color::white;
    Color pressedColor_{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale_ = 0.94f;
    bool pressed_ = false;
    int pressCount_ = 0;
};

/// A push button: `onClick` runs on a click (down and up on it without a drag) while it is
/// interactable, the scene's wired calls first, then code subscribers.
class Button : public Selectable {
    PC_COMPONENT(Button)
public:
    /// Calls wired in scene data.
    Hook onClick;
    /// Subscribers added in code.
    Event<> onClickEvent;

    void OnPointerClick(PointerEventData&) override;
    /// The serialised settings: interactable, targetGraphic, colours, pressedScale, onClick.
    void Reflect(Visitor& v);
};

}  // namespace engine
