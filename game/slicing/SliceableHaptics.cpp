/*
 * Turns a successful cut into one vibration request to the haptic manager, once Subscribe has
 * hooked the component to the target's slice-done event. A missed cut or an absent manager ends
 * the call without a request.
 */
#include "game/slicing/SliceableHaptics.h"

#include "engine/assets/Visitor.h"
#include "game/feedback/HapticManager.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableHaptics)

void SliceableHaptics::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("hapticType", hapticType);
    v.Field("priority", priority);
    v.Field("requestWait", requestWait);
}

void SliceableHaptics::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableHaptics::OnSliced);
}

void SliceableHaptics::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    if (HapticManager* haptics = HapticManager::instance.get())
        haptics->Vibrate(hapticType, priority, requestWait);
}
