// Particle simulation. Each frame the live particles age, fall and move first, then the loop's
// clock advances and emits: bursts fire when the clock crosses their time (exactly once per
// loop, since a loop's span [from, to) is walked in pieces that stop at the loop's end), and the
// rate over time adds a fractional count that carries over between frames so that a rate of r
// gives r particles a second whatever the frame time. Every random pick comes from the system's
// own generator.

#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

PC_REGISTER_COMPONENT(ParticleSystem)

namespace {

constexpr float kGravity = 9.81f;
/// Shortest loop the clock accepts, seconds (a zero duration would never advance).
constexpr float kMinDuration = 0.01f;

/// A new seed for a system that asked for its own (independent of engine::Random).
uint32_t NextAutoSeed() {
    // The counter is shared by all systems, so two that start in the same frame still get
    // different seeds. It begins at a fixed value, so the order of seeds is the same in each run
    // of the program.
    static uint32_t counter = 0x6A09E667u;
    counter = counter * 747796405u + 2891336453u;
    return counter ^ (counter >> 16);
}

}  // namespace

void ParticleSystem::Generator::Seed(uint32_t seed) {
    state = seed * 2654435761u + 0x9E3779B9u;
    // Zero must not be kept as the state: shifts and xors of zero stay zero, and every later pick
    // would be 0.
    if (state == 0) state = 1;
}

float ParticleSystem::Generator::value() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly, and dividing by their largest value makes both 0 and 1
    // reachable.
    return static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

Vector3 ParticleSystem::Generator::InsideUnitSphere() {
    for (;;) {
        // Points are drawn in the enclosing cube and those outside the ball are thrown away, which
        // keeps the spread even but uses a varying number of picks. The braces fix the order of
        // the three picks as x, y, z.
        const Vector3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

ParticleSystem::ParticleSystem() {
    mesh_.MarkDynamic();
}

void ParticleSystem::Reseed() {
    random_.Seed(useAutoRandomSeed_ ? NextAutoSeed() : randomSeed_);
    seeded_ = true;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Children are left out here, since each one starts from its own OnEnable and its own
    // playOnAwake.
    if (main_.playOnAwake && !playing_) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    // Each child is called with false so that it does not walk its own children again. This runs
    // before the playing_ test, so stopped children start even when this system is already
    // playing.
    if (withChildren) {
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>())
            if (s != this) s->Play(false);
    }
    if (playing_) return;
    Reseed();
    playing_ = true;
    emitting_ = true;
    // Only the clock and the carried fraction restart; particles left over from an earlier Stop
    // live on.
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    if (withChildren) {
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>())
            if (s != this) s->Stop(false, stopBehavior);
    }
    // With StopEmitting the remaining particles are not frozen: Update keeps simulating while any
    // are left.
    playing_ = false;
    emitting_ = false;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>())
            if (s != this) s->Clear(false);
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // A system that has never played has no seed yet. Later calls continue the same sequence until
    // Play reseeds it.
    if (!seeded_) Reseed();
    for (int i = 0; i < count; ++i)
        EmitOne(time_);
}

void ParticleSystem::Update() {
    if (playing_ || !particles_.empty()) Simulate(Time::deltaTime);
}

void ParticleSystem::Simulate(float deltaSeconds) {
    const float dt = deltaSeconds * main_.simulationSpeed;
    if (dt <= 0.0f) return;

    Vector3 down = Vector3::down * kGravity;
    // Local particles keep their velocity in the emitter's space, so world down has to be
    // converted before it is added.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::Local)
        down = transform()->InverseTransformVector(down);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with gravity 1 and dt 0.1, a particle reaches 0.981 down and moves 0.0981.
        p.velocity += down * (p.gravity * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.startLifetime; });

    // Emission comes after the ageing loop, so particles born in this step keep age 0 until the
    // next one.
    if (playing_ && emitting_) AdvanceEmission(dt);
    // A finished non-looping system counts as playing until its last particle dies.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AdvanceEmission(float dt) {
    const float duration = std::max(main_.duration, kMinDuration);
    float remaining = dt;
    while (remaining > 0.0f && emitting_) {
        // A step never passes the loop's end. With duration 1, time_ 0.9 and dt 0.3, the first
        // piece covers 0.9 to 1 and the second 0 to 0.2, so a burst at 0 fires in the second.
        const float step = std::min(remaining, duration - time_);
        const float from = time_;
        const float to = time_ + step;
        if (emission_.enabled) {
            for (const ParticleBurst& burst : emission_.bursts) {
                const float at = std::clamp(burst.time, 0.0f, duration);
                // The span leaves out its end, so a burst clamped to the duration would never
                // match the first test; the second fires it as the loop ends. With duration 5, a
                // burst set at 7 fires at 5.
                const bool fires = (at >= from && at < to) || (at >= duration && to >= duration);
                if (!fires) continue;
                for (int i = 0; i < burst.count; ++i)
                    EmitOne(at);
            }
            rateCarry_ += std::max(0.0f, emission_.rateOverTime.Evaluate(random_.value())) * step;
            // At 10 a second and steps of 0.016, each step adds 0.16: the seventh reaches 1.12,
            // emits one particle and carries 0.12.
            const int count = static_cast<int>(std::floor(rateCarry_));
            rateCarry_ -= static_cast<float>(count);
            for (int i = 0; i < count; ++i)
                EmitOne(to);
        }
        time_ = to;
        remaining -= step;
        if (time_ >= duration) {
            if (main_.loop)
                time_ = 0.0f;
            else
                emitting_ = false;
        }
    }
}

void ParticleSystem::EmitOne(float loopTime) {
    if (particleCount() >= main_.maxParticles) return;
    Vector3 position = Vector3::zero;
    // Box and a disabled shape keep this direction, so their particles leave along local +z.
    Vector3 direction = Vector3::forward;
    if (shape_.enabled) {
        switch (shape_.shapeType) {
            case ParticleSystemShapeType::Sphere: {
                const Vector3 p = random_.InsideUnitSphere();
                position = p * shape_.radius;
                // Too close to the centre there is no dependable direction to normalise, so up
                // stands in.
                direction = p.sqrMagnitude() > 1e-8f ? p.normalized() : Vector3::up;
                break;
            }
            case ParticleSystemShapeType::Cone: {
                const float around = random_.Range(0.0f, 2.0f * Mathf::PI);
                // The square root spreads points evenly over the disc's area: a pick of 0.25 lands
                // at half the radius, which encloses a quarter of the area.
                const float out = std::sqrt(random_.value());
                // Tilt grows with distance from the axis: at angle 25, the centre goes straight
                // ahead, halfway out leans 12.5 degrees and the rim the full 25.
                const float tilt = shape_.angle * Mathf::Deg2Rad * out;
                position = Vector3{std::cos(around), std::sin(around), 0.0f} * (shape_.radius * out);
                direction = {std::cos(around) * std::sin(tilt), std::sin(around) * std::sin(tilt),
                             std::cos(tilt)};
                break;
            }
            case ParticleSystemShapeType::Box:
                position = {random_.Range(-0.5f, 0.5f) * shape_.scale.x,
                            random_.Range(-0.5f, 0.5f) * shape_.scale.y,
                            random_.Range(-0.5f, 0.5f) * shape_.scale.z};
                break;
        }
    }
    const float duration = std::max(main_.duration, kMinDuration);
    Particle p;
    p.startLifetime = main_.startLifetime.Evaluate(random_.value());
    const float speed = main_.startSpeed.Evaluate(random_.value());
    p.startSize = main_.startSize.Evaluate(random_.value());
    p.startColor = main_.startColor.Evaluate(loopTime / duration, random_.value());
    p.gravity = main_.gravityModifier.Evaluate(random_.value());
    // World particles take the emitter's transform once, at birth. Local ones stay untransformed,
    // and WorldPosition applies the current transform whenever they are read.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(position);
        p.velocity = t->TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    if (p.startLifetime <= 0.0f) return;
    particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return transform()->TransformPoint(particle.position);
}

}  // namespace engine
