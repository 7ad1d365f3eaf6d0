#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// A point or direction in 2D (screen and UI space: x right, y up).
struct Vector2 {
    float x = 0;
    float y = 0;

    static const Vector2 zero, one, up, down, left, right;
    /// A vector shorter than this normalises to zero.
    static constexpr float kEpsilon = 1e-5f;

    /// Component by index (0 = x, 1 = y).
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    /// Sets both components.
    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    /// Squared length (cheaper, for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector2 normalized() const;
    /// Makes this vector unit length (or zero when shorter than 1e-5).
    void Normalize() { *this = normalized(); }

    /// The vector with z = 0 (or the z given).
    constexpr Vector3 ToVector3(float z = 0.0f) const { return {x, y, z}; }
    /// Drops z.
    static constexpr Vector2 FromVector3(const Vector3& v) { return {v.x, v.y}; }

    /// Negation and in-place arithmetic, component by component.
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    constexpr Vector2& operator/=(float d) {
        x /= d;
        y /= d;
        return *this;
    }

    /// Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    /// Component-wise maximum.
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    /// Linear interpolation with t clamped to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Linear interpolation (and extrapolation) with t unclamped.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Unsigned angle in degrees [0, 180]; 0 when the product of the lengths is below 1e-15.
    static float Angle(const Vector2& from, const Vector2& to);
    /// Angle in degrees from `from` to `to`, positive counter-clockwise (right toward up).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    /// The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    /// Mirrors inDirection off the line with normal inNormal (unit).
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        const float f = -2.0f * Dot(inNormal, inDirection);
        return {f * inNormal.x + inDirection.x, f * inNormal.y + inDirection.y};
    }
    /// Shortens vector to at most maxLength.
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    /// Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

/// Component-wise sum and difference.
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
/// Component-wise product and quotient.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
/// Scaling by a float (on either side).
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
constexpr Vector2 operator/(float d, const Vector2& a) {
    return {d / a.x, d / a.y};
}

/// Approximate equality: equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
/// Negation of the approximate ==.
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

/// Writes "(x, y)".
std::ostream& operator<<(std::ostream& out, const Vector2& v);

inline Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero;
}

}  // namespace engine
