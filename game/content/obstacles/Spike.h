#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collision;
class Rigidbody;
class Visitor;
}  // namespace engine

class FlightController;
class PaperSection;

/// A dark spike that tears sections off the head end of the strip when the head runs into it, then
/// breaks loose and flies off with the head's momentum, shrinking away. The spikes of a SpikeWall
/// all break at the first hit on any of them; each of them still costs the head sections when it
/// meets it afterwards, but breaks nothing more.
class Spike : public engine::GameBehaviour {
    PC_COMPONENT(Spike)
public:
    /// Score lost by a hit.
    int malus = 10;
    /// Sections torn off the head end by a hit.
    int paperSectionToRemove = 1;
    /// The spike's body, kinematic until it breaks; taken from the object when not set.
    engine::Ref<engine::Rigidbody> rb;
    /// True once the strip's head has hit it.
    bool collide = false;
    /// True once it has broken loose.
    bool broken = false;

    /// Seconds between breaking and the start of the shrink.
    static constexpr float kShrinkDelay = 1.25f;
    /// Seconds the shrink to nothing takes.
    static constexpr float kShrinkDuration = 0.5f;
    /// Spread of the random velocity added when the head breaks it, units per second per axis.
    static constexpr float kBreakRandomness = 2.0f;

    void Reflect(engine::Visitor& v);
    /// Takes its body from its object when none is set.
    void Awake() override;
    /// A hit by the strip's head (a collider with the flight controller and a section of a strip).
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Stops the shrink: a spike taken out of play does not animate.
    void OnDisable() override;

    /// Tears sections off `section`'s strip, with its feedback, and breaks the spike (or its wall);
    /// `flight` is the head's controller, whose velocity before the step the pieces fly off with.
    void Hit(PaperSection& section, FlightController& flight);
    /// Lets the spike go: its body turns dynamic and gets `velocity` plus a random part of up to
    /// `randomness` on each axis, then it shrinks to nothing. Does nothing when already broken.
    void Break(const engine::Vector3& velocity, float randomness);

    /// The running shrink (empty until broken).
    const engine::Tween& shrinkTween() const { return shrinkTween_; }

private:
    engine::Tween shrinkTween_;
};
