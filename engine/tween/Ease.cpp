// The easing curves, each written over normalised time t = time / duration.
//
// Back takes its overshoot s as given (s *= 1.525 for InOut). Elastic treats its period p as
// seconds of the tween, so the formulas mix t with t * duration: p = 0 picks 0.3 of the
// duration (0.45 for InOut); an amplitude below 1 is raised to 1 with the phase p / 4,
// otherwise the phase is p / 2pi * asin(1 / a). Every curve is pinned to exactly 0 at the
// start and exactly 1 at the end so that a finished tween lands on its end value.

#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabola arcs of equal steepness. 7.5625 is 2.75 squared, so the first arc reaches 1
// exactly at t = 1 / 2.75. Each later arc is centred between its two limits and lifted so that it
// meets its neighbour at 1: the second is half a unit of 1 / 2.75 wide on either side, so its
// edges give 0.25 + 0.75 = 1. Change a centre or a lift alone and the curve jumps.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The phase shift of the elastic wave; may raise the amplitude to 1.
float ElasticPhase(float& amplitude, float period) {
    // asin(1 / a) is undefined for amplitudes between 0 and 1, hence the early branch. It joins up
    // with the formula below, which at a = 1 gives period / 2pi * pi / 2 = period / 4. The
    // amplitude is a reference because the caller must multiply its wave by the raised value too.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

struct EaseNameEntry {
    Ease ease;
    const char* name;
};

// Both lookups below scan this table, so its order is free, but an ease without a row has the name
// "" and cannot be parsed.
constexpr EaseNameEntry kNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

float EaseValue(Ease ease, float time, float duration, float s, float period) {
    // The order matters for a zero duration: time 0 gives 0 here, and a later time gives 1 on the
    // next line. Past both checks the duration is above 0, so the division is defined.
    if (time <= 0.0f) return 0.0f;
    if (time >= duration) return 1.0f;
    // An infinite duration stays at the start. Without this the Elastic curves would multiply and
    // subtract infinities and return NaN. A NaN duration ends here as well.
    if (!std::isfinite(duration)) return 0.0f;
    const float d = duration;
    float t = time / d;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Doubling t puts the first half on 0..1 and the second on 1..2. For t = 0.75 that is
            // 1.5, shifted to 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            // Shifting by 2 runs the second half from -1 up to 0, so the power dies away to
            // nothing at the end. For t = 0.75 this gives 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            // An even power loses the sign of t - 1, so it is subtracted from 1, where the odd
            // powers can simply be added.
            return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::InExpo:
            // Close to t = 0 this is still about 2^-10 = 0.00098, so only the check at the top
            // makes the start exactly 0. OutExpo misses 1 by the same amount at its end.
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
        case Ease::InCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic: {
            float a = s;
            const float p = period == 0.0f ? d * 0.3f : period;
            const float phase = ElasticPhase(a, p);
            t -= 1.0f;
            // With t shifted to -1..0 the exponential grows to 1 at the end. There the sine is
            // sin(-asin(1 / a)) = -1 / a, so the product with a is -1 and the curve arrives at 1;
            // that is what the phase is for.
            return -(a * std::exp2(10.0f * t) * std::sin((t * d - phase) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            float a = s;
            const float p = period == 0.0f ? d * 0.3f : period;
            const float phase = ElasticPhase(a, p);
            return a * std::exp2(-10.0f * t) * std::sin((t * d - phase) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            float a = s;
            const float p = period == 0.0f ? d * (0.3f * 1.5f) : period;
            const float phase = ElasticPhase(a, p);
            t *= 2.0f;
            t -= 1.0f;
            // Here t runs from -1 to 1. At t = 0 the wave times a is -1, so this half ends at 0.5
            // and the other starts at -0.5 + 1 = 0.5, without a step.
            if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t * d - phase) * kTwoPi / p));
            return a * std::exp2(-10.0f * t) * std::sin((t * d - phase) * kTwoPi / p) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // Negative until t = s / (s + 1), about 0.63 for the default 1.70158. At t = 0.5 it
            // gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
            t -= 2.0f;
            return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // The mirrored bounce fills 0..0.5 and the plain one 0.5..1. For t = 0.25,
            // OutBounce(0.5) is 0.765625, which gives 0.1171875.
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
            return OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then runs as Linear.
    return t;
}

// The result is a string literal, so callers may keep the pointer.
const char* EaseName(Ease ease) {
    for (const EaseNameEntry& e : kNames)
        if (e.ease == ease) return e.name;
    return "";
}

bool TryParseEase(std::string_view name, Ease& ease) {
    for (const EaseNameEntry& e : kNames) {
        // The match is exact, including upper and lower case.
        if (name == e.name) {
            ease = e.ease;
            return true;
        }
    }
    return false;
}

}  // namespace engine
