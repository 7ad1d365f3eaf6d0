#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class LineRenderer;
class Visitor;
}  // namespace engine

/// An expanding, thinning, fading ring drawn with a line around the object's forward axis: a
/// pickup's pulse. It plays once (on start when playOnAwake) and destroys its object when its
/// longest tween has ended.
class CircleLineEffect : public engine::GameBehaviour {
    PC_COMPONENT(CircleLineEffect)
public:
    /// Draws the ring; none draws nothing.
    engine::Ref<engine::LineRenderer> line;
    /// Ring radius at the start and at the end, world units (before the object's scale).
    float radiusInit = 0.0f;
    float radiusTarget = 2.0f;
    /// Timing of the radius tween, seconds.
    float delayRadius = 0.0f;
    float durationRadius = 0.5f;
    engine::Ease easeRadius = engine::Ease::OutExpo;
    /// Line width at the start and at the end, world units.
    float widthInit = 1.0f;
    float widthTarget = 0.0f;
    /// Timing of the width tween, seconds.
    float delayWidth = 0.0f;
    float durationWidth = 0.0f;
    engine::Ease easeWidth = engine::Ease::OutExpo;
    /// Line colour at the start and at the end.
    engine::Color colorInit = engine::Color::white;
    engine::Color colorTarget{1.0f, 1.0f, 1.0f, 0.0f};
    /// Timing of the colour tween, seconds.
    float delayColor = 0.2f;
    float durationColor = 0.2f;
    engine::Ease easeColor = engine::Ease::Linear;
    /// Points on the ring.
    int resolution = 32;
    /// Play when the object starts.
    bool playOnAwake = true;

    /// The animated radius and width (runtime).
    float radius = 0.0f;
    float width = 0.0f;
    /// The running radius and width tweens (runtime; empty when none).
    engine::Tween radiusTween;
    engine::Tween widthTween;
    /// Whether Play has run.
    bool isPlaying = false;

    /// Starts the three tweens and schedules the object's destruction after the longest; does
    /// nothing while playing.
    void Play();

    void Start() override;
    /// Lays the ring out for this frame's radius and width (after the tweens have moved).
    void LateUpdate() override;
    /// Kills the radius, width and colour tweens.
    void OnDisable() override;

    /// The serialised fields, in declaration order (line to playOnAwake).
    void Reflect(engine::Visitor& v);

private:
    engine::Tween colorTween_;
};
