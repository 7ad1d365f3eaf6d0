/*
 * Runs a chain of cuts in which each result feeds the next: Update sends one request and clears
 * ready, and OnCut sets ready again and picks the piece for the next plane.
 */
#include "game/slicing/PreSlice.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(PreSlice)

void PreSlice::Reflect(engine::Visitor& v) {
    v.Field("delta", delta);
    v.Field("count", count);
    v.Field("orientation", orientation);
    v.Field("index", index);
    v.Field("currentSliceable", currentSliceable);
    v.Field("ready", ready);
}

void PreSlice::Start() {
    currentSliceable = GetComponentInChildren<Sliceable>();
}

void PreSlice::Update() {
    if (!ready || index >= count) return;
    if (Sliceable* target = currentSliceable.get()) {
        // Cleared before the request, so a callback that runs inside RequestCut is not
        // overwritten.
        ready = false;
        engine::Ref<PreSlice> self(this);
        target->RequestCut(
            GetPlane(index),
            [self](const SliceResult& result) {
                if (PreSlice* me = self.get()) me->OnCut(result);
            },
            false);
    }
    // Advances even without a target, and a failed cut is not retried: its plane is skipped.
    index += 1;
}

engine::Plane PreSlice::GetPlane(int i) const {
    const engine::Vector3 n = engine::Quaternion::Euler(orientation) * engine::Vector3::up;
    // With delta 0.5 and count 10, d runs from -2.25 at i = 0 to 2.25 at i = 9.
    const float d = delta * (-0.5f * static_cast<float>(count - 1) + static_cast<float>(i));
    return engine::Plane(n, transform()->position() + n * d);
}

void PreSlice::OnCut(const SliceResult& result) {
    ready = true;
    if (!result.sliced) return;
    engine::GameObject* piece = result.positive.get();
    currentSliceable = piece ? piece->GetComponent<Sliceable>() : nullptr;
}
