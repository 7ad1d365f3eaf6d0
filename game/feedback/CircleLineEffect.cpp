/*
 * Animates a ring by tweening radius, width and colour side by side and redrawing the line from
 * them. Play sets the start values, starts the tweens and schedules the object's destruction. The
 * radius and width tweens only change fields, which LateUpdate turns into points and line width,
 * while the colour tween writes straight to the line. Settings have to be in place before Play,
 * which reads most of them just once.
 */
#include "game/feedback/CircleLineEffect.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/paths/EaseField.h"

#include <algorithm>
#include <vector>

PC_REGISTER_COMPONENT(CircleLineEffect)

void CircleLineEffect::Reflect(engine::Visitor& v) {
    v.Field("line", line);
    v.Field("radiusInit", radiusInit);
    v.Field("radiusTarget", radiusTarget);
    v.Field("delayRadius", delayRadius);
    v.Field("durationRadius", durationRadius);
    EaseField(v, "easeRadius", easeRadius);
    v.Field("widthInit", widthInit);
    v.Field("widthTarget", widthTarget);
    v.Field("delayWidth", delayWidth);
    v.Field("durationWidth", durationWidth);
    EaseField(v, "easeWidth", easeWidth);
    v.Field("colorInit", colorInit);
    v.Field("colorTarget", colorTarget);
    v.Field("delayColor", delayColor);
    v.Field("durationColor", durationColor);
    EaseField(v, "easeColor", easeColor);
    v.Field("resolution", resolution);
    v.Field("playOnAwake", playOnAwake);
}

void CircleLineEffect::Start() {
    if (playOnAwake) Play();
}

void CircleLineEffect::Play() {
    if (isPlaying) return;
    using engine::Tweens;

    // The tween may be delayed, so the start value is set here for the frames drawn until it
    // begins.
    radius = radiusInit;
    radiusTween.Kill();
    // These functions hold a plain pointer to this component, as do those of the width tween; the
    // kills in OnDisable keep them from running after it is gone.
    radiusTween = Tweens::To([this] { return radius; }, [this](float value) { radius = value; }, radiusTarget,
                             durationRadius)
                      .SetDelay(delayRadius)
                      .SetEase(easeRadius)
                      .SetTarget(this);

    width = widthInit;
    widthTween.Kill();
    widthTween = Tweens::To([this] { return width; }, [this](float value) { width = value; }, widthTarget,
                            durationWidth)
                     .SetDelay(delayWidth)
                     .SetEase(easeWidth)
                     .SetTarget(this);

    colorTween_.Kill();
    if (engine::LineRenderer* l = line.get()) {
        l->startColor(colorInit);
        l->endColor(colorInit);
        // The ring's points are local (around this object's forward axis) and its width is even.
        l->useWorldSpace(false);
        // A flat curve of 1 leaves widthMultiplier alone to decide the line's width.
        l->widthCurve(engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
        // The colour functions keep their own reference and test it on each call, because the line
        // may be destroyed before the tween ends.
        engine::Ref<engine::LineRenderer> target = line;
        colorTween_ = Tweens::To([target] { return target ? target->startColor() : engine::Color::clear; },
                                 [target](engine::Color value) {
                                     if (!target) return;
                                     target->startColor(value);
                                     target->endColor(value);
                                 },
                                 colorTarget, durationColor)
                          .SetDelay(delayColor)
                          .SetEase(easeColor)
                          .SetTarget(this);
    }

    // With the default timings the tweens end at 0.5, 0 and 0.4 s, so the object lives 0.5 s.
    const float lifetime =
        std::max({delayRadius + durationRadius, delayWidth + durationWidth, delayColor + durationColor});
    engine::Object::Destroy(gameObject(), lifetime);
    isPlaying = true;
    // Draws the first ring at once; isPlaying must already be true, or LateUpdate would return
    // without drawing.
    LateUpdate();
}

void CircleLineEffect::LateUpdate() {
    if (!isPlaying) return;
    engine::LineRenderer* l = line.get();
    if (!l) return;
    // A negative resolution counts as 0 and leaves the line without points.
    const int count = std::max(resolution, 0);
    const std::vector<engine::Vector2> circle = MyLib::GetCirclePoints(radius, count, 0.0f, false, false);
    l->positionCount(count);
    for (int i = 0; i < count; ++i) {
        const engine::Vector2& p = circle[static_cast<size_t>(i)];
        l->SetPosition(i, engine::Vector3(p.x, p.y, 0.0f));
    }
    l->widthMultiplier(width);
}

void CircleLineEffect::OnDisable() {
    // isPlaying stays true, so a ring that was disabled does not play again.
    radiusTween.Kill();
    widthTween.Kill();
    colorTween_.Kill();
}
