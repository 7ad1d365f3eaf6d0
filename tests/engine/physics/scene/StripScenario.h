#pragma once

// A strip of light sections joined by sprung hinges, as the game builds it, put through ten
// seconds of abuse: hanging from its head (0–3 s), pulled up and swung by its head (3–6 s, the head
// kinematic) and whipped by alternating PID torques at the head with the flight controller's
// thrust, gravity share and speed cap (6–10 s). It measures every joint's gap (the distance between
// the two anchor points) after each physics step. Shared by the stability test and the benchmark.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace strip_scenario {

/// Section size (width, thickness, length) and mass, and the hinge spring between sections.
struct StripSettings {
    int sections = 100;
    engine::Vector3 size{0.5f, 0.01f, 0.1f};
    float mass = 0.05f;
    engine::JointSpring spring{0.05f, 0.001f, 0.0f};
    int solverIterations = 6;
    /// Without the driver the strip just hangs from its head.
    bool driven = true;
};

/// Worst per-step mean and largest joint gap seen in a phase, metres.
struct PhaseGaps {
    double worstMean = 0;
    double worstMax = 0;
    int steps = 0;
};

class StripDriver;

/// Builds the strip in the running engine and drives it through the three phases.
class StripScenario {
public:
    static constexpr float kHangEnd = 3.0f;
    static constexpr float kPullEnd = 6.0f;
    static constexpr float kEnd = 10.0f;

    explicit StripScenario(const StripSettings& settings = {}) : settings_(settings) {}

    void Build();
    /// Phase of a fixed time: 0 hang, 1 pull, 2 whip.
    static int PhaseAt(float t) { return t <= kHangEnd ? 0 : (t <= kPullEnd ? 1 : 2); }
    /// Records the gaps left by the last step (called at the start of each physics step).
    void Measure(float t);
    /// The phase's actions for the coming step.
    void Drive(float t, float dt);

    bool done() const { return engine::Time::fixedTime >= kEnd; }
    bool finite() const { return finite_; }
    const PhaseGaps& phase(int i) const { return phases_[i]; }
    PhaseGaps overall() const {
        PhaseGaps g;
        for (const PhaseGaps& p : phases_) {
            g.worstMean = std::max(g.worstMean, p.worstMean);
            g.worstMax = std::max(g.worstMax, p.worstMax);
            g.steps += p.steps;
        }
        return g;
    }
    const std::vector<engine::Rigidbody*>& bodies() const { return bodies_; }
    /// Height of the head and of the tail when the pull ended, metres.
    float headHeightAfterPull() const { return headAfterPull_; }
    float tailHeightAfterPull() const { return tailAfterPull_; }
    float sectionLength() const { return settings_.size.z; }

private:
    engine::Vector3 HeadPath(float t) const;

    StripSettings settings_;
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<engine::HingeJoint*> joints_;  // joints_[i] ties section i to section i-1
    engine::HingeJoint* holder_ = nullptr;     // the head's joint to the world while hanging
    engine::Vector3 headStart_;
    PhaseGaps phases_[3];
    bool finite_ = true;
    bool released_ = false;
    bool flying_ = false;
    float headAfterPull_ = 0;
    float tailAfterPull_ = 0;
};

/// Calls the scenario at each physics step (measure first, then drive).
class StripDriver : public engine::GameBehaviour {
public:
    StripScenario* scenario = nullptr;
    void FixedUpdate() override {
        const float t = engine::Time::fixedTime;
        scenario->Measure(t);
        scenario->Drive(t, engine::Time::fixedDeltaTime);
    }
};

inline void StripScenario::Build() {
    using namespace engine;
    const float length = settings_.size.z;
    // Hanging straight down from the head: each section's forward (+z, towards the head) points up.
    const Quaternion hanging = Quaternion::AngleAxis(-90.0f, Vector3::right);
    headStart_ = Vector3{0, 0, 0};
    Rigidbody* previous = nullptr;
    for (int i = 0; i < settings_.sections; ++i) {
        GameObject* go = GameObject::Create("Section" + std::to_string(i));
        go->transform()->SetPositionAndRotation(headStart_ + Vector3{0, -length * (0.5f + i), 0}, hanging);
        GameObject* colliderObject = GameObject::Create("Collider");
        colliderObject->transform()->SetParent(go->transform(), false);
        colliderObject->AddComponent<BoxCollider>()->size(settings_.size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass(settings_.mass);
        rb->centerOfMass(Vector3::zero);
        rb->solverIterations(settings_.solverIterations);
        auto* joint = go->AddComponent<HingeJoint>();
        joint->autoConfigureConnectedAnchor(false);
        joint->anchor({0, 0, length / 2});
        joint->axis(Vector3::right);
        joint->useSpring(true);
        joint->spring(settings_.spring);
        if (previous) {
            joint->connectedAnchor({0, 0, -length / 2});
            joint->connectedBody(previous);
            joints_.push_back(joint);
        } else {
            joint->connectedAnchor(headStart_);
            holder_ = joint;
        }
        bodies_.push_back(rb);
        previous = rb;
    }
    if (!settings_.driven) return;
    GameObject* driverObject = GameObject::Create("StripDriver");
    driverObject->AddComponent<StripDriver>()->scenario = this;
}

inline engine::Vector3 StripScenario::HeadPath(float t) const {
    // Up at 4 m/s after a one-second ramp, swinging 1 m sideways (z) at 2 rad/s.
    const float s = t - kHangEnd;
    const float climb = s < 1.0f ? 0.5f * s * s : s - 0.5f;
    const float sway = s < 1.0f ? s * s : 1.0f;
    return headStart_ + engine::Vector3{0, -sectionLength() * 0.5f + 4.0f * climb, sway * std::sin(2.0f * s)};
}

inline void StripScenario::Measure(float t) {
    using namespace engine;
    if (t <= Time::fixedDeltaTime * 0.5f) return;  // nothing simulated yet
    const float last = t - Time::fixedDeltaTime;   // the step that just ran
    double sum = 0, worst = 0;
    int count = 0;
    auto gap = [&](const Rigidbody* owner, const Vector3& anchor, const Rigidbody* other,
                   const Vector3& otherAnchor) {
        const Vector3 a = owner->position() + owner->rotation() * anchor;
        const Vector3 b = other ? other->position() + other->rotation() * otherAnchor : otherAnchor;
        const double g = Vector3::Distance(a, b);
        if (!std::isfinite(g)) finite_ = false;
        sum += g;
        worst = std::max(worst, g);
        ++count;
    };
    const float length = sectionLength();
    for (size_t i = 0; i < joints_.size(); ++i)
        gap(bodies_[i + 1], {0, 0, length / 2}, bodies_[i], {0, 0, -length / 2});
    if (holder_ && !released_) gap(bodies_[0], {0, 0, length / 2}, nullptr, headStart_);
    for (Rigidbody* rb : bodies_) {
        const Vector3 p = rb->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) finite_ = false;
    }
    PhaseGaps& phase = phases_[PhaseAt(last)];
    phase.worstMean = std::max(phase.worstMean, count ? sum / count : 0.0);
    phase.worstMax = std::max(phase.worstMax, worst);
    ++phase.steps;
}

inline void StripScenario::Drive(float t, float dt) {
    using namespace engine;
    Rigidbody* head = bodies_[0];
    const int phase = PhaseAt(t);
    if (phase >= 1 && !released_) {
        // Let go of the world and take the head by hand.
        released_ = true;
        holder_->breakForce(0.0f);
        head->isKinematic(true);
    }
    if (phase == 1) {
        head->MovePosition(HeadPath(t));
        return;
    }
    if (phase != 2) return;
    if (!flying_) {
        flying_ = true;
        headAfterPull_ = head->position().y;
        tailAfterPull_ = bodies_.back()->position().y;
        head->isKinematic(false);
        head->velocity((HeadPath(t) - HeadPath(t - dt)) / dt);
    }
    // The flight controller's physics step: PID towards a pitch that flips every half second,
    // thrust below 6 m/s, half gravity on the head, speed capped at 12 m/s.
    const float pitch = (static_cast<int>((t - kPullEnd) / 0.5f) % 2) ? 60.0f : -60.0f;
    const Quaternion target = Quaternion::AngleAxis(pitch, Vector3::right);
    Quaternion error = target * Quaternion::Inverse(head->rotation());
    if (error.w < 0) error = Quaternion{-error.x, -error.y, -error.z, -error.w};
    float angle = 0;
    Vector3 axis;
    error.ToAngleAxis(angle, axis);
    const Vector3 e = axis * (angle * Mathf::Deg2Rad);
    head->AddTorque(e * 2000.0f - head->angularVelocity() * 50.0f, ForceMode::Acceleration);
    const Vector3 forward = head->rotation() * Vector3::forward;
    if (head->velocity().magnitude() < 6.0f) head->AddForce(forward * 12.0f, ForceMode::Acceleration);
    head->AddForce(Physics::gravity * (0.5f - 1.0f), ForceMode::Acceleration);
    const Vector3 v = head->velocity();
    if (v.magnitude() > 12.0f) head->velocity(v.normalized() * 12.0f);
}

}  // namespace strip_scenario
