/*
 * Swings a jointed blade between two drive targets as a two-state machine. Update advances the
 * timer and picks the moment to switch; GoUp and GoDown choose the parameters, and Drive writes
 * them to the body and the joint. The physics engine does the actual moving, so isDown tells the
 * direction being driven, not the blade's position.
 */
#include "game/content/obstacles/Guillotine.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

PC_REGISTER_COMPONENT(Guillotine)

void Guillotine::Reflect(engine::Visitor& v) {
    v.Field("guideJoint", guideJoint);
    v.Field("bladeRB", bladeRB);
    v.Field("startPosition", startPosition);
    v.Field("endPosition", endPosition);
    v.Field("downDelay", downDelay);
    v.Field("downMass", downMass);
    v.Field("downSpring", downSpring);
    v.Field("downDamper", downDamper);
    v.Field("upDelay", upDelay);
    v.Field("upMass", upMass);
    v.Field("upSpring", upSpring);
    v.Field("upDamper", upDamper);
    v.Field("isDown", isDown);
    v.Field("timer", timer);
}

void Guillotine::Start() {
    GoUp();
}

void Guillotine::Update() {
    timer += engine::Time::deltaTime;
    if (engine::Input::GetKeyDown(engine::KeyCode::G)) {
        if (isDown)
            GoUp();
        else
            GoDown();
        return;
    }
    // The timer restarts when a move begins, so each delay includes the travel time as well as the
    // rest.
    if (isDown && timer > downDelay)
        GoUp();
    else if (!isDown && timer > upDelay)
        GoDown();
}

void Guillotine::GoUp() {
    Drive(1.0f, upMass, upSpring, upDamper);
    isDown = false;
    timer = 0.0f;
}

void Guillotine::GoDown() {
    Drive(-1.0f, downMass, downSpring, downDamper);
    isDown = true;
    timer = 0.0f;
}

// Without a body the joint is still driven, using the requested mass; without a joint only the
// body's mass changes.
void Guillotine::Drive(float direction, float mass, float spring, float damper) {
    const float d = (startPosition - endPosition).magnitude();
    engine::Rigidbody* body = bladeRB.get();
    if (body) body->mass(mass);
    engine::ConfigurableJoint* joint = guideJoint.get();
    if (!joint) return;
    // With ends 3 units apart the targets are +3 and -3 on y.
    joint->targetPosition({0.0f, direction * d, 0.0f});
    const float m = body ? body->mass() : mass;
    engine::JointDrive drive = joint->yDrive();
    // Scaling by mass keeps the response independent of weight: the defaults give spring 1000,
    // damper 100 going down (100 kg) and 100, 100 going up (10 kg).
    drive.positionSpring = spring * m;
    drive.positionDamper = damper * m;
    joint->yDrive(drive);
}
