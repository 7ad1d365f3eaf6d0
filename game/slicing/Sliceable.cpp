/*
 * Decides which cut requests reach the slicing kit and reports what came of them. Slice drops
 * requests that come too soon or repeat, stores the accepted one, raises the attempt callbacks and
 * then requests the cut; OnSliceFinished later passes the result on to the subscribed reactions.
 */
#include "game/slicing/Sliceable.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <utility>

PC_REGISTER_COMPONENT(Sliceable)

void Sliceable::Reflect(engine::Visitor& v) {
    SliceableBase::Reflect(v);
    v.Field("delayBetweenSlices", delayBetweenSlices);
    v.Field("onSlicedTryEvent", onSlicedTryEvent);
    v.Field("onSlicedEvent", onSlicedEvent);
    v.Field("_sliceId", _sliceId);
    v.Field("_lastSliceTime", _lastSliceTime);
}

void Sliceable::Awake() {
    if (defaultSliceMaterial) return;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) {
        renderer = nullptr;
        for (auto* r : GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject() != gameObject()) {
                renderer = r;
                break;
            }
    }
    if (renderer) defaultSliceMaterial = renderer->sharedMaterial();
}

void Sliceable::Slice(const engine::Plane& plane, int sliceId, SliceCallback callback) {
    if (!isActiveAndEnabled()) return;
    const float now = engine::Time::time;
    // With the default delay of 1, an anonymous cut at 10.0 s is followed by another at 11.0 s at
    // the earliest. A cut with an id skips this test but still restarts the wait.
    if (sliceId == 0 && now < _lastSliceTime + delayBetweenSlices) return;
    if (sliceId != 0 && sliceId == _sliceId) return;
    if (GetComponent<SliceWorker>()) return;
    // Stored before RequestCut, so the pieces copy the new state.
    _sliceId = sliceId;
    _lastSliceTime = now;
    onSliceTryFirst.Invoke();
    onSliceTry.Invoke();
    onSlicedTryEvent.Invoke();
    RequestCut(plane, std::move(callback), true);
}

void Sliceable::OnSliceFinished(const SliceResult& result) {
    SliceableBase::OnSliceFinished(result);
    onSliced.Invoke(result);
    onSlicedEvent.Invoke();
}
