// Floating texts. With y0 the height and s the x scale at the spawn, the text rises to y0 + 3s
// with an elastic overshoot, holds for `duration`, then springs up to y0 + 6s; meanwhile it
// fades in, stays, fades out and is destroyed. Both timelines are tween sequences held by a
// SequenceKiller on the text, so a text switched off mid-way freezes instead of finishing (and is
// not destroyed by its fade). At speed v every step is v times shorter except the hold; with
// speed 1 and no delay the text is gone 2.05 s + duration after the spawn.
#include "game/feedback/TextManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/camera/AlignWithCamera.h"
#include "game/feedback/SequenceKiller.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

#include <cmath>

PC_REGISTER_COMPONENT(TextManager)

using engine::Color;
using engine::Vector3;

namespace {

// The float-up timeline, in seconds of an animation at speed 1.
constexpr float kFirstRise = 3.0f;  // heights of the two rises, in x scales
constexpr float kSecondRise = 6.0f;
constexpr float kRiseSeconds = 1.0f;       // each rise
constexpr float kFirstRisePeriod = 0.6f;   // elastic period of the pop up
constexpr float kSecondRisePeriod = 0.7f;  // elastic period of the spring away
constexpr float kFadeSeconds = 0.2f;       // fade in, fade out
constexpr float kVisibleSeconds = 1.65f;   // between the fades, besides the hold

engine::Tween FadeTo(engine::TextLabel* label, float alpha, float seconds) {
    engine::Ref<engine::TextLabel> target(label);
    return engine::Tweens::ToAlpha([target] { return target ? target->color() : Color::clear; },
                                   [target](Color value) {
                                       if (target) target->color(value);
                                   },
                                   alpha, seconds);
}

}  // namespace

void TextManager::Reflect(engine::Visitor& v) {
    v.Field("TextGameobjectRef", TextGameobjectRef);
    v.Field("perfectTexts", perfectTexts);
}

void TextManager::Awake() {
    instance = this;
}

void TextManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

engine::TextLabel* TextManager::SpawnText(const std::string& text, float duration, float delay, float speed,
                                          bool alignWithCamera) {
    return SpawnText(text, Color::white, duration, delay, speed, alignWithCamera);
}

engine::TextLabel* TextManager::SpawnText(const std::string& text, const Color& color, float duration,
                                          float delay, float speed, bool alignWithCamera) {
    Vector3 position = Vector3::zero;
    if (const Paper* paper = Paper::main.get())
        if (const PaperSection* head = paper->head.get()) position = head->transform()->position();
    return SpawnText(text, color, position, duration, delay, speed, alignWithCamera);
}

engine::TextLabel* TextManager::SpawnText(const std::string& text, const Color& color,
                                          const Vector3& position, float duration, float delay, float speed,
                                          bool alignWithCamera) {
    return SpawnText(text, color, position, Vector3::one * kDefaultScale, duration, delay, speed,
                     alignWithCamera);
}

engine::TextLabel* TextManager::SpawnText(const std::string& text, const Color& color,
                                          const Vector3& position, const Vector3& scale, float duration,
                                          float delay, float speed, bool alignWithCamera) {
    return SpawnText(text, color, position, scale, Vector3::zero, duration, delay, speed, alignWithCamera);
}

engine::TextLabel* TextManager::SpawnText(const std::string& text, const Color& color,
                                          const Vector3& position, const Vector3& scale,
                                          const Vector3& eulerAngle, float duration, float delay, float speed,
                                          bool alignWithCamera) {
    if (!TextGameobjectRef) {
        engine::Debug::LogOnce(engine::LogLevel::Warning, "TextManager.TextGameobjectRef",
                               "TEXTS: [" + name() + "] TextManager.TextGameobjectRef: no text template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(TextGameobjectRef);
    if (!copy) return nullptr;
    engine::TextLabel* label = copy->GetComponentInChildren<engine::TextLabel>(true);
    if (!label) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "TextManager.noTextLabel",
            "TEXTS: [" + TextGameobjectRef.path() + "] the text template has no TextLabel");
        engine::Object::Destroy(copy);
        return nullptr;
    }
    engine::Transform* t = copy->transform();
    t->position(position);
    t->localScale(scale);
    t->eulerAngles(eulerAngle);
    label->text(text);
    label->color(color);
    if (alignWithCamera) copy->AddComponent<AlignWithCamera>();
    Animate(copy, label, duration, delay, speed);
    return label;
}

void TextManager::Animate(engine::GameObject* object, engine::TextLabel* label, float duration, float delay,
                          float speed) {
    if (!object || !label) return;
    // A speed of 0 (or below, or NaN) would stretch every step to forever and leave the text in the
    // scene for good; such a text plays at the normal speed instead. The same goes for the hold.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        engine::Debug::LogOnce(
            engine::LogLevel::Warning, "TextManager.speed",
            "TEXTS: [" + object->name() + "] floating text speed must be positive; using 1");
        speed = 1.0f;
    }
    if (!(duration >= 0.0f) || !std::isfinite(duration)) duration = 0.0f;
    if (!(delay >= 0.0f) || !std::isfinite(delay)) delay = 0.0f;
    engine::Transform* t = object->transform();
    const float y0 = t->position().y;
    const float s = t->localScale().x;

    engine::Sequence movement = engine::Tweens::Sequence();
    movement.AppendInterval(delay);
    movement.Append(engine::TweenMoveY(t, y0 + kFirstRise * s, kRiseSeconds / speed)
                        .SetEase(engine::Ease::OutElastic, 0.0f, kFirstRisePeriod / speed));
    movement.AppendInterval(duration);
    movement.Append(engine::TweenMoveY(t, y0 + kSecondRise * s, kRiseSeconds / speed)
                        .SetEase(engine::Ease::InElastic, 0.0f, kSecondRisePeriod / speed));

    Color hidden = label->color();
    hidden.a = 0.0f;
    label->color(hidden);
    engine::Ref<engine::GameObject> owner(object);
    engine::Sequence fade = engine::Tweens::Sequence();
    fade.AppendInterval(delay);
    fade.Append(FadeTo(label, 0.0f, 0.0f));
    fade.Append(FadeTo(label, 1.0f, kFadeSeconds / speed));
    fade.AppendInterval(kVisibleSeconds / speed + duration);
    fade.Append(FadeTo(label, 0.0f, kFadeSeconds / speed));
    fade.AppendCallback([owner] {
        if (owner) engine::Object::Destroy(owner.get());
    });

    SequenceKiller* killer = object->AddComponent<SequenceKiller>();
    killer->sequences.push_back(movement);
    killer->sequences.push_back(fade);
}

std::string TextManager::GetPerfectText() const {
    if (perfectTexts.empty()) return {};
    return perfectTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(perfectTexts.size())))];
}
