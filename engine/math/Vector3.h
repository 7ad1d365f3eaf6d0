#pragma once

#include "engine/math/Mathf.h"

#include <cmath>
#include <iosfwd>

namespace engine {

/// A point or direction in 3D: left-handed, x right, y up, z forward.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 zero, one, up, down, left, right, forward, back;
    /// A vector shorter than this normalises to zero.
    static constexpr float kEpsilon = 1e-5f;

    /// Component by index (0 = x, 1 = y, 2 = z).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    /// Sets all three components.
    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length (cheaper, for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero when the length is below 1e-5.
    Vector3 normalized() const;
    /// Makes this vector unit length (or zero when shorter than 1e-5).
    void Normalize() { *this = normalized(); }

    /// Negation and in-place arithmetic, component by component.
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// Cross product; in these left-handed axes Cross(right, up) == forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    /// Length of v.
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    /// Squared length of v.
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    /// Unit vector of v, or zero when |v| < 1e-5.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Component-wise minimum.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    /// Linear interpolation with t clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Linear interpolation (and extrapolation) with t unclamped.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Spherical interpolation of direction with the length lerped, t clamped to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    /// Slerp with t unclamped.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle in degrees [0, 180]; 0 when the product of the lengths is below 1e-15.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees from `from` to `to`, signed as AngleAxis turns about `axis`: positive when
    /// the turn is clockwise seen from the tip of axis (SignedAngle(forward, right, up) == +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Projection of vector onto the line of onNormal (zero if onNormal is zero).
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    /// Vector minus its component along planeNormal.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    /// Mirrors inDirection off the plane with normal inNormal (unit).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    /// Shortens vector to at most maxLength.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    /// Critically damped spring toward target (see Mathf::SmoothDamp); the length
    /// of each change is limited to maxSpeed * smoothTime and the result never passes the target.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    /// SmoothDamp with no speed limit.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

/// Component-wise sum, difference, and scaling by a float (on either side).
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3 operator/(float d, const Vector3& a) {
    return {d / a.x, d / a.y, d / a.z};
}

/// Approximate equality: equal when the squared distance is below 1e-10
/// (so vectors within 1e-5 of each other compare equal). Not transitive.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
/// Negation of the approximate ==.
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

/// Writes "(x, y, z)" (for logs and test failures).
std::ostream& operator<<(std::ostream& out, const Vector3& v);

inline Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    if (mag > kEpsilon) return *this / mag;
    return zero;
}

constexpr Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection + (-2.0f * Dot(inNormal, inDirection)) * inNormal;
}

}  // namespace engine
