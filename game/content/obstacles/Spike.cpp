/*
 * Turns a collision with the strip's head into lost sections, feedback, lost score and a loosened
 * spike. OnCollisionEnter filters the contact and passes it to Hit, which charges the loss once
 * and then leaves the break to the parent SpikeWall or, without one, to this spike's own Break.
 * Two flags keep the steps apart: collide means the loss was charged, broken that the body was let
 * go, so a spike can be broken without having been hit.
 */
#include "game/content/obstacles/Spike.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/content/obstacles/ObstacleFeedback.h"
#include "game/content/obstacles/SpikeWall.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/paper/flight/FlightController.h"
#include "game/paper/strip/Paper.h"
#include "game/paper/strip/PaperSection.h"

PC_REGISTER_COMPONENT(Spike)

void Spike::Reflect(engine::Visitor& v) {
    v.Field("malus", malus);
    v.Field("paperSectionToRemove", paperSectionToRemove);
    v.Field("rb", rb);
    v.Field("collide", collide);
    v.Field("broken", broken);
}

void Spike::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void Spike::OnCollisionEnter(const engine::Collision& collision) {
    if (collide || !collision.collider) return;
    // A lone spike that broke is out of play; one its wall set loose still hurts the head it meets.
    if (broken && !GetComponentInParent<SpikeWall>(true)) return;
    auto* flight = collision.collider->GetComponentInParent<FlightController>(true);
    auto* section = collision.collider->GetComponentInParent<PaperSection>(true);
    if (!flight || !section || !section->paper) return;
    Hit(*section, *flight);
}

void Spike::Hit(PaperSection& section, FlightController& flight) {
    Paper* paper = section.paper.get();
    if (collide || !paper) return;
    // Set before anything else happens, so that a further contact stops at the check above and the
    // loss is charged once.
    collide = true;
    paper->RemoveSections(paperSectionToRemove, false, false, paper->resolution);

    obstacle_feedback::HeavyImpact(50, 0.1f);
    obstacle_feedback::Shake(0.1f, 0.3f, 60.0f, 0.025f);
    obstacle_feedback::SpawnMalusText(malus);
    obstacle_feedback::AddScore(-malus);

    const engine::Vector3 velocity = flight.velocityBeforePhysicsUpdate();
    if (SpikeWall* wall = GetComponentInParent<SpikeWall>(true)) {
        // A wall that is already broken gives no second push; this spike has then only cost its
        // sections and score.
        if (!wall->broken) wall->Break(velocity, kBreakRandomness);
        return;
    }
    Break(velocity, kBreakRandomness);
}

void Spike::Break(const engine::Vector3& velocity, float randomness) {
    if (broken) return;
    const engine::Vector3 r = MyLib::RandomVector3(-1.0f, 1.0f);
    if (engine::Rigidbody* body = rb.get()) {
        // The body must be dynamic first, since a kinematic body ignores forces. VelocityChange
        // disregards mass: with randomness 2, a head speed of 10 along z gives the spike between 8
        // and 12.
        body->isKinematic(false);
        body->interpolation(engine::RigidbodyInterpolation::Interpolate);
        body->AddForce(velocity + r * randomness, engine::ForceMode::VelocityChange);
    }
    broken = true;
    shrinkTween_.Kill();
    shrinkTween_ = engine::TweenScale(transform(), 0.0f, kShrinkDuration).SetDelay(kShrinkDelay);
}

void Spike::OnDisable() {
    shrinkTween_.Kill();
}
