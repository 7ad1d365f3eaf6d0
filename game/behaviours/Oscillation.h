#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Visitor;
}

/// The local property an oscillation drives.
enum class IdleType { POSITION = 0, ROTATION = 1, SCALE = 2 };
PC_ENUM_NAMES(IdleType, "POSITION", "ROTATION", "SCALE")

/// Where an oscillation is in its life: at rest, ramping up, at full motion, ramping down.
enum class IdleState { STOPPED = 0, STARTING = 1, PLAYING = 2, STOPPING = 3 };
PC_ENUM_NAMES(IdleState, "STOPPED", "STARTING", "PLAYING", "STOPPING")

/// Swings the local position, Euler angles or scale of its object round a rest value on a sine
/// per axis, ramping the frequency and amplitude up when it starts and down to rest when it
/// stops. The phase of each axis is accumulated, so a change of frequency never makes it jump.
class Oscillation : public engine::GameBehaviour {
    PC_COMPONENT(Oscillation)
public:
    /// Property to drive; taken when the oscillation starts from rest.
    IdleType UseFor = IdleType::POSITION;
    /// Start playing when the component starts.
    bool PlayOnAwake = true;
    /// Ramp from rest (or from the motion in force) to the configured motion, seconds.
    float StartDuration = 0.0f;
    /// Ramp from the motion in force to rest, seconds.
    float StopDuration = 0.0f;
    /// Frequency per axis, hertz.
    engine::Vector3 Frequences;
    /// Amplitude per axis: world units (position), degrees (rotation), share of the rest scale (scale).
    engine::Vector3 Amplitudes;
    /// Phase per axis, degrees.
    engine::Vector3 PhaseShifts;

    /// The property being driven (UseFor as it was when the oscillation last left rest).
    IdleType CurrentUseFor = IdleType::POSITION;
    /// Motion in force this frame: hertz and amplitude per axis.
    engine::Vector3 CurrentFrequences;
    engine::Vector3 CurrentAmplitudes;
    /// PhaseShifts in radians.
    engine::Vector3 CurrentPhaseShifts;
    /// Motion in force when the last ramp began.
    engine::Vector3 PreviousFrequences;
    engine::Vector3 PreviousAmplitudes;
    engine::Vector3 PreviousPhaseShifts;
    /// Rest value of the driven property (local position, local Euler angles or local scale).
    engine::Vector3 Init;
    IdleState CurrentIdleState = IdleState::STOPPED;
    /// Time spent in the current ramp, seconds.
    float Timer = 0.0f;
    /// Phase accumulators per axis, in cycles (kept within one cycle).
    float TimeX = 0.0f;
    float TimeY = 0.0f;
    float TimeZ = 0.0f;

    /// The serialised settings, in declaration order.
    void Reflect(engine::Visitor& v);

    /// Ramps up to the configured motion (from rest, taking the rest value first, or from the
    /// motion in force); nothing while already ramping up.
    void Play();
    /// Ramps the motion in force down to rest; nothing while already ramping down or at rest.
    void Stop();
    /// Jumps to `state`: STOPPED puts the rest value back at once, STARTING and STOPPING begin their
    /// ramp as Play() and Stop() do, PLAYING goes straight to full motion.
    void ChangeState(IdleState state);
    /// Takes UseFor and reads the rest value of that property from the object.
    void RunInit();
    /// Puts the rest value back into the driven property.
    void RunReset();

    /// Plays when PlayOnAwake is set.
    void Start() override;
    /// Advances the ramp and the phase by the frame time and moves the object.
    void Update() override;

private:
    void RememberMotion();
    void Apply(const engine::Vector3& offset);
};
