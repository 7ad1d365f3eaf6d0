/*
 * Applies two accelerations to a rigidbody at every physics step, finding the body on its own
 * object if none was assigned.
 */
#include "game/behaviours/ConstantAcceleration.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(ConstantAcceleration)

void ConstantAcceleration::Reflect(engine::Visitor& v) {
    v.Field("acceleration", acceleration);
    v.Field("RelativeAcceleration", RelativeAcceleration);
    v.Field("RB", RB);
}

void ConstantAcceleration::FixedUpdate() {
    // The search repeats each step while RB is empty, so a body added later is still picked up.
    if (!RB) RB = GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = RB.get();
    if (!body) return;
    body->AddForce(acceleration, engine::ForceMode::Acceleration);
    body->AddRelativeForce(RelativeAcceleration, engine::ForceMode::Acceleration);
}
