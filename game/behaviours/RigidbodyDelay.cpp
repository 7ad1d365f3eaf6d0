/*
 * Start saves the body's own settings, makes it kinematic and hands the wait to the Release
 * coroutine, which restores them and destroys the component.
 */
#include "game/behaviours/RigidbodyDelay.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(RigidbodyDelay)

void RigidbodyDelay::Reflect(engine::Visitor& v) {
    v.Field("delay", delay);
    v.Field("siblingIndexMultiplier", siblingIndexMultiplier);
    v.Field("rb", rb);
    v.Field("initIsKinematic", initIsKinematic);
    v.Field("initInterpolation", initInterpolation);
    v.Field("setted", setted);
}

float RigidbodyDelay::ReleaseDelay() const {
    // With delay 2 and multiplier 0.5, sibling index 3 waits 2 + 0.5 × 3 = 3.5 seconds.
    return delay + siblingIndexMultiplier * static_cast<float>(transform()->GetSiblingIndex());
}

void RigidbodyDelay::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rb.get();
    if (!body) {
        engine::Debug::LogWarning(
            engine::Fmt("BEHAVIOURS: [{}] RigidbodyDelay: no Rigidbody to hold", name()));
        engine::Object::Destroy(this);
        return;
    }
    // Reading a body that is already held would save the hold itself as the state to restore, so
    // the settings are taken only while the flag is clear.
    if (!setted) {
        initIsKinematic = body->isKinematic();
        initInterpolation = body->interpolation();
        setted = true;
        body->isKinematic(true);
        body->interpolation(engine::RigidbodyInterpolation::None);
    }
    StartRoutine(Release(ReleaseDelay()));
}

engine::Routine RigidbodyDelay::Release(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // The reference is resolved again here because the body may have been destroyed during the
    // wait.
    if (engine::Rigidbody* body = rb.get()) {
        body->isKinematic(initIsKinematic);
        body->interpolation(initInterpolation);
    }
    engine::Object::Destroy(this);
}
