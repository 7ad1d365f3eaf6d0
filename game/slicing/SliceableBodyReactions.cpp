/*
 * Adjusts the rigid bodies of a cut's two pieces once the cut is done. Each component hooks its
 * handler to the sliceable's onSliced in Subscribe; the handler ignores a result that cut nothing
 * and skips a body that is null. The gravity reaction also listens to the attempt, because its
 * flag has to be set before the pieces are copied.
 */
#include "game/slicing/SliceableBodyReactions.h"

#include "engine/assets/Visitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/slicing/Sliceable.h"

PC_REGISTER_COMPONENT(SliceableForce)
PC_REGISTER_COMPONENT(SliceableKinematic)
PC_REGISTER_COMPONENT(SliceableRigidbody)
PC_REGISTER_COMPONENT(SliceableUseGravityOnSlice)

using engine::ForceMode;

void SliceableForce::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("sliceForce", sliceForce);
    v.Field("posForce", posForce);
    v.Field("negForce", negForce);
    v.Field("posTorque", posTorque);
    v.Field("negTorque", negTorque);
    v.Field("worldForce", worldForce);
    v.Field("worldForceAtPosition", worldForceAtPosition);
}

void SliceableForce::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableForce::AddScore);
}

void SliceableForce::AddScore(const SliceResult& result) {
    if (!result.sliced) return;
    engine::Rigidbody* pos = result.positiveBody.get();
    engine::Rigidbody* neg = result.negativeBody.get();
    const engine::Vector3 n = result.plane.normal();
    // A velocity change does not depend on mass, so a small piece and a large one get the same
    // push. With sliceForce 5 and normal (0, 1, 0) the negative piece gains (0, -5, 0) and the
    // positive one (0, 5, 0).
    if (neg) neg->AddForce(-n * sliceForce, ForceMode::VelocityChange);
    if (pos) pos->AddForce(n * sliceForce, ForceMode::VelocityChange);
    // These add to the push and are not scaled by sliceForce: after the push above, a posForce of
    // (0, 0, 2) brings the positive piece's total to (0, 5, 2).
    if (neg) neg->AddForce(negForce, ForceMode::VelocityChange);
    if (pos) pos->AddForce(posForce, ForceMode::VelocityChange);
    if (neg) neg->AddTorque(negTorque, ForceMode::VelocityChange);
    if (pos) pos->AddTorque(posTorque, ForceMode::VelocityChange);
}

void SliceableKinematic::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("posKinematic", posKinematic);
    v.Field("negKinematic", negKinematic);
}

void SliceableKinematic::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableKinematic::OnSliced);
}

void SliceableKinematic::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    // The flag is written in both cases, so the default false makes a kinematic piece dynamic.
    if (engine::Rigidbody* pos = result.positiveBody.get()) pos->isKinematic(posKinematic);
    if (engine::Rigidbody* neg = result.negativeBody.get()) neg->isKinematic(negKinematic);
}

void SliceableRigidbody::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("posKinematic", posKinematic);
    v.Field("negKinematic", negKinematic);
    v.Field("posMass", posMass);
    v.Field("negMass", negMass);
}

void SliceableRigidbody::Subscribe(Sliceable& target) {
    target.onSliced.Add(this, &SliceableRigidbody::OnSliced);
}

void SliceableRigidbody::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    if (engine::Rigidbody* pos = result.positiveBody.get()) {
        pos->isKinematic(posKinematic);
        // An absolute mass, not a share of the original: with the defaults both pieces get 1,
        // whatever their size.
        pos->mass(posMass);
    }
    if (engine::Rigidbody* neg = result.negativeBody.get()) {
        neg->isKinematic(negKinematic);
        neg->mass(negMass);
    }
}

void SliceableUseGravityOnSlice::Reflect(engine::Visitor& v) {
    v.Field("sliceable", sliceable);
    v.Field("rb", rb);
    // Has to be reflected, since that is how the pieces inherit it; otherwise their own Start
    // would switch their gravity off.
    v.Field("released", released);
}

void SliceableUseGravityOnSlice::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    // Still false on an object that was never cut. A piece starts with the copied true and keeps
    // its gravity.
    if (!released)
        if (engine::Rigidbody* body = rb.get()) body->useGravity(false);
    SliceReaction::Start();
}

void SliceableUseGravityOnSlice::Subscribe(Sliceable& target) {
    target.onSliceTry.Add(this, &SliceableUseGravityOnSlice::OnSliceTry);
    target.onSliced.Add(this, &SliceableUseGravityOnSlice::OnSliced);
}

void SliceableUseGravityOnSlice::OnSliceTry() {
    // Sliceable::Slice raises this event before it requests the cut, so the copies are made with
    // the flag already set.
    released = true;
}

void SliceableUseGravityOnSlice::OnSliced(const SliceResult& result) {
    if (!result.sliced) return;
    if (engine::Rigidbody* body = rb.get()) body->useGravity(true);
    // Start does not touch gravity on a piece marked as released, so it has to be switched on
    // here.
    if (engine::Rigidbody* pos = result.positiveBody.get()) pos->useGravity(true);
    if (engine::Rigidbody* neg = result.negativeBody.get()) neg->useGravity(true);
}
