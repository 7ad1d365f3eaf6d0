/*
 * Spawns a particle effect at the centre of a successful cut, turned along the plane's normal,
 * scaled by the cut size and coloured from the chosen source. OnSliced also schedules the effect's
 * destruction, so no other code has to keep track of it.
 */
#include "game/slicing/SliceableParticles.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableParticles)

void SliceableParticles::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("ParticleRef", ParticleRef);
    v.Field("colorsToUse", colorsToUse);
    v.Field("colors", colors);
    v.Field("scale", scale);
    v.Field("minScale", minScale);
    v.Field("maxScale", maxScale);
    v.Field("tolerance", tolerance);
}

void SliceableParticles::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableParticles::OnSliced);
}

// With the default fields a cut of 0.8 gives 8, one of 0.1 gives 1 and is raised to 5, and one of
// 3 gives 30 and is held at 20.
float SliceableParticles::EffectScale(float cutSize) const {
    return engine::Mathf::Clamp(cutSize * scale, minScale, maxScale);
}

void SliceableParticles::OnSliced(const SliceResult& result) {
    if (!result.sliced || !ParticleRef) return;
    engine::GameObject* effect = engine::Instantiate(ParticleRef);
    if (!effect) return;
    engine::Transform* t = effect->transform();
    const engine::Vector3 forward = t->forward();
    // The turn is applied on the left, in world space, so the template's own rotation is kept
    // beneath it.
    t->rotation(engine::Quaternion::FromToRotation(forward, result.plane.normal()) * t->rotation());
    t->position(result.cutPosition);
    t->localScale(t->localScale() * EffectScale(result.cutSize));
    auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>();
    if (particles) {
        Sliceable* target = sliceable.get();
        // With no target or no material the effect keeps the template's own colour, as it does for
        // PARTICLE_SYSTEM.
        if (colorsToUse == ColorsToUse::SLICE_MATERIAL && target && target->defaultSliceMaterial)
            particles->main().startColor = engine::MinMaxGradient(target->defaultSliceMaterial->color());
        else if (colorsToUse == ColorsToUse::THIS_GRADIENT)
            particles->main().startColor = engine::MinMaxGradient(colors.Evaluate(engine::Random::value()));
        engine::Object::Destroy(effect, particles->main().startLifetime.maxValue());
    } else {
        engine::Object::Destroy(effect);
    }
}
