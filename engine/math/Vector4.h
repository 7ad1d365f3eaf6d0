#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// Four floats: homogeneous points (w = 1), directions (w = 0), matrix rows and columns.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vector4 zero, one;
    static constexpr float kEpsilon = 1e-5f;

    /// Component by index (0 = x ... 3 = w).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector4 normalized() const;
    /// Makes this vector unit length (or zero when shorter than 1e-5).
    void Normalize() { *this = normalized(); }

    /// x, y, z (w dropped).
    constexpr Vector3 ToVector3() const { return {x, y, z}; }
    /// Extends a Vector3 with the given w (0 for a direction, 1 for a point).
    static constexpr Vector4 FromVector3(const Vector3& v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }

    /// Negation and in-place arithmetic, component by component.
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    constexpr Vector4& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }

    /// Dot product of all four components.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Distance between two 4D points.
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.magnitude();
    }
    /// Component-wise product.
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Linear interpolation with t clamped to [0, 1].
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Linear interpolation (and extrapolation) with t unclamped.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

/// Component-wise sum, difference, and scaling by a float.
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}

/// Approximate equality: equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
/// Negation of the approximate ==.
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, const Vector4& v);

inline Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero;
}

}  // namespace engine
