#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

/// Hides the jump of a body placed directly at a new pose: the body goes to the new pose at
/// once, while the visible transform slides there from its old pose over the frames left before
/// the next physics step. At that step the transform is at the new pose and the component
/// removes itself. Its owner adds it when needed and calls Init each time it places the body.
class InterpolateOnFirstFrame : public engine::GameBehaviour {
    PC_COMPONENT(InterpolateOnFirstFrame)
public:
    /// The body on the same object (taken on wake); none leaves only the transform to move.
    engine::Ref<engine::Rigidbody> rb;
    /// True when idle: nothing is being smoothed.
    bool stop = true;
    /// Game time of the placement, and of the physics step that ends the slide, seconds.
    float startTime = 0.0f;
    float nextFixedTime = 0.0f;
    /// Progress of the slide, 0 … 1.
    float rate = 0.0f;
    /// World pose before the placement and the placed pose.
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    engine::Quaternion startRotation = engine::Quaternion::identity;
    engine::Quaternion endRotation = engine::Quaternion::identity;
    /// Priority of the placement being smoothed; a request below it is ignored.
    int priority = -1;

    /// Smooths a placement at (endPosition, endRotation), world space, unless a placement of
    /// higher priority is already being smoothed.
    void Init(const engine::Vector3& endPosition, const engine::Quaternion& endRotation, int priority);
    /// Ends the smoothing and removes the component.
    void Stop();

    /// Takes the body on the same object.
    void Awake() override;
    /// Shows the slide for this frame.
    void Update() override;
    /// At the step the slide waits for: puts the transform on the placed pose and removes itself.
    void FixedUpdate() override;

private:
    void Refresh(float now);
};
