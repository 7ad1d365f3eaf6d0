/*
 * Turns the particle settings into values and lists their serialised fields. The caller supplies
 * the random number, so the Evaluate methods keep no state and the system's own generator stays
 * the one source of chance. Each Reflect passes its fields to the Visitor by name, and
 * ParticleSystem::Reflect nests the module records after the Renderer's settings.
 */
#include "engine/assets/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace engine {

float MinMaxCurve::Evaluate(float random) const {
    if (mode == ParticleSystemCurveMode::Constant) return constant;
    // The two ends may come in either order: from 2 to 6 a pick of 0.25 gives 3, and from 6 to 2
    // it gives 5. That is why maxValue compares both.
    return Mathf::LerpUnclamped(constantMin, constantMax, random);
}

float MinMaxCurve::maxValue() const {
    return mode == ParticleSystemCurveMode::Constant ? constant : std::max(constantMin, constantMax);
}

void MinMaxCurve::Reflect(Visitor& v) {
    v.Field("mode", mode);
    v.Field("constant", constant);
    v.Field("constantMin", constantMin);
    v.Field("constantMax", constantMax);
}

Color MinMaxGradient::Evaluate(float time, float random) const {
    switch (mode) {
        case ParticleSystemGradientMode::Color:
            return color;
        case ParticleSystemGradientMode::TwoColors:
            // One pick blends the whole colour, so results lie on the line between the two ends
            // and channels do not vary separately.
            return Color::Lerp(colorMin, colorMax, random);
        case ParticleSystemGradientMode::Gradient:
            return gradient.Evaluate(time);
        case ParticleSystemGradientMode::RandomColor:
            return gradient.Evaluate(random);
    }
    // Reached only when mode holds a number outside the enum.
    return color;
}

void MinMaxGradient::Reflect(Visitor& v) {
    v.Field("mode", mode);
    v.Field("color", color);
    v.Field("colorMin", colorMin);
    v.Field("colorMax", colorMax);
    v.Field("gradient", gradient);
}

void ParticleBurst::Reflect(Visitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}

void ParticleSystem::MainModule::Reflect(Visitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpace", simulationSpace);
    v.Field("simulationSpeed", simulationSpeed);
    v.Field("playOnAwake", playOnAwake);
    v.Field("maxParticles", maxParticles);
}

void ParticleSystem::EmissionModule::Reflect(Visitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
}

void ParticleSystem::ShapeModule::Reflect(Visitor& v) {
    v.Field("enabled", enabled);
    v.Field("shapeType", shapeType);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("scale", scale);
}

void ParticleSystem::ColorOverLifetimeModule::Reflect(Visitor& v) {
    v.Field("enabled", enabled);
    v.Field("color", color);
}

void ParticleSystem::SizeOverLifetimeModule::Reflect(Visitor& v) {
    v.Field("enabled", enabled);
    v.Field("size", size);
}

void ParticleSystem::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    // The seed travels as an int and is cast back afterwards, so a value the Visitor writes
    // reaches randomSeed_. Large seeds survive the trip: 4294967295 passes through as -1 and
    // returns unchanged.
    int seed = static_cast<int>(randomSeed_);
    v.Field("randomSeed", seed);
    randomSeed_ = static_cast<uint32_t>(seed);
    v.Field("useAutoRandomSeed", useAutoRandomSeed_);
    v.Field("main", main_);
    v.Field("emission", emission_);
    v.Field("shape", shape_);
    v.Field("colorOverLifetime", colorOverLifetime_);
    v.Field("sizeOverLifetime", sizeOverLifetime_);
}

}  // namespace engine
