#pragma once

#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

/// A rotation (unit quaternion) in the engine's conventions: left-handed axes, angles in degrees,
/// Euler angles applied Z first, then X, then Y (Euler(x, y, z) == Ry * Rx * Rz).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion identity;
    /// Threshold for ==: rotations are equal when Dot(a, b) > 1 - kEpsilon.
    static constexpr float kEpsilon = 1e-6f;

    /// Component by index (0 = x ... 3 = w).
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    /// Sets the four components as given (no normalisation).
    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    /// Euler angles in degrees, each in [0, 360). At x = ±90 (gimbal lock) z reads back as 0
    /// and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const;
    /// Sets this rotation from Euler angles in degrees (same as Euler(angles)).
    void eulerAngles(const Vector3& angles);
    /// This rotation scaled to unit length (identity if it is all zero).
    Quaternion normalized() const;
    /// Scales this rotation to unit length.
    void Normalize() { *this = normalized(); }
    /// The angle (degrees, [0, 360]) and unit axis of this rotation; axis is right for identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Makes this the rotation that looks along view with the given up (see LookRotation).
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up);
    /// Makes this the rotation from fromDirection to toDirection (see FromToRotation).
    void SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection);

    /// Rotation by x degrees about right, y about up and z about forward, applied z, x, y.
    static Quaternion Euler(float x, float y, float z);
    /// Euler with the angles in a vector (x, y, z).
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation of angle degrees about axis (need not be unit): positive turns are clockwise seen
    /// from the tip of axis (left-hand rule), so AngleAxis(90, up) * forward == right. Identity
    /// when axis is zero.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// Rotation whose forward (+z) points along forward and whose up is as close to upwards as
    /// possible. Identity when forward is zero; when forward is parallel to upwards the result is
    /// the shortest turn from +z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    /// The shortest rotation that turns fromDirection onto toDirection; for opposite directions a
    /// half turn about some axis perpendicular to fromDirection (about up when from is horizontal).
    static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
    /// Inverse rotation (the conjugate for unit quaternions).
    static Quaternion Inverse(const Quaternion& rotation);
    /// 4D dot product; |Dot| is the cosine of half the angle between unit rotations.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees [0, 180] between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Normalised linear interpolation along the shorter way, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Lerp with t unclamped.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation along the shorter way, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Slerp with t unclamped (extrapolates past the ends).
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegreesDelta (a negative delta turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// q scaled to unit length (identity if zero).
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

/// Composition: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates a vector.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

/// Equal when Dot(a, b) > 1 - 1e-6 (q and -q, the same rotation, compare unequal;
/// use Quaternion::Angle(a, b) == 0 for "same orientation").
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
/// Negation of ==.
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
