/*
 * Formats counts for the labels and plays their short scale bounce. The caller owns the sequence
 * and passes the same one to Pop and StopPop, so a label has one bounce at a time.
 */
#include "game/ui/hud/HudText.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/geometry/mathlib/MyLib.h"

namespace hud {

namespace {
constexpr float kPopUpSeconds = 0.05f;
constexpr float kPopDownSeconds = 0.2f;
}  // namespace

std::string FormatCount(int value) {
    return MyLib::NormalizeNumber(static_cast<float>(value), 0, "", " ");
}

// The old bounce is stopped even when the label is null. The new one grows for 0.05 seconds and
// then shrinks for 0.2, so it lasts 0.25 seconds in all.
void Pop(engine::Transform* label, engine::Sequence& pop, float scale) {
    pop.Kill();
    if (!label) return;
    pop = engine::Tweens::Sequence();
    pop.Append(engine::TweenScale(label, scale, kPopUpSeconds).SetEase(engine::Ease::InSine));
    pop.Append(engine::TweenScale(label, 1.0f, kPopDownSeconds).SetEase(engine::Ease::OutExpo));
    pop.SetTarget(label);
}

void StopPop(engine::Transform* label, engine::Sequence& pop) {
    // Killing comes first, so that no running tween can overwrite the restored scale.
    pop.Kill();
    if (label) label->localScale(engine::Vector3::one);
}

}  // namespace hud
