/*
 * Replaces world gravity for one body by adding a correcting acceleration at each physics step.
 */
#include "game/behaviours/CustomGravity.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(CustomGravity)

void CustomGravity::Reflect(engine::Visitor& v) {
    v.Field("gravity", gravity);
    v.Field("rb", rb);
}

void CustomGravity::FixedUpdate() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rb.get();
    if (!body || !body->useGravity()) return;
    // World gravity still acts on the body, so only the difference is added: -3 wanted against -10
    // gives +7.
    body->AddForce(gravity - engine::Physics::gravity, engine::ForceMode::Acceleration);
}
