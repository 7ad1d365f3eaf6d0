// Each frame the ramp (if any) sets the motion in force, then each axis's phase accumulator
// advances by dt × its frequency and the offset is amplitude × sin(phase shift + 2π × cycles).
// Accumulating cycles rather than using time × frequency keeps the motion continuous while the
// frequency ramps. Ramps always start from the motion in force, so Play() during a stop (or
// Stop() during a start) turns round without a jump.

#include "game/behaviours/Oscillation.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

PC_REGISTER_COMPONENT(Oscillation)

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegToRad = 0.017453292f;

/// Progress of a ramp of `duration` seconds after `timer` seconds; an empty ramp is done at once.
float RampProgress(float timer, float duration) {
    return duration > 0.0f ? engine::Mathf::Clamp01(timer / duration) : 1.0f;
}

/// Adds `cycles` to an accumulator and drops whole cycles, which leaves the sine unchanged.
float Advance(float accumulator, float cycles) {
    const float sum = accumulator + cycles;
    const float wrapped = sum - std::floor(sum);
    return std::isfinite(wrapped) ? wrapped : accumulator;
}
}  // namespace

void Oscillation::Reflect(engine::Visitor& v) {
    v.Field("UseFor", UseFor);
    v.Field("PlayOnAwake", PlayOnAwake);
    v.Field("StartDuration", StartDuration);
    v.Field("StopDuration", StopDuration);
    v.Field("Frequences", Frequences);
    v.Field("Amplitudes", Amplitudes);
    v.Field("PhaseShifts", PhaseShifts);
}

void Oscillation::RunInit() {
    CurrentUseFor = UseFor;
    engine::Transform* t = transform();
    switch (CurrentUseFor) {
        case IdleType::POSITION:
            Init = t->localPosition();
            break;
        case IdleType::ROTATION:
            Init = t->localEulerAngles();
            break;
        case IdleType::SCALE:
            Init = t->localScale();
            break;
    }
}

void Oscillation::RunReset() {
    engine::Transform* t = transform();
    switch (CurrentUseFor) {
        case IdleType::POSITION:
            t->localPosition(Init);
            break;
        case IdleType::ROTATION:
            t->localEulerAngles(Init);
            break;
        case IdleType::SCALE:
            t->localScale(Init);
            break;
    }
}

void Oscillation::RememberMotion() {
    PreviousFrequences = CurrentFrequences;
    PreviousAmplitudes = CurrentAmplitudes;
    PreviousPhaseShifts = CurrentPhaseShifts;
}

void Oscillation::Play() {
    if (CurrentIdleState == IdleState::STARTING) return;
    if (CurrentIdleState == IdleState::STOPPED) RunInit();
    RememberMotion();
    CurrentIdleState = IdleState::STARTING;
    Timer = 0.0f;
}

void Oscillation::Stop() {
    // At rest there is nothing to fade; ramping "down" would drive the object with a rest value
    // that may never have been read.
    if (CurrentIdleState == IdleState::STOPPING || CurrentIdleState == IdleState::STOPPED) return;
    RememberMotion();
    CurrentIdleState = IdleState::STOPPING;
    Timer = 0.0f;
}

void Oscillation::ChangeState(IdleState state) {
    if (state == CurrentIdleState) return;
    switch (state) {
        case IdleState::STOPPED:
            RunReset();
            // At rest nothing moves: a later Play() ramps up from stillness.
            CurrentFrequences = engine::Vector3::zero;
            CurrentAmplitudes = engine::Vector3::zero;
            break;
        case IdleState::STARTING:
            if (CurrentIdleState == IdleState::STOPPED) RunInit();
            RememberMotion();
            break;
        case IdleState::STOPPING:
            if (CurrentIdleState == IdleState::STOPPED) return;
            RememberMotion();
            break;
        case IdleState::PLAYING:
            // Leaving rest, the rest value and the phase shifts must be current before the first swing.
            if (CurrentIdleState == IdleState::STOPPED) {
                RunInit();
                CurrentPhaseShifts = PhaseShifts * kDegToRad;
            }
            break;
    }
    CurrentIdleState = state;
    Timer = 0.0f;
}

void Oscillation::Start() {
    if (PlayOnAwake) Play();
}

void Oscillation::Update() {
    const float dt = engine::Time::deltaTime;
    if (!(dt > 0.0f)) return;

    switch (CurrentIdleState) {
        case IdleState::STOPPED:
            return;
        case IdleState::STARTING: {
            Timer += dt;
            const float k = RampProgress(Timer, StartDuration);
            CurrentFrequences = engine::Vector3::Lerp(PreviousFrequences, Frequences, k);
            CurrentAmplitudes = engine::Vector3::Lerp(PreviousAmplitudes, Amplitudes, k);
            CurrentPhaseShifts = PhaseShifts * kDegToRad;
            if (Timer > StartDuration) {
                CurrentIdleState = IdleState::PLAYING;
                Timer = 0.0f;
            }
            break;
        }
        case IdleState::PLAYING:
            CurrentFrequences = Frequences;
            CurrentAmplitudes = Amplitudes;
            break;
        case IdleState::STOPPING: {
            Timer += dt;
            const float k = RampProgress(Timer, StopDuration);
            CurrentFrequences = engine::Vector3::Lerp(PreviousFrequences, engine::Vector3::zero, k);
            CurrentAmplitudes = engine::Vector3::Lerp(PreviousAmplitudes, engine::Vector3::zero, k);
            CurrentPhaseShifts = PhaseShifts * kDegToRad;
            if (Timer > StopDuration) {
                RunReset();
                CurrentIdleState = IdleState::STOPPED;
                Timer = 0.0f;
                return;
            }
            break;
        }
    }

    TimeX = Advance(TimeX, dt * CurrentFrequences.x);
    TimeY = Advance(TimeY, dt * CurrentFrequences.y);
    TimeZ = Advance(TimeZ, dt * CurrentFrequences.z);
    const engine::Vector3 offset{CurrentAmplitudes.x * std::sin(CurrentPhaseShifts.x + TimeX * kTwoPi),
                                 CurrentAmplitudes.y * std::sin(CurrentPhaseShifts.y + TimeY * kTwoPi),
                                 CurrentAmplitudes.z * std::sin(CurrentPhaseShifts.z + TimeZ * kTwoPi)};
    Apply(offset);
}

void Oscillation::Apply(const engine::Vector3& offset) {
    engine::Transform* t = transform();
    switch (CurrentUseFor) {
        case IdleType::POSITION:
            t->localPosition(Init + offset);
            break;
        case IdleType::ROTATION:
            t->localEulerAngles(Init + offset);
            break;
        case IdleType::SCALE:
            t->localScale(Init + engine::Vector3::Scale(offset, Init));
            break;
    }
}
