/*
 * Switches off the collisions of a cut's pieces for a set time. OnSliced gives each body and its
 * duration to ApplyTo, which gathers the colliders under that body and switches them through
 * ChangeCollidersStates, at once or from a waiting routine.
 */
#include "game/slicing/SliceableDisableCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/slicing/Sliceable.h"

#include <cmath>
#include <utility>

PC_REGISTER_COMPONENT(SliceableDisableCollider)

namespace {

void SetAll(const std::vector<engine::Ref<engine::Collider>>& colliders, bool enabled) {
    for (const auto& ref : colliders)
        if (engine::Collider* c = ref.get()) c->enabled(enabled);
}

// The list is taken by value because a coroutine keeps its parameters while suspended; a reference
// would dangle once the caller returns.
engine::Routine SwitchLater(std::vector<engine::Ref<engine::Collider>> colliders, bool enabled, float delay) {
    co_await engine::WaitForSeconds{delay};
    SetAll(colliders, enabled);
}

std::vector<engine::Collider*> CollidersOf(engine::Rigidbody* body) {
    if (!body) return {};
    return body->GetComponentsInChildren<engine::Collider>(true);
}

// A duration of 0 enables the colliders now, 2 disables them now and enables them two seconds
// later, and infinity disables them without scheduling a return.
void ApplyTo(engine::Rigidbody* body, float duration) {
    std::vector<engine::Collider*> colliders = CollidersOf(body);
    if (duration == 0.0f) {
        SliceableDisableCollider::ChangeCollidersStates(colliders, true, 0.0f);
        return;
    }
    SliceableDisableCollider::ChangeCollidersStates(colliders, false, 0.0f);
    if (!std::isinf(duration)) SliceableDisableCollider::ChangeCollidersStates(colliders, true, duration);
}

}  // namespace

void SliceableDisableCollider::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("posColliderEnable", posColliderEnable);
    v.Field("negColliderEnable", negColliderEnable);
    v.Field("posDisableDuration", posDisableDuration);
    v.Field("negDisableDuration", negDisableDuration);
}

void SliceableDisableCollider::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableDisableCollider::OnSliced);
}

void SliceableDisableCollider::ChangeCollidersStates(std::vector<engine::Collider*> colliders, bool enabled,
                                                     float delay) {
    std::vector<engine::Ref<engine::Collider>> refs(colliders.begin(), colliders.end());
    // Written as a negated test so that NaN counts as no delay, like zero and negative values.
    if (!(delay > 0.0f)) {
        SetAll(refs, enabled);
        return;
    }
    // With no collider there is no object to run the wait on, and front() on an empty vector is
    // undefined.
    if (refs.empty()) return;
    // C++17 evaluates refs.front() before the arguments, so the move does not empty the list too
    // early.
    refs.front()->StartRoutine(SwitchLater(std::move(refs), enabled, delay));
}

void SliceableDisableCollider::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    ApplyTo(result.positiveBody.get(), posDisableDuration);
    ApplyTo(result.negativeBody.get(), negDisableDuration);
}
