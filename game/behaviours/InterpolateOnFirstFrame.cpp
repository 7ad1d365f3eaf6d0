// A body teleported between physics steps would show its new pose at once. Instead the body
// holds the placed pose (so the simulation and any query see it) while the transform shows
// lerp(old, new, rate), rate going from 0 at the placement to 1 at the next physics step.
//
// Order matters: writing the body's pose also writes the transform, so the body is written
// first and the transform second. The transform then differs from the body between steps; the
// world would read that as a teleport at its next step, which is why the last update runs in
// FixedUpdate (before the world steps) with rate 1 and leaves both on the placed pose.

#include "game/behaviours/InterpolateOnFirstFrame.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(InterpolateOnFirstFrame)

namespace {
/// Game time as the running callback sees it: the step's own time inside a physics step.
float Now() {
    return engine::Time::inFixedTimeStep ? engine::Time::fixedTime : engine::Time::time;
}
}  // namespace

void InterpolateOnFirstFrame::Awake() {
    rb = GetComponent<engine::Rigidbody>();
}

void InterpolateOnFirstFrame::Init(const engine::Vector3& endPosition, const engine::Quaternion& endRotation,
                                   int priority) {
    if (priority < this->priority) return;
    this->priority = priority;
    this->endPosition = endPosition;
    this->endRotation = endRotation;
    if (IsDestroyPending()) {
        // Already on its way out (stopped earlier this frame): no slide is left to show, so the
        // placement is shown as it is rather than lost with the component.
        if (engine::Rigidbody* body = rb.get()) {
            body->position(endPosition);
            body->rotation(endRotation);
        }
        transform()->SetPositionAndRotation(endPosition, endRotation);
        return;
    }
    startTime = Now();
    nextFixedTime = engine::Time::fixedTime + engine::Time::fixedDeltaTime;
    startPosition = transform()->position();
    startRotation = transform()->rotation();
    stop = false;
}

void InterpolateOnFirstFrame::Stop() {
    stop = true;
    engine::Object::Destroy(this);
}

void InterpolateOnFirstFrame::Update() {
    if (!stop) Refresh(Now());
}

void InterpolateOnFirstFrame::FixedUpdate() {
    if (stop) return;
    // A placement made earlier in this same step waits for the next one.
    if (engine::Time::fixedTime < nextFixedTime - 0.5f * engine::Time::fixedDeltaTime) return;
    Refresh(Now());
    Stop();
}

void InterpolateOnFirstFrame::Refresh(float now) {
    rate = startTime == nextFixedTime
               ? 0.0f
               : engine::Mathf::Clamp01((now - startTime) / (nextFixedTime - startTime));
    if (engine::Rigidbody* body = rb.get()) {
        body->position(endPosition);
        body->rotation(endRotation);
    }
    transform()->SetPositionAndRotation(engine::Vector3::Lerp(startPosition, endPosition, rate),
                                        engine::Quaternion::Lerp(startRotation, endRotation, rate));
}
