/*
 * Checks a component that swings an object's position, rotation or scale round its rest value on a
 * sine, with linear ramps when starting and stopping. A test sets amplitudes, frequencies and
 * durations, then advances time with Tick and reads both the Transform and the component's current
 * state. The states run from STOPPED through STARTING and PLAYING to STOPPING and back. The rest
 * value and the property to swing are taken on leaving STOPPED, and the rest value is written back
 * on returning to it.
 */
#include "BehavioursTestSupport.h"

#include "game/behaviours/Oscillation.h"

#include <algorithm>
#include <vector>

namespace behaviourstest {
namespace {

class OscillationTest : public BehavioursTest {
protected:
    /// An oscillation on a new object at `rest` (position, Euler angles or scale per `mode`).
    Oscillation* Make(IdleType mode, const Vector3& rest, const Vector3& amplitude, const Vector3& frequency,
                      bool playOnAwake = true) {
        engine::GameObject* go = MakeObject("Swinger");
        engine::Transform* t = go->transform();
        switch (mode) {
            case IdleType::POSITION:
                t->localPosition(rest);
                break;
            case IdleType::ROTATION:
                t->localEulerAngles(rest);
                break;
            case IdleType::SCALE:
                t->localScale(rest);
                break;
        }
        // The settings are written after AddComponent and still count, as the component first acts
        // on them when a frame runs. With playOnAwake false it is still STOPPED after its first
        // frames.
        auto* o = go->AddComponent<Oscillation>();
        o->UseFor = mode;
        o->Amplitudes = amplitude;
        o->Frequences = frequency;
        o->PlayOnAwake = playOnAwake;
        return o;
    }
};

// --- Ramping up ------------------------------------------------------------------------------

struct RampCase {
    // Zero means no ramp: the first frame already runs at full amplitude and 1 Hz, so 0.25 s is a
    // quarter cycle and the offset is sin 90° = 1.
    float startDuration;
    int frames;  // of 0.25 s
    float amplitude;
    float frequency;
    IdleState state;
    // The ninth frame of the 2 s ramp runs at the full 1 Hz and adds 0.25 to 1.125 cycles. That
    // moves the phase from 45° to 135°, where the sine is the same 0.7071.
    float offsetX;  // amplitude × sin(2π × accumulated cycles)
};

class OscillationRampTest : public OscillationTest, public ::testing::WithParamInterface<RampCase> {};

// Amplitude and frequency grow together, and the phase is a sum over frames. Computing it as time
// × current frequency would give another offset: after 1 s that is 0.5 cycles and a sine of 0,
// where the sum gives 0.3125 cycles.
TEST_P(OscillationRampTest, MotionGrowsLinearlyAndPhaseAccumulatesCycles) {
    const RampCase c = GetParam();
    Oscillation* o = Make(IdleType::POSITION, {1, 2, 3}, {1, 0, 0}, {1, 0, 0});
    o->StartDuration = c.startDuration;
    Tick(c.frames, 0.25f);
    EXPECT_NEAR(o->CurrentAmplitudes.x, c.amplitude, 1e-5f);
    EXPECT_NEAR(o->CurrentFrequences.x, c.frequency, 1e-5f);
    EXPECT_EQ(o->CurrentIdleState, c.state);
    EXPECT_VEC_NEAR(o->transform()->localPosition(), Vector3(1 + c.offsetX, 2, 3), 1e-4f);

    // A frame of no time changes nothing.
    const float timer = o->Timer;
    const Vector3 before = o->transform()->localPosition();
    Tick(1, 0.0f);
    EXPECT_EQ(o->Timer, timer);
    EXPECT_EQ(o->transform()->localPosition(), before);
}

// Over a 2 s ramp the frequency in force after frame k is k/8 Hz, so the cycles are the sum of
// 0.25 × k/8: 10/32 after 4 frames, 36/32 after 8. Full amplitude is reached at 2 s exactly; the
// ramp ends at the first frame past it.
INSTANTIATE_TEST_SUITE_P(Oscillation, OscillationRampTest,
                         ::testing::Values(RampCase{2, 4, 0.5f, 0.5f, IdleState::STARTING, 0.5f * 0.9238795f},
                                           RampCase{2, 8, 1, 1, IdleState::STARTING, 0.7071068f},
                                           RampCase{2, 9, 1, 1, IdleState::PLAYING, 0.7071068f},
                                           RampCase{0, 1, 1, 1, IdleState::PLAYING, 1.0f}));

// --- Each property swings round its rest value --------------------------------------------------

struct SwingCase {
    const char* name;
    IdleType mode;
    Vector3 rest;
    // An absolute offset for position and rotation but a share of the rest value for scale: 0.1 on
    // a scale of 2 swings between 1.8 and 2.2, while 20 degrees round 30 swings between 10 and 50.
    Vector3 amplitude;
    int axis;
    // The extremes expected on the swinging axis, read by the swing test only.
    float low, high;
};

class OscillationSwingTest : public OscillationTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(OscillationSwingTest, SwingsBetweenRestMinusAndPlusAmplitude) {
    const SwingCase c = GetParam();
    Vector3 frequency;
    frequency[c.axis] = 1.0f;
    Oscillation* o = Make(c.mode, c.rest, c.amplitude, frequency);
    float low = 1e9f, high = -1e9f;
    // One hundred frames of 0.01 s make one full cycle at 1 Hz, so the crest (after 25 frames) and
    // the trough (after 75) are both sampled.
    for (int i = 0; i < 100; ++i) {
        Tick(1, 0.01f);
        const engine::Transform* t = o->transform();
        const Vector3 value = c.mode == IdleType::POSITION   ? t->localPosition()
                              : c.mode == IdleType::ROTATION ? t->localEulerAngles()
                                                             : t->localScale();
        low = std::min(low, value[c.axis]);
        high = std::max(high, value[c.axis]);
        for (int other = 0; other < 3; ++other) {
            if (other != c.axis && c.mode == IdleType::POSITION) {
                EXPECT_NEAR(value[other], c.rest[other], 1e-3f);
            }
        }
    }
    EXPECT_NEAR(low, c.low, 2e-3f);
    EXPECT_NEAR(high, c.high, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Oscillation, OscillationSwingTest,
    ::testing::Values(SwingCase{"Position", IdleType::POSITION, {1, 2, 3}, {0.5f, 0, 0}, 0, 0.5f, 1.5f},
                      SwingCase{"Rotation", IdleType::ROTATION, {0, 30, 0}, {0, 20, 0}, 1, 10, 50},
                      SwingCase{"Scale", IdleType::SCALE, {2, 2, 2}, {0.1f, 0.1f, 0.1f}, 0, 1.8f, 2.2f}),
    [](const ::testing::TestParamInfo<SwingCase>& info) { return std::string(info.param.name); });

// --- Ramping down -------------------------------------------------------------------------------

class OscillationStopTest : public OscillationTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(OscillationStopTest, FadesOverStopDurationThenRestoresTheRestValue) {
    const SwingCase c = GetParam();
    Vector3 frequency;
    frequency[c.axis] = 1.0f;
    // Doubles the table's amplitude; `full` below repeats the factor and has to change with it.
    Oscillation* o = Make(c.mode, c.rest, c.amplitude * 2.0f, frequency);
    o->PhaseShifts[c.axis] = 90.0f;  // the offset is far from zero when the stop begins
    o->StopDuration = 1.0f;
    // 0.37 cycles on top of the 90° shift is about 223°, where the sine is near -0.68.
    Tick(37, 0.01f);
    ASSERT_EQ(o->CurrentIdleState, IdleState::PLAYING);
    o->Stop();
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPING);

    const float full = 2.0f * c.amplitude[c.axis];
    int frames = 0;
    // The frame limit keeps the test from hanging if the stop never completes.
    while (o->CurrentIdleState == IdleState::STOPPING && frames < 200) {
        Tick(1, 0.02f);
        ++frames;
        // On the finishing frame the rest value is already restored, so the fading envelope no
        // longer applies.
        if (o->CurrentIdleState != IdleState::STOPPING) break;
        // StopDuration is 1 s, so Timer is also the fraction of the fade done. For position, at
        // Timer 0.2 the amplitude is 2 × 0.8 = 1.6.
        const float envelope = full * (1.0f - o->Timer);
        EXPECT_NEAR(o->CurrentAmplitudes[c.axis], envelope, 1e-4f);
        const engine::Transform* t = o->transform();
        const float value = c.mode == IdleType::POSITION   ? t->localPosition()[c.axis]
                            : c.mode == IdleType::ROTATION ? t->localEulerAngles()[c.axis]
                                                           : t->localScale()[c.axis];
        const float reach = c.mode == IdleType::SCALE ? envelope * c.rest[c.axis] : envelope;
        // Only a bound, because the sine goes on turning during the fade and the offset may lie
        // anywhere within the envelope.
        EXPECT_LE(std::fabs(value - c.rest[c.axis]), reach + 1e-3f) << "after " << frames << " frames";
    }
    // One second in frames of 0.02 s is 50 frames. The summed time may land just below or just
    // above 1, so one more is accepted.
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 51);
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPED);

    const engine::Transform* t = o->transform();
    switch (c.mode) {
        case IdleType::POSITION:
            // Exact equality holds because the stored rest value is written back, not reached
            // through the fading sine.
            EXPECT_EQ(t->localPosition(), c.rest);
            break;
        case IdleType::ROTATION:
            EXPECT_ROT_NEAR(t->localRotation(), Quaternion::Euler(c.rest));
            break;
        case IdleType::SCALE:
            EXPECT_EQ(t->localScale(), c.rest);
            break;
    }
    // At rest it stays at rest.
    const Quaternion restRotation = t->localRotation();
    const Vector3 restPosition = t->localPosition(), restScale = t->localScale();
    Tick(10, 0.02f);
    EXPECT_EQ(t->localPosition(), restPosition);
    EXPECT_EQ(t->localScale(), restScale);
    EXPECT_EQ(t->localRotation(), restRotation);
}

INSTANTIATE_TEST_SUITE_P(
    Oscillation, OscillationStopTest,
    ::testing::Values(SwingCase{"Position", IdleType::POSITION, {1, 2, 3}, {0, 1, 0}, 1, 0, 0},
                      SwingCase{"Rotation", IdleType::ROTATION, {10, 30, 0}, {0, 10, 0}, 1, 0, 0},
                      SwingCase{"Scale", IdleType::SCALE, {2, 2, 2}, {0.05f, 0.05f, 0.05f}, 2, 0, 0}),
    [](const ::testing::TestParamInfo<SwingCase>& info) { return std::string(info.param.name); });

TEST_F(OscillationTest, PlayDuringStopTurnsRoundWithoutAJump) {
    Oscillation* o = Make(IdleType::POSITION, {0, 0, 0}, {1, 0, 0}, {1, 0, 0});
    o->StartDuration = 1.0f;
    o->StopDuration = 1.0f;
    std::vector<float> xs;
    // Records x after every frame across all the runs, so the steps at the moments of stopping and
    // turning round are measured too.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick(1, 0.02f);
            xs.push_back(o->transform()->localPosition().x);
        }
    };
    // 1.5 s, safely past the 1 s start ramp.
    run(75);
    ASSERT_EQ(o->CurrentIdleState, IdleState::PLAYING);
    o->Stop();
    run(25);
    const float faded = o->CurrentAmplitudes.x;
    // 25 frames are half of the 1 s fade, so about half the amplitude is left.
    EXPECT_NEAR(faded, 0.5f, 0.02f);

    o->Play();
    EXPECT_EQ(o->CurrentIdleState, IdleState::STARTING);
    // The new ramp starts from the amplitude reached, not from 0 or 1; this is what prevents a
    // jump.
    EXPECT_EQ(o->PreviousAmplitudes.x, faded);
    run(1);
    // One frame covers 0.02 of the ramp, so from 0.5 the amplitude rises to about 0.51.
    EXPECT_NEAR(o->CurrentAmplitudes.x, faded + 0.02f * (1.0f - faded), 1e-4f);
    run(50);
    EXPECT_EQ(o->CurrentIdleState, IdleState::PLAYING);
    EXPECT_FLOAT_EQ(o->CurrentAmplitudes.x, 1.0f);

    // The fastest a unit sine at 1 Hz moves in 0.02 s is 2π × 0.02 ≈ 0.126, plus the ramp's share.
    float largestStep = 0.0f;
    for (size_t i = 1; i < xs.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(xs[i] - xs[i - 1]));
    // The ramp adds at most 0.02 to a frame's movement, and 0.126 + 0.02 stays under this limit.
    EXPECT_LT(largestStep, 0.15f);
}

// --- Calls and state changes --------------------------------------------------------------------

TEST_F(OscillationTest, RepeatedCallsDoNotRestartTheirRamp) {
    Oscillation* o = Make(IdleType::POSITION, {0, 0, 0}, {1, 0, 0}, {1, 0, 0});
    o->StartDuration = 2.0f;
    o->StopDuration = 2.0f;
    // One second is half of the 2 s ramp, so the amplitude stands at 0.5 when Play is called
    // again.
    Tick(4, 0.25f);
    o->Play();
    EXPECT_EQ(o->CurrentIdleState, IdleState::STARTING);
    EXPECT_EQ(o->Timer, 1.0f);
    EXPECT_EQ(o->PreviousAmplitudes.x, 0.0f);

    o->Stop();
    Tick(2, 0.25f);
    o->Stop();
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPING);
    EXPECT_EQ(o->Timer, 0.5f);
    // A restarted stop would have reset Timer to 0 and taken the amplitude of that moment, 0.5 ×
    // 0.75 = 0.375, as its new starting point.
    EXPECT_NEAR(o->PreviousAmplitudes.x, 0.5f, 1e-6f);
}

TEST_F(OscillationTest, ThePropertyIsChosenWhenLeavingRest) {
    Oscillation* o = Make(IdleType::POSITION, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0});
    Tick(1, 0.25f);
    EXPECT_NEAR(o->transform()->localPosition().x, 0.5f, 1e-5f);
    o->UseFor = IdleType::SCALE;
    Tick(2, 0.25f);  // still the position that swings
    EXPECT_NEAR(o->transform()->localPosition().x, -0.5f, 1e-5f);
    EXPECT_EQ(o->transform()->localScale(), Vector3::one);

    o->Stop();
    // One frame is enough to finish this stop, and it adds nothing to the phase, which stays at
    // 0.75 cycles for the next Play.
    Tick(1, 0.25f);
    EXPECT_EQ(o->transform()->localPosition(), Vector3::zero);
    o->Play();
    Tick(2, 0.25f);  // the phase carries on: 0.75 + 2 × 0.25 cycles, sin = 1
    // CurrentUseFor is the choice in force, while UseFor is only the request picked up on leaving
    // rest.
    EXPECT_EQ(o->CurrentUseFor, IdleType::SCALE);
    EXPECT_EQ(o->transform()->localPosition(), Vector3::zero);
    EXPECT_NEAR(o->transform()->localScale().x, 1.5f, 1e-5f);
}

TEST_F(OscillationTest, ChangeStateToStoppedRestoresAtOnceAndPlayThenRampsFromStillness) {
    Oscillation* o = Make(IdleType::POSITION, {1, 0, 0}, {1, 0, 0}, {1, 0, 0});
    Tick(1, 0.25f);
    // Makes sure the object has really moved, or the restore check below would prove nothing.
    ASSERT_NE(o->transform()->localPosition(), Vector3(1, 0, 0));
    o->ChangeState(IdleState::STOPPED);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPED);

    o->StartDuration = 1.0f;
    o->Play();
    Tick(1, 0.25f);
    // A quarter of the 1 s ramp from zero. Had the earlier full amplitude been kept as the
    // starting point, this would read 1.
    EXPECT_NEAR(o->CurrentAmplitudes.x, 0.25f, 1e-6f);
}

struct LeaveRestCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*enter)(Oscillation*);
};

class OscillationLeaveRestTest : public OscillationTest,
                                 public ::testing::WithParamInterface<LeaveRestCase> {};

TEST_P(OscillationLeaveRestTest, TakesTheCurrentRestValueAndPhaseFirst) {
    Oscillation* o = Make(IdleType::POSITION, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, false);
    o->PhaseShifts = {90, 0, 0};
    // Frames spent at rest must not advance the phase. If these two counted, they would add half a
    // cycle and the last check would find x = 6 instead of 4.
    Tick(2, 0.25f);
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPED);
    o->transform()->localPosition({5, 0, 0});  // moved while at rest
    GetParam().enter(o);
    Tick(1, 0.25f);
    // sin(90° + 0.25 × 360°) = 0: on the rest value, a quarter cycle past the crest.
    EXPECT_VEC_NEAR(o->transform()->localPosition(), Vector3(5, 0, 0), 1e-5f);
    // Init holds the rest value taken on leaving rest, so it must be the moved position and not
    // the one from creation.
    EXPECT_EQ(o->Init, Vector3(5, 0, 0));
    Tick(1, 0.25f);
    EXPECT_VEC_NEAR(o->transform()->localPosition(), Vector3(4, 0, 0), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Oscillation, OscillationLeaveRestTest,
    ::testing::Values(
        LeaveRestCase{"Play", [](Oscillation* o) { o->Play(); }},
        LeaveRestCase{"ChangeStateStarting", [](Oscillation* o) { o->ChangeState(IdleState::STARTING); }},
        LeaveRestCase{"ChangeStatePlaying", [](Oscillation* o) { o->ChangeState(IdleState::PLAYING); }}),
    [](const ::testing::TestParamInfo<LeaveRestCase>& info) { return std::string(info.param.name); });

TEST_F(OscillationTest, StoppingAtRestLeavesTheObjectWhereItIs) {
    Oscillation* o = Make(IdleType::POSITION, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, false);
    o->StopDuration = 0.5f;
    Tick(1, 0.25f);
    o->transform()->localPosition({5, 6, 7});
    o->Stop();
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPED);
    o->ChangeState(IdleState::STOPPING);
    EXPECT_EQ(o->CurrentIdleState, IdleState::STOPPED);
    // One second is twice StopDuration. A stop ramp started by mistake would have ended by now and
    // moved the object back to a stored rest value.
    Tick(4, 0.25f);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(5, 6, 7));
}

}  // namespace
}  // namespace behaviourstest
