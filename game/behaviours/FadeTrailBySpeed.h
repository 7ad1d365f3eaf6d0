#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"

namespace engine {
class TrailRenderer;
class Visitor;
}  // namespace engine

/// Fades the trail on its object with the object's speed: each frame the alpha keys of the
/// trail's starting gradient are multiplied by a fade read from a curve of the speed.
class FadeTrailBySpeed : public engine::GameBehaviour {
    PC_COMPONENT(FadeTrailBySpeed)
public:
    /// Fade over speed: minSpeed..maxSpeed is laid over the curve's key times, and the curve's
    /// value range over minFade..maxFade.
    engine::AnimationCurve fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// Speeds at the start and end of the curve, world units per second.
    float minSpeed = 0.0f;
    float maxSpeed = 10.0f;
    /// Alpha factors at the curve's lowest and highest values.
    float minFade = 0.0f;
    float maxFade = 1.0f;

    /// The trail renderer on the object; taken at start, none when the object has none.
    engine::Ref<engine::TrailRenderer> trail;
    /// The trail's gradient at start, the one the fade is applied to.
    engine::Gradient initColor;
    /// The object's world position last frame.
    engine::Vector3 oldPosition;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// The fade at a speed (world units per second).
    float FadeAt(float speed) const;

    /// Takes the trail, its gradient and the position.
    void Start() override;
    /// Fades the trail by this frame's speed.
    void Update() override;
};
