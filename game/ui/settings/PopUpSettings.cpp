/*
 * Brings the settings panel in and out with one tween sequence, fade_, shared by both directions.
 * Show and Hide each kill the running sequence before building their own, so an unfinished
 * fade-out cannot switch off a panel that has just been shown again. shown_ changes when a
 * direction starts, not when its fade ends.
 */
#include "game/ui/settings/PopUpSettings.h"

#include "engine/assets/MethodRegistry.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Orvane::Visual::UI {

PC_REGISTER_COMPONENT(PopUpSettings)
PC_REGISTER_METHOD(PopUpSettings, "Show", &PopUpSettings::Show)
PC_REGISTER_METHOD(PopUpSettings, "Hide", &PopUpSettings::Hide)

namespace {
constexpr float kStartScale = 0.9f;
}  // namespace

void PopUpSettings::Reflect(engine::Visitor& v) {
    v.Field("panel", panel);
}

void PopUpSettings::Awake() {
    if (engine::GameObject* go = panel.get()) go->SetActive(false);
}

// Null without a panel or without a CanvasGroup on it; Show then only scales, and Hide switches
// the panel off at once.
engine::CanvasGroup* PopUpSettings::Group() const {
    engine::GameObject* go = panel.get();
    return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

void PopUpSettings::Show() {
    engine::GameObject* go = panel.get();
    if (!go) return;
    shown_ = true;
    fade_.Kill();
    go->SetActive(true);
    engine::Transform* t = go->transform();
    t->localScale(engine::Vector3(kStartScale, kStartScale, 1.0f));
    fade_ = engine::Tweens::Sequence();
    // OutBack overshoots the full size slightly before settling on it.
    fade_.Append(engine::TweenScale(t, 1.0f, kFadeSeconds).SetEase(engine::Ease::OutBack));
    if (engine::CanvasGroup* group = Group()) {
        group->alpha(0.0f);
        // Undoes the block set by Hide, or a reopened panel would ignore presses.
        group->interactable(true);
        // The tween holds a reference, not a raw pointer, as the group may be destroyed during the
        // fade.
        engine::Ref<engine::CanvasGroup> faded(group);
        fade_.Join(engine::Tweens::To([faded] { return faded ? faded->alpha() : 1.0f; },
                                      [faded](float a) {
                                          if (faded) faded->alpha(a);
                                      },
                                      1.0f, kFadeSeconds));
    }
    fade_.SetTarget(this);
}

void PopUpSettings::Hide() {
    engine::GameObject* go = panel.get();
    // A repeated Hide would otherwise restart the fade that is already running.
    if (!go || !shown_) return;
    shown_ = false;
    fade_.Kill();
    engine::CanvasGroup* group = Group();
    if (!group) {
        go->SetActive(false);
        return;
    }
    // Presses stop at once; the panel goes inactive when it has faded out.
    group->interactable(false);
    engine::Ref<engine::CanvasGroup> faded(group);
    engine::Ref<engine::GameObject> hidden(go);
    fade_ = engine::Tweens::Sequence();
    // Reads the present alpha, so hiding at 0.4 during a fade-in goes on from 0.4 instead of
    // jumping to 1.
    fade_.Append(engine::Tweens::To([faded] { return faded ? faded->alpha() : 0.0f; },
                                    [faded](float a) {
                                        if (faded) faded->alpha(a);
                                    },
                                    0.0f, kFadeSeconds));
    fade_.OnComplete([hidden] {
        if (engine::GameObject* object = hidden.get()) object->SetActive(false);
    });
    fade_.SetTarget(this);
}

void PopUpSettings::OnDestroySpecific() {
    // Ends the sequence together with the component it targets.
    fade_.Kill();
}

}  // namespace Orvane::Visual::UI
