/*
 * Pins down the scalar helpers: angle wrapping, rounding, comparison, clamping, interpolation,
 * damping, powers of two and gamma curves. Most of the tests are tables of inputs with expected
 * results, chosen around ties, negatives and range ends. The damping tests instead run a small
 * simulation, passing the same velocity variable back into each step, because SmoothDamp reads and
 * updates it.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using engine::Mathf;

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    // Results lie above -180 and up to 180 inclusive, so an exact half turn is positive. From 0 to
    // 190 the short way is 190 - 360 = -170.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170},
        {720, 10, 10},  {-10, 10, 20}, {90, -270, 0}, {0, -181, 179},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
    }
}

TEST(Mathf, RepeatAndPingPongWrapNegatives) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat(-1, 3) is 2, where a plain fmod would give -1. PingPong has a period of twice the
    // length: -1 wraps to 5 within 6, and 5 folds back from 3 to 1.
    const Case cases[] = {
        {-1, 3, 2, 1},
        {7, 3, 1, 1},
        {-3, 3, 0, 3},
        {-0.5f, 1, 0.5f, 0.5f},
        {5.5f, 2.5f, 0.5f, 0.5f},
        {2.25f, 1, 0.25f, 0.25f},
        {1.5f, 1, 0.5f, 0.5f},
        {0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f)
            << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f)
            << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case {
        float f;
        int round, floor, ceil;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The negative rows tell
    // flooring from truncation: -2.5 floors to -3.
    const Case cases[] = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4},   {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3},
        {2.6f, 3, 2, 3}, {-0.4f, 0, -1, 0}, {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.f), c.round) << c.f;
        // Exact comparison works for -0.4 as well, since -0.0f equals 0.0f.
        EXPECT_EQ(Mathf::Round(c.f), static_cast<float>(c.round)) << c.f;
        EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor) << c.f;
        EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil) << c.f;
    }
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the values: near a million a gap of 0.5 passes and 2 fails, while
    // near 1 a gap of 0.00001 already fails. Against zero a purely relative tolerance would reject
    // 1e-40, so those rows require a tiny fixed floor below 1e-37.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {0.0f, 1e-40f, true},      {0.0f, 1e-37f, false},
        {-3.0f, -3.0f, true},       {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    }
}

TEST(Mathf, SignMinMaxClamp) {
    // Zero of either sign counts as positive, so callers can multiply by Sign without losing the
    // value.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    // Mixed int and float arguments resolve to float instead of being ambiguous.
    static_assert(std::is_same_v<decltype(Mathf::Max(0, 1.5f)), float>);
    // These type checks run at compile time. Two ints must stay int.
    static_assert(std::is_same_v<decltype(Mathf::Min(1, 2)), int>);
    EXPECT_EQ(Mathf::Max(0, 1.5f), 1.5f);
    EXPECT_EQ(Mathf::Min(3, 1, 2), 1);
    EXPECT_EQ(Mathf::Max(3.0f, 7.0f, -1.0f, 5.0f), 7.0f);
    EXPECT_EQ(Mathf::Max({1.0f, 5.0f, 3.0f}), 5.0f);
    EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
    // An empty list has no first element to start from, so the result is defined as zero.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0, 1), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.2f), 1.0f);
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would divide by zero, and the answer is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 9), 0.0f);
    // The short way from 350 to 10 is +20, so halfway is 360. The result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 3), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 30), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // When the target is within reach it is returned as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // Follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
}

TEST(Mathf, SmoothDampFollowsTheCriticallyDampedStep) {
    // One step worked by hand from omega = 2 / 0.3, x = omega * 0.1 and the cubic for exp(-x).
    float velocity = 0.0f;
    // The decay factor comes to about 0.5129, so the value is 10 - (10 + 66.667 * 0.1) * 0.5129 =
    // 1.4514. The new velocity is 44.444 * 0.5129 = 22.796.
    const float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, 0.1f);
    EXPECT_NEAR(value, 1.451368f, 1e-5f);
    EXPECT_NEAR(velocity, 22.796353f, 1e-3f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, deltaTime;
    };
    const Case cases[] = {
        {0, 10, 0.3f, 1 / 60.0f}, {5, -3, 0.1f, 0.05f}, {0, 1, 1.0f, 0.5f}, {2, 2.5f, 0.2f, 1 / 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        float current = c.from;
        float velocity = 0.0f;
        // Multiplying by this sign lets the same two checks serve rising and falling cases.
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        for (int i = 0; i < 600; ++i) {
            const float next = Mathf::SmoothDamp(current, c.to, velocity, c.smoothTime, c.deltaTime);
            ASSERT_GE((next - current) * direction, 0.0f) << "step " << i;  // never turns back
            ASSERT_LE((next - c.to) * direction, 0.0f) << "step " << i;     // never passes the target
            current = next;
        }
        EXPECT_NEAR(current, c.to, 1e-4f);
    }
}

TEST(Mathf, SmoothDampStopsOnTargetInsteadOfOvershooting) {
    float velocity = 100.0f;  // far too fast: the raw step would fly past
    // Exact equality is intended: at 100 units per second the step would cover far more than the
    // 0.1 left, so the result is set to the target itself.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, 0.1f), 10.0f);
    // Velocity has to be cleared too, or the next step would carry the value past the target.
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampSpeedIsLimitedByMaxSpeed) {
    // Far from the target the speed settles just under maxSpeed (the discrete step keeps it a
    // little below) and no frame moves further than maxSpeed allows.
    const float maxSpeed = 5.0f, dt = 1 / 60.0f;
    float current = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 240; ++i) {
        // This overload takes maxSpeed before the time step. A frame may move at most 5 / 60,
        // about 0.083.
        const float next = Mathf::SmoothDamp(current, 1000.0f, velocity, 0.25f, maxSpeed, dt);
        ASSERT_LE(next - current, maxSpeed * dt) << "frame " << i;
        current = next;
    }
    EXPECT_LE(velocity, maxSpeed);
    EXPECT_GT(velocity, 0.95f * maxSpeed);
    // 240 frames of 1/60 second are 4 seconds, which bounds the total distance.
    EXPECT_LT(current, 4.0f * maxSpeed);
}

TEST(Mathf, SmoothDampAngleGoesTheShortWayRound) {
    float current = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i)
        current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, 1 / 60.0f);
    // The value climbs through 360 and settles at 370, the same direction as 10, without a jump at
    // the wrap.
    EXPECT_NEAR(current, 370.0f, 1e-3f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next, closest;
    };
    // Ties for the closest power go up: 3 gives 4 and 6 gives 8, while 5 is nearer to 4. Zero and
    // negative values give 0.
    const Case cases[] = {{0, false, 0, 0},          {1, true, 1, 1},
                          {3, false, 4, 4},          {5, false, 8, 4},
                          {6, false, 8, 8},          {64, true, 64, 64},
                          {100, false, 128, 128},    {-4, false, 0, 0},
                          {1000, false, 1024, 1024}, {1 << 20, true, 1 << 20, 1 << 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Mathf, GammaCurvesInvertEachOther) {
    // This is the sRGB curve. A plain power of 2.2 would give about 0.2176 and fail.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    for (float v = 0.0f; v <= 1.0f; v += 0.05f) {
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    }
}

}  // namespace
