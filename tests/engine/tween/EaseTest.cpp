/*
 * Pins down the numeric behaviour of EaseValue, which takes an ease, an elapsed time, a duration
 * and two optional shape parameters, and returns progress along the curve. Fixed sample tables
 * check the shapes, while the other tests check relations between curves: exact end points,
 * scaling with duration, symmetry, and the meaning of overshoot, amplitude and period. The last
 * test covers turning an ease into its name and back. The tests share constant tables and nothing
 * mutable, so they can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// This list is kept by hand and drives the end point, duration and name tests; an ease left out of
// it is skipped by those loops.
constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The field names fit the first table only. In kMore the same three fields hold the values at t =
// 0.2, 0.45 and 0.8, so each table needs its own loop with matching times.
struct Reference {
    Ease ease;
    float at25, at50, at75;
};

// Reference points at d = 1 with the default overshoot / amplitude 1.70158 and period 0.
constexpr Reference kReference[] = {
    {Ease::OutBack, 0.817410f, 1.087697f, 1.064137f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutElastic, 0.700844f, 0.978366f, 1.005524f},
    {Ease::InElastic, -0.005524f, -0.052884f, -0.122379f},
    {Ease::OutQuart, 0.683594f, 0.9375f, 0.996094f},
    {Ease::InQuart, 0.003906f, 0.0625f, 0.316406f},
    {Ease::OutExpo, 0.823223f, 0.96875f, 0.994476f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.617317f},
};

// More points (t = 0.2, 0.45, 0.8 at d = 1), computed separately from the curve definitions.
constexpr Reference kMore[] = {
    {Ease::OutSine, 0.309017f, 0.649448f, 0.951057f},
    {Ease::InOutSine, 0.095492f, 0.421783f, 0.904508f},
    {Ease::InOutQuad, 0.080000f, 0.405000f, 0.920000f},
    {Ease::InCubic, 0.008000f, 0.091125f, 0.512000f},
    {Ease::OutCubic, 0.488000f, 0.833625f, 0.992000f},
    {Ease::InOutCubic, 0.032000f, 0.364500f, 0.968000f},
    {Ease::InOutQuart, 0.012800f, 0.328050f, 0.987200f},
    {Ease::OutQuint, 0.672320f, 0.949672f, 0.999680f},
    {Ease::InOutQuint, 0.005120f, 0.295245f, 0.994880f},
    {Ease::InExpo, 0.003906f, 0.022097f, 0.250000f},
    {Ease::InOutExpo, 0.007812f, 0.250000f, 0.992188f},
    {Ease::InCirc, 0.020204f, 0.106971f, 0.400000f},
    {Ease::OutCirc, 0.600000f, 0.835165f, 0.979796f},
    {Ease::InOutCirc, 0.041742f, 0.282055f, 0.958258f},
    {Ease::InOutBack, -0.092556f, 0.259406f, 1.092556f},
    {Ease::InBounce, 0.060000f, 0.249844f, 0.697500f},
    {Ease::OutBounce, 0.302500f, 0.818906f, 0.940000f},
    {Ease::InOutBounce, 0.113750f, 0.462188f, 0.886250f},
    {Ease::InOutElastic, 0.005408f, 0.382365f, 1.013221f},
};

// The samples can be worked out by hand: OutQuart at 0.25 is 1 - 0.75^4 = 0.683594, and InCubic at
// 0.2 is 0.2^3 = 0.008.
TEST(Ease, MatchesReferencePoints) {
    for (const Reference& r : kReference) {
        SCOPED_TRACE(EaseName(r.ease));
        EXPECT_NEAR(EaseValue(r.ease, 0.25f, 1.0f), r.at25, 2e-6f);
        EXPECT_NEAR(EaseValue(r.ease, 0.5f, 1.0f), r.at50, 2e-6f);
        EXPECT_NEAR(EaseValue(r.ease, 0.75f, 1.0f), r.at75, 2e-6f);
    }
    for (const Reference& r : kMore) {
        SCOPED_TRACE(EaseName(r.ease));
        EXPECT_NEAR(EaseValue(r.ease, 0.2f, 1.0f), r.at25, 2e-6f);
        EXPECT_NEAR(EaseValue(r.ease, 0.45f, 1.0f), r.at50, 2e-6f);
        EXPECT_NEAR(EaseValue(r.ease, 0.8f, 1.0f), r.at75, 2e-6f);
    }
}

// The comparisons are exact because a finished tween must land on its end value without a rounding
// residue. Times outside [0, d] clamp to the nearer end, even for Back and Elastic, which leave
// the 0 to 1 range along the way.
TEST(Ease, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        for (float d : {1.0f, 2.0f, 0.3f, 7.25f}) {
            EXPECT_EQ(EaseValue(e, 0.0f, d), 0.0f);
            EXPECT_EQ(EaseValue(e, d, d), 1.0f);
            EXPECT_EQ(EaseValue(e, d * 1.5f, d), 1.0f);
            EXPECT_EQ(EaseValue(e, -0.1f, d), 0.0f);
        }
    }
}

// For the elastic eases this holds only because the default period is a fraction of the duration;
// an explicit period in seconds would break it. The tolerance is looser than in the tables.
TEST(Ease, DurationOnlyRescalesTimeWithTheDefaultPeriod) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(EaseName(e));
        for (float t : {0.1f, 0.37f, 0.5f, 0.81f})
            EXPECT_NEAR(EaseValue(e, t * 3.0f, 3.0f), EaseValue(e, t, 1.0f), 2e-5f);
    }
}

TEST(Ease, InOutCurvesPassHalfWayAtHalfTime) {
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(EaseValue(e, 0.5f, 1.0f), 0.5f, 1e-6f);
    }
}

TEST(Ease, InCurvesMirrorOutCurves) {
    // The elastic pair is absent because it does not mirror: the table gives InElastic(0.75) =
    // -0.122379, while 1 - OutElastic(0.25) is 0.299156. Back does mirror: InBack(0.25) =
    // -0.064137 = 1 - OutBack(0.75).
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        for (float t : {0.1f, 0.3f, 0.5f, 0.66f, 0.9f})
            EXPECT_NEAR(EaseValue(in, t, 1.0f), 1.0f - EaseValue(out, 1.0f - t, 1.0f), 2e-6f);
    }
}

// The decay follows the fraction of the duration, but the oscillation follows seconds. Both
// OutElastic samples decay by 2^-2.5, yet the explicit period puts the wave at another phase,
// giving 0.877621 instead of 0.700844.
TEST(Ease, ElasticPeriodIsInSecondsOfTheTween) {
    // Default period: 0.3 of the duration, so a 2 s tween at 0.5 s matches a 1 s one at 0.25 s.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.5f, 2.0f), 0.700844f, 2e-6f);
    // An explicit period of 0.3 s stays 0.3 s on the 2 s tween.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.5f, 2.0f, kDefaultOvershootOrAmplitude, 0.3f), 0.877621f,
                2e-6f);
    // InOut defaults to 0.45 of the duration.
    EXPECT_NEAR(EaseValue(Ease::InOutElastic, 0.7f, 2.0f), -0.105767f, 2e-6f);
}

TEST(Ease, AmplitudeBelowOneIsRaisedToOneWithAQuarterPeriodPhase) {
    // With amplitude 1 the phase shift is 0.3 / 4 = 0.075 s, so the sine at 0.25 s is -0.5 and the
    // result is 1 - 0.5 * 2^-2.5 = 0.911612.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.25f, 1.0f, 0.5f, 0.3f), 0.911612f, 2e-6f);
    // At 0.6 s of 2 s the envelope is 2^-7 = 0.0078125 and the sine is at full swing, so the value
    // is the whole envelope, negated.
    EXPECT_NEAR(EaseValue(Ease::InElastic, 0.6f, 2.0f, 0.5f, 0.4f), -0.0078125f, 2e-6f);
    // Amplitudes 0.5 and 1 give the same curve.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutElastic, 0.4f, 1.0f, 0.5f, 0.3f),
                    EaseValue(Ease::OutElastic, 0.4f, 1.0f, 1.0f, 0.3f));
}

TEST(Ease, BackOvershootIsTheSecondParameter) {
    // No overshoot: InBack becomes a cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-7f);
    // InOutBack multiplies the overshoot by 1.525: with s = 2 / 1.525 the first half is
    // 0.5 (2t)^2 (3 (2t) - 2).
    const float s = 2.0f / 1.525f;
    // This comes to 0.125 * -0.5 = -0.0625: the curve first pulls back below zero.
    EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.25f, 1.0f, s), 0.5f * 0.25f * (3.0f * 0.5f - 2.0f), 1e-6f);
}

TEST(Ease, NamesRoundTrip) {
    for (Ease e : kAllEases) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(TryParseEase(EaseName(e), parsed)) << EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    // Starts from a value other than Linear so that a failed parse which still wrote a default
    // would be noticed.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(TryParseEase("OutFlash", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
