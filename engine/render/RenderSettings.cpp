/*
 * Keeps a single RenderLook for the whole process and works out from it how much fog leaves of a
 * surface's colour. Getters, setters and the fog formula all go through State(), so a new value
 * shows at the next read. Only the two shadow values are limited on the way in; the fog values are
 * stored as given, and FogFactor copes with odd ranges itself.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

RenderLook& State() {
    // Built on the first call, so code running during static initialisation can already use it.
    static RenderLook look;
    return look;
}

}  // namespace

// The reference is to the live state and follows later setters; copy it to keep a snapshot.
const RenderLook& RenderSettings::look() {
    return State();
}
void RenderSettings::look(const RenderLook& value) {
    State() = value;
    // The copy above stored the raw shadow values; these calls overwrite them with clamped ones.
    blobShadowStrength(value.blobShadowStrength);
    blobShadowFadeHeight(value.blobShadowFadeHeight);
}

bool RenderSettings::fog() {
    return State().fog;
}
void RenderSettings::fog(bool value) {
    State().fog = value;
}
const Color& RenderSettings::fogColor() {
    return State().fogColor;
}
void RenderSettings::fogColor(const Color& value) {
    State().fogColor = value;
}
FogMode RenderSettings::fogMode() {
    return State().fogMode;
}
void RenderSettings::fogMode(FogMode value) {
    State().fogMode = value;
}
float RenderSettings::fogDensity() {
    return State().fogDensity;
}
void RenderSettings::fogDensity(float value) {
    State().fogDensity = value;
}
float RenderSettings::fogStartDistance() {
    return State().fogStartDistance;
}
void RenderSettings::fogStartDistance(float value) {
    State().fogStartDistance = value;
}
float RenderSettings::fogEndDistance() {
    return State().fogEndDistance;
}
void RenderSettings::fogEndDistance(float value) {
    State().fogEndDistance = value;
}
const Color& RenderSettings::ambientLight() {
    return State().ambientLight;
}
void RenderSettings::ambientLight(const Color& value) {
    State().ambientLight = value;
}
float RenderSettings::blobShadowStrength() {
    return State().blobShadowStrength;
}
void RenderSettings::blobShadowStrength(float value) {
    State().blobShadowStrength = std::clamp(value, 0.0f, 1.0f);
}
float RenderSettings::blobShadowFadeHeight() {
    return State().blobShadowFadeHeight;
}
void RenderSettings::blobShadowFadeHeight(float value) {
    // Zero turns blob shadows off: AddShadows returns before dividing by this height.
    State().blobShadowFadeHeight = std::max(value, 0.0f);
}

float RenderSettings::FogFactor(float distance) {
    const RenderLook& s = State();
    if (!s.fog) return 1.0f;
    // Points behind the camera count as distance 0; squaring would otherwise fog them like points
    // ahead.
    const float d = std::max(distance, 0.0f);
    float f = 1.0f;
    switch (s.fogMode) {
        case FogMode::Linear: {
            const float span = s.fogEndDistance - s.fogStartDistance;
            // From 0 to 300, distance 75 gives 225 / 300 = 0.75. An empty or reversed span becomes
            // a hard step at the end distance, avoiding a division by zero.
            f = span > 0.0f ? (s.fogEndDistance - d) / span : (d < s.fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-s.fogDensity * d);
            break;
        case FogMode::ExponentialSquared: {
            const float x = s.fogDensity * d;
            // Density 0.01 at distance 100 gives x = 1 and about 0.37.
            f = std::exp(-x * x);
            break;
        }
    }
    // Linear fog leaves 0..1 outside its span: with 0 to 300, distance 330 gives -0.1, returned as
    // 0.
    return std::clamp(f, 0.0f, 1.0f);
}

void RenderSettings::Reset() {
    State() = RenderLook{};
}

// Fog, ambient light and blob shadows.
PC_PROCESS_STATE_RESET(Engine, "render settings", [] { RenderSettings::Reset(); });

}  // namespace engine
