// Flight controller. Every physics step runs in three parts:
//   1. the state's own step sets the target pitch (degrees about the head's right axis, positive
//      nose down) and the PID gains;
//   2. the PID turns the head towards that pitch (about world x while big-cutting, where the
//      velocity is then redirected along the new forward and nothing else is applied);
//   3. otherwise thrust below climbVelocity (climbing, tilting), boost, the missing share of
//      gravity and the speed cap are applied.
// Forces are queued as accelerations and act in the physics step that follows; the cap writes the
// velocity at once, so it bounds the speed the step starts from. All arithmetic uses the fixed step.
#include "game/paper/flight/FlightController.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Debug.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/managers/Controller.h"
#include "game/flow/managers/MyAB.h"
#include "game/geometry/mathlib/MyLib.h"
#include "game/paper/joints/Planer.h"
#include "game/paths/GamePath.h"
#include "game/paths/Section.h"

PC_REGISTER_COMPONENT(FlightController)

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// An angle difference wrapped into (-180, 180].
float WrapHalfTurn(float angle) {
    // Floor also brings negative angles into range: -190 becomes 170. An angle of 270 stays 270
    // here and turns into -90 below.
    float a = angle - 360.0f * Mathf::Floor(angle / 360.0f);  // 0..360
    if (a > 180.0f) a -= 360.0f;
    return a;
}

}  // namespace

// The tuning values are visited without a record of their own, so their names stand flat beside
// the other fields. The names are the keys of the data and must keep their spelling. Running state
// such as targetAngle or boost is not visited.
void FlightController::Reflect(engine::Visitor& v) {
    v.Field("tiltSpeedMin", tuning.tiltSpeedMin);
    v.Field("tiltSpeedMax", tuning.tiltSpeedMax);
    v.Field("tiltAcc", tuning.tiltAcc);
    v.Field("climbAngle", tuning.climbAngle);
    v.Field("climbVelocity", tuning.climbVelocity);
    v.Field("climbtrust", tuning.climbtrust);
    v.Field("maxVelocity", tuning.maxVelocity);
    v.Field("gravityModifier", tuning.gravityModifier);
    v.Field("speedToGoStraight", speedToGoStraight);
    v.Field("stuckVelocityMin", stuckVelocityMin);
    v.Field("stuckVelocityMax", stuckVelocityMax);
    v.Field("stuckClimbAngle", stuckClimbAngle);
    v.Field("P", P);
    v.Field("I", I);
    v.Field("D", D);
    v.Field("minSpeed", minSpeed);
    v.Field("maxSpeed", maxSpeed);
    v.Field("maxHeight", maxHeight);
    v.Field("target", target);
    v.Field("planer", planer);
}

engine::Rigidbody* FlightController::rb() const {
    return rb_.get();
}

void FlightController::rb(engine::Rigidbody* value) {
    rb_ = engine::Ref<engine::Rigidbody>(value);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void FlightController::Start() {
    // References that are already set are kept; the head's own object is searched only for those
    // that are empty. Without a body FixedUpdate does nothing.
    if (!rb_) rb_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (!planer) planer = engine::Ref<Planer>(GetComponent<Planer>());
    if (!rb_) engine::Debug::LogWarning("PAPER: [" + name() + "] FlightController: no Rigidbody on the head");

    // Has to come before the copy to initTuning, so that ResetParameters returns to these values
    // and not to the ones from the data.
    if (MyAB::NewControls()) {
        tuning.gravityModifier = 0.8f;
        tuning.tiltSpeedMin = 40.0f;
        tuning.tiltSpeedMax = 200.0f;
        tuning.tiltAcc = 300.0f;
        tuning.climbAngle = 55.0f;
    }
    initTuning = tuning;

    if (flightState != FlightState::FALLING) Fall();
}

// Chooses the state once a frame; FixedUpdate acts on it. A hold comes first, so while isPlaying
// is set it also ends a tumble or a big cut. A missing controller counts as no hold.
void FlightController::Update() {
    Controller* input = Controller::instance.get();
    if (input && input->GetHold()) {
        if (!MyAB::EasierControls())
            Climb();
        else
            Tilt();
        return;
    }
    // Without this return the lines below would turn a tumble into a fall or a big cut in the next
    // frame.
    if (flightState == FlightState::TUMBLING) return;
    if (isBigCut)
        BigCut();
    else
        Fall();
}

void FlightController::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("BigCutLine")) return;
    isBigCut = true;
    // With no lookup plugged in, or none found for the zone, the target is emptied, even one that
    // came from the data. BigCuttingStep then keeps the last angle.
    engine::Transform* zoneTarget = bigCutTargetOf ? bigCutTargetOf(other->gameObject()) : nullptr;
    target = engine::Ref<engine::Transform>(zoneTarget);
}

void FlightController::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("BigCutLine")) return;
    // Only the flag is cleared here; the state changes in the next Update.
    isBigCut = false;
}

// --- State entries -----------------------------------------------------------------------------

void FlightController::Climb() {
    // Update calls this every frame of a hold, so the early return keeps the angle and the turn
    // rate from starting over.
    if (flightState == FlightState::CLIMBING || !isPlaying) return;
    flightState = FlightState::CLIMBING;
    tiltSpeed = tuning.tiltSpeedMin;
    // Starting from the pitch the head has now lets the target move on without a jump. A head that
    // is nose down, say at 30 degrees, first turns at speedToGoStraight until the target passes
    // level.
    targetAngle = CurrentPitch();
    goStraight = targetAngle > 0.0f;
    SetPlanerEnabled(true);
}

void FlightController::Tilt() {
    if (flightState == FlightState::TILTING || !isPlaying) return;
    // Unlike a climb, a tilt starts from level whatever the head's pitch is. It is set on entry
    // only, because TiltingStep adds to it from then on.
    targetAngle = 0.0f;
    flightState = FlightState::TILTING;
    SetPlanerEnabled(true);
}

void FlightController::Fall() {
    if (flightState == FlightState::FALLING) return;
    flightState = FlightState::FALLING;
    tiltSpeed = tuning.tiltSpeedMin;
    SetPlanerEnabled(false);
}

void FlightController::Tumble() {
    if (flightState == FlightState::TUMBLING) return;
    flightState = FlightState::TUMBLING;
    tiltSpeed = tuning.tiltSpeedMin;
    SetPlanerEnabled(false);
}

void FlightController::BigCut() {
    // The planer stays as the state before left it: on after a climb or tilt, off after a fall or
    // tumble.
    flightState = FlightState::BIGCUTTING;
}

void FlightController::Play() {
    isPlaying = true;
}

void FlightController::Stop() {
    if (!isPlaying) return;
    // Once isPlaying is false, Climb and Tilt return at once, so a hold has no effect on the state
    // until Play is called.
    Fall();
    isPlaying = false;
}

void FlightController::SetBoost(float _boost) {
    boost = _boost;
}

void FlightController::ResetParameters() {
    tuning = initTuning;
}

void FlightController::SetPlanerEnabled(bool value) {
    if (planer) planer->enabled(value);
}

// --- Pieces of the step ------------------------------------------------------------------------

float FlightController::CurrentPitch() const {
    const Quaternion rotation = rb_ ? rb_->rotation() : transform()->rotation();
    return Vector3::SignedAngle(Vector3::forward, rotation * Vector3::forward, rotation * Vector3::right);
}

float FlightController::HeightExcess() const {
    const GamePath* path = GamePath::main.get();
    const Section* section = path ? path->currentSection() : nullptr;
    if (!section) return 0.0f;
    const engine::Transform* frame = section->transform();
    // The higher end of the section sets the ceiling, so a sloping section does not press the
    // strip down at its upper end. With ends at y 10 and 14, maxHeight 20 and the head at 40, the
    // excess is 6. It is negative below the ceiling, and 0 without a section, which both callers
    // take as no excess.
    const float top =
        Mathf::Max(frame->TransformPoint(section->startPos).y, frame->TransformPoint(section->endPos).y);
    const float headY = rb_ ? rb_->position().y : transform()->position().y;
    return headY - (top + maxHeight);
}

float FlightController::WantedClimbAngle(float speed, float excess) const {
    // Negative angles are nose up. The angle goes from stuckClimbAngle at stuckVelocityMin to
    // climbAngle at stuckVelocityMax.
    float a = MyLib::MyLerp(stuckVelocityMin, stuckVelocityMax, -stuckClimbAngle, -tuning.climbAngle, speed);
    // Above the ceiling the angle is turned towards 90, straight down, in full from 20 units on.
    // At -55 with an excess of 10, half of the 145 degrees is added, which gives 17.5.
    a += WrapHalfTurn(90.0f - a) * Mathf::Clamp01(excess / 20.0f);
    return a;
}

float FlightController::FallingGainFactor(float speed) const {
    // Equal limits would divide by zero. Otherwise the factor rises between them: limits of 10 and
    // 30 give 0.25 at speed 15.
    if (maxSpeed == minSpeed) return 0.0f;
    return Mathf::Clamp01((speed - minSpeed) / (maxSpeed - minSpeed));
}

void FlightController::FallingStep(float gainP, float gainD) {
    const Vector3 velocity = rb_->velocity();
    const Vector3 right = rb_->rotation() * Vector3::right;
    // The nose follows the direction of flight. Both gains shrink with the speed, as a slow strip
    // has no steady direction to follow.
    targetAngle = Vector3::SignedAngle(Vector3::forward, velocity, right);
    const float k = FallingGainFactor(velocity.magnitude());
    kP = gainP * k;
    kI = 0.0f;
    kD = gainD * k;
}

void FlightController::ClimbingStep() {
    const float dt = engine::Time::fixedDeltaTime;
    const Vector3 velocity = rb_->velocity();
    const float speed = velocity.magnitude();
    if (goStraight) {
        tiltSpeed = speedToGoStraight;
    } else {
        // Flying backwards speeds up the turn: a z velocity of -5 triples it, -10 or less makes it
        // five times as fast.
        const float backwards = 1.0f + 4.0f * Mathf::Clamp01(-velocity.z / 10.0f);
        // The clamp comes before the factor, so the rate is at most five times tiltSpeedMax. With
        // the values Start sets for the new controls it grows from 40 to 200 in about 0.53 seconds
        // of forward flight.
        tiltSpeed = Mathf::Clamp(tiltSpeed + tuning.tiltAcc * dt, tuning.tiltSpeedMin, tuning.tiltSpeedMax) *
                    backwards;
    }
    const float wanted = WantedClimbAngle(speed, HeightExcess());
    // The wanted angle can jump with speed and height; the target follows it by at most tiltSpeed
    // * dt in a step.
    targetAngle = Mathf::MoveTowardsAngle(targetAngle, wanted, tiltSpeed * dt);
    // The target has passed level, so the straightening ends and the turn rate builds up from its
    // minimum again.
    if (targetAngle < 0.0f && goStraight) {
        goStraight = false;
        tiltSpeed = tuning.tiltSpeedMin;
    }
    kP = P;
    kI = I;
    kD = D;
}

void FlightController::TiltingStep() {
    Controller* input = Controller::instance.get();
    const float slide = input ? input->GetSlideSpeed().y : 0.0f;
    // A slide speed of 0.5 turns by -135 degrees a second, which is nose up.
    float rate = -270.0f * slide;
    const float excess = HeightExcess();
    const float toLevel = WrapHalfTurn(0.0f - targetAngle);
    // Applies only above the ceiling with the nose up: further upward turning is blocked and a
    // share of the angle is taken back in each step. At -40 with an excess of 25, a quarter is
    // removed, leaving -30.
    if (excess > 0.0f && toLevel > 0.0f) {
        rate = Mathf::Max(rate, 0.0f);
        targetAngle += toLevel * Mathf::Clamp01(excess / 100.0f);
    }
    kP = P;
    kI = I;
    kD = D;
    targetAngle += rate * engine::Time::fixedDeltaTime;
}

void FlightController::BigCuttingStep() {
    // The angle is measured about world x because FixedUpdate builds the big-cut rotation about
    // that same axis. Without a target the last angle is held.
    if (target) {
        targetAngle =
            Vector3::SignedAngle(Vector3::forward, target->position() - rb_->position(), Vector3::right);
    } else {
        engine::Debug::LogOnce(engine::LogLevel::Warning, "FlightController.bigCutTarget",
                               "PAPER: [" + name() + "] FlightController: big-cut zone without a target");
    }
    kP = P;
    kI = I;
    kD = D;
}

void FlightController::FixedUpdate() {
    engine::Rigidbody* body = rb_.get();
    // The state steps use rb_ without asking, so this check has to stay ahead of them.
    if (!body) return;

    switch (flightState) {
        case FlightState::FALLING:
            FallingStep(500.0f, 80.0f);
            break;
        case FlightState::TUMBLING:
            // A tenth of the falling gain for P and a quarter for D, so a tumbling strip follows
            // its flight direction much more loosely.
            FallingStep(50.0f, 20.0f);
            break;
        case FlightState::CLIMBING:
            ClimbingStep();
            break;
        case FlightState::TILTING:
            TiltingStep();
            break;
        case FlightState::BIGCUTTING:
            BigCuttingStep();
            break;
    }

    if (flightState == FlightState::BIGCUTTING) {
        // Both branches hand over the same integralValue, and no state entry clears it.
        MyLib::DoRotationPID(Quaternion::AngleAxis(targetAngle, Vector3::right), body, integralValue, kP, kI,
                             kD);
        const float speed = body->velocity().magnitude();
        // Only the direction changes; the speed is carried over, and sideways drift is dropped.
        body->velocity(body->rotation() * Vector3::forward * speed);
    } else {
        const Quaternion rotation = body->rotation();
        const Vector3 forward = rotation * Vector3::forward;
        MyLib::DoRotationPID(Quaternion::AngleAxis(targetAngle, rotation * Vector3::right), body,
                             integralValue, kP, kI, kD);
        const Vector3 velocity = body->velocity();
        const float speed = velocity.magnitude();
        const bool thrusting = flightState == FlightState::CLIMBING || flightState == FlightState::TILTING;
        // Thrust stops at climbVelocity, while boost below acts at any speed and can carry the
        // strip on up to the cap.
        if (thrusting && speed < tuning.climbVelocity)
            body->AddForce(forward * tuning.climbtrust, engine::ForceMode::Acceleration);
        body->AddForce(forward * boost, engine::ForceMode::Acceleration);
        // The physics applies one full gravity itself, so only the difference is added: a modifier
        // of 0.8 gives a fifth of gravity upwards, and 1 adds nothing.
        body->AddForce(engine::Physics::gravity * (tuning.gravityModifier - 1.0f),
                       engine::ForceMode::Acceleration);
        // Scaling the whole vector keeps its direction: a cap of 30 at speed 40 multiplies it by
        // 0.75.
        if (speed > tuning.maxVelocity) body->velocity(velocity * (tuning.maxVelocity / speed));
    }

    // Read after the cap or the redirect, so it holds the velocity the physics step starts from,
    // before contacts change it.
    velocityBeforePhysicsUpdate_ = body->velocity();
}

// The big-cut target lookup the level plugs in.
PC_PROCESS_STATE_RESET(Game, "flight hooks", [] { FlightController::bigCutTargetOf = nullptr; });
