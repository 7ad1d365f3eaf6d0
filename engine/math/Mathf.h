#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine {

/// Scalar helpers and constants used across the engine (angles in degrees unless named Rad).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Smallest positive normal float (deliberately not the machine epsilon).
    static constexpr float Epsilon = 1.17549435e-38f;
    /// Positive and negative float infinity.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// Absolute value of an int or float.
    template <typename T>
    requires std::is_arithmetic_v<T>
    static constexpr T Abs(T f) { return f < T(0) ? -f : f; }
    /// 1 when f is positive or zero, -1 when negative (never 0).
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    /// Smaller of two or more values; mixed int/float arguments give a float.
    template <typename A, typename B, typename... Rest>
    requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) static constexpr auto Min(A a, B b,
                                                                                          Rest... rest) {
        using T = std::common_type_t<A, B, Rest...>;
        if constexpr (sizeof...(Rest) == 0) {
            return T(a) < T(b) ? T(a) : T(b);
        } else {
            return Min(Min(a, b), rest...);
        }
    }
    /// Larger of two or more values; mixed int/float arguments give a float.
    template <typename A, typename B, typename... Rest>
    requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) static constexpr auto Max(A a, B b,
                                                                                          Rest... rest) {
        using T = std::common_type_t<A, B, Rest...>;
        if constexpr (sizeof...(Rest) == 0) {
            return T(a) > T(b) ? T(a) : T(b);
        } else {
            return Max(Max(a, b), rest...);
        }
    }
    /// Smallest value of a list; 0 for an empty list.
    static constexpr float Min(std::initializer_list<float> values) { return MinOf(values); }
    static constexpr int Min(std::initializer_list<int> values) { return MinOf(values); }
    /// Largest value of a list; 0 for an empty list.
    static constexpr float Max(std::initializer_list<float> values) { return MaxOf(values); }
    static constexpr int Max(std::initializer_list<int> values) { return MaxOf(values); }

    /// Clamps value into [min, max]; mixed int/float arguments give a float.
    template <typename V, typename L, typename H>
    requires(std::is_arithmetic_v<V>&& std::is_arithmetic_v<L>&&
                 std::is_arithmetic_v<H>) static constexpr auto Clamp(V value, L min, H max) {
        using T = std::common_type_t<V, L, H>;
        if (T(value) < T(min)) return T(min);
        if (T(value) > T(max)) return T(max);
        return T(value);
    }
    /// Clamps value into [0, 1].
    static constexpr float Clamp01(float value) {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }

    /// Linear interpolation with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// Linear interpolation (and extrapolation) with t unclamped.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp between two angles (degrees) along the shorter way round.
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return a + delta * Clamp01(t);
    }

    /// Wraps t into [0, length]; negative t wraps from the top (Repeat(-1, 3) == 2).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    /// Bounces t between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    /// Shortest signed difference target - current between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    /// Steps current toward target by at most maxDelta (a negative maxDelta steps away).
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    /// MoveTowards for angles in degrees, going the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    /// Hermite ease between from and to with t clamped to [0, 1].
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    /// Critically damped spring toward target: velocity is carried by the
    /// caller between frames, smoothTime is roughly the time to reach the target (seconds),
    /// the change per call is limited to maxSpeed * smoothTime and the result never overshoots.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// SmoothDamp with no speed limit.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    /// SmoothDamp for angles in degrees, going the shorter way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
    }
    /// SmoothDampAngle with no speed limit.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float deltaTime) {
        return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    /// Relative float comparison: |a - b| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    /// Rounds to the nearest integer, halves to even (Round(2.5) == 2), as C#'s Math.Round.
    static float Round(float f) { return std::nearbyint(f); }
    /// Round, as an int.
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    /// Largest whole number <= f.
    static float Floor(float f) { return std::floor(f); }
    /// Smallest whole number >= f.
    static float Ceil(float f) { return std::ceil(f); }
    /// Floor, as an int.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    /// Ceil, as an int.
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

    /// Square root.
    static float Sqrt(float f) { return std::sqrt(f); }
    /// f raised to the power p.
    static float Pow(float f, float p) { return std::pow(f, p); }
    /// e raised to power.
    static float Exp(float power) { return std::exp(power); }
    /// Natural logarithm.
    static float Log(float f) { return std::log(f); }
    /// Logarithm of f in base p.
    static float Log(float f, float p) { return std::log(f) / std::log(p); }
    /// Base-10 logarithm.
    static float Log10(float f) { return std::log10(f); }
    /// Trigonometry in radians.
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    /// True for 1, 2, 4, 8, ... (false for zero and negatives).
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    /// Smallest power of two >= value (0 for values <= 0).
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        unsigned v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    /// Nearest power of two; a tie goes to the larger one (3 -> 4).
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 0) return 0;
        const int next = NextPowerOfTwo(value);
        const int prev = next >> 1;
        return (prev > 0 && value - prev < next - value) ? prev : next;
    }

    /// sRGB-encoded value to linear light (exact sRGB curve).
    static float GammaToLinearSpace(float value) {
        if (value <= 0.04045f) return value / 12.92f;
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    }
    /// Linear light to sRGB-encoded value (exact sRGB curve).
    static float LinearToGammaSpace(float value) {
        if (value <= 0.0031308f) return value * 12.92f;
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    }

private:
    template <typename T>
    static constexpr T MinOf(std::initializer_list<T> values) {
        if (values.size() == 0) return T(0);
        T best = *values.begin();
        for (T v : values)
            best = v < best ? v : best;
        return best;
    }
    template <typename T>
    static constexpr T MaxOf(std::initializer_list<T> values) {
        if (values.size() == 0) return T(0);
        T best = *values.begin();
        for (T v : values)
            best = v > best ? v : best;
        return best;
    }
};

inline float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the original target: stop on it and drop the velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

}  // namespace engine
