/*
 * Recomputes the leading points of a line mesh each frame from the clock alone, so nothing
 * accumulates between frames; without a mesh found in Start, Update does nothing.
 */
#include "game/behaviours/WaveTEST.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "game/geometry/linemesh/LineMeshRenderer.h"

#include <algorithm>
#include <cmath>

PC_REGISTER_COMPONENT(WaveTEST)

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void WaveTEST::Reflect(engine::Visitor& v) {
    v.Field("maxCount", maxCount);
    v.Field("amplitude", amplitude);
    v.Field("offsetFactor", offsetFactor);
    v.Field("frequency", frequency);
}

void WaveTEST::Start() {
    lineMesh = GetComponent<LineMeshRenderer>();
    if (!lineMesh)
        engine::Debug::LogWarning(engine::Fmt("BEHAVIOURS: [{}] WaveTEST: no line mesh to move", name()));
}

void WaveTEST::Update() {
    LineMeshRenderer* line = lineMesh.get();
    if (!line) return;
    // A negative maxCount makes n negative, and the loop runs zero times.
    const int n = std::min(maxCount, line->count());
    const float phase = kTwoPi * frequency * engine::Time::time;
    for (int i = 0; i < n; ++i) {
        // With the defaults at time 1 the phase is π: point 0 lands at about (-1, 0, 0) and point
        // 2 trails it by 1 radian.
        const float theta = -offsetFactor * static_cast<float>(i) + phase;
        line->SetPosition(i, engine::Vector3(amplitude * std::cos(theta), amplitude * std::sin(theta),
                                             static_cast<float>(i)));
    }
}
