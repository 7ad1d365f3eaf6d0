#pragma once

#include "engine/math/Mathf.h"

/// The pitch of the next sound in a quick series shared by several objects (pickups, cuts): two
/// sounds under `minTime` apart sound alike, each one within `maxTime` of the previous climbs by
/// `rising` (kept within 0 and `maxPitch`), and a longer pause starts again at `basePitch`.
/// `lastPitch` and `lastTime` are the series' state; both are updated.
inline float NextRisingPitch(float& lastPitch, float& lastTime, float now, float basePitch, float rising,
                             float minTime, float maxTime, float maxPitch) {
    const float since = now - lastTime;
    float p = basePitch;
    if (since < minTime)
        p = lastPitch;
    else if (since <= maxTime)
        p = engine::Mathf::Clamp(lastPitch + rising, 0.0f, maxPitch);
    lastTime = now;
    lastPitch = p;
    return p;
}
