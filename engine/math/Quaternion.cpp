// Rotations in the engine's conventions. Euler angles are applied Z, then X, then Y, so
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
//
// Reading the angles back works on half angles. With S = (y + z) / 2 and D = (y - z) / 2,
// and cx, sx the cosine and sine of x / 2, multiplying out the three factors gives
//   w + qx = cos D (cx + sx)    qy - qz = sin D (cx + sx)
//   w - qx = cos S (cx - sx)    qy + qz = sin S (cx - sx)
// so D, S and x each come from a well-scaled atan2. At x = +90 (cx == sx) only D is defined,
// at x = -90 only S: this is gimbal lock, and there z reads back as 0 with y carrying the
// turn. Close to it the badly defined half moves y and z together, which changes the
// rotation by almost nothing, so the readback always names the rotation it came from.
#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

// Rotation from the columns of an orthonormal basis (right, up, forward).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// An angle in degrees wrapped into [0, 360) as a float (no -0, no 360 from rounding).
float Wrap360(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    if (result >= 360.0f) result -= 360.0f;
    return result == 0.0f ? 0.0f : result;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-30) return Vector3::zero;
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    // |cx + sx| and |cx - sx|; their signs cancel out of the angles below.
    const double plus = std::hypot(qw + qx, qy - qz);
    const double minus = std::hypot(qw - qx, qy + qz);
    const double pitch = 2.0 * std::atan2(plus - minus, plus + minus);
    constexpr double kGimbal = 1e-6;
    double yaw, roll;
    if (minus < kGimbal) {
        yaw = 2.0 * std::atan2(qy - qz, qw + qx);
        roll = 0.0;
    } else if (plus < kGimbal) {
        yaw = 2.0 * std::atan2(qy + qz, qw - qx);
        roll = 0.0;
    } else {
        const double s = std::atan2(qy + qz, qw - qx);
        const double d = std::atan2(qy - qz, qw + qx);
        yaw = s + d;
        roll = s - d;
    }
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

void Quaternion::eulerAngles(const Vector3& angles) {
    *this = Euler(angles);
}

Quaternion Quaternion::normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    if (mag < Mathf::Epsilon) return identity;
    return {x / mag, y / mag, z / mag, w / mag};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - cw * cw);
    if (s < 1e-6f) {
        axis = Vector3::right;
    } else {
        axis = Vector3{q.x / s, q.y / s, q.z / s}.normalized();
    }
}

void Quaternion::SetLookRotation(const Vector3& view, const Vector3& up) {
    *this = LookRotation(view, up);
}

void Quaternion::SetFromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    *this = FromToRotation(fromDirection, toDirection);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const float hx = ex * Mathf::Deg2Rad * 0.5f;
    const float hy = ey * Mathf::Deg2Rad * 0.5f;
    const float hz = ez * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float mag = axis.magnitude();
    if (mag < Vector3::kEpsilon) return identity;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.magnitude() < Vector3::kEpsilon) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    const Vector3 a = fromDirection.normalized();
    const Vector3 b = toDirection.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite: half turn about the part of up (or right) perpendicular to a.
        Vector3 axis = Vector3::up - a * Vector3::Dot(Vector3::up, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right - a * Vector3::Dot(Vector3::right, a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float normSq = Dot(q, q);
    if (normSq <= 0.0f) return identity;
    return {-q.x / normSq, -q.y / normSq, -q.z / normSq, q.w / normSq};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (d > 1.0f - kEpsilon) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                       a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
    return r.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosTheta = Dot(a, b);
    Quaternion end = b;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    if (cosTheta > 0.9995f) return LerpUnclamped(a, end, t);
    const float theta = std::acos(Mathf::Min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    const Quaternion r{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                       a.w * wa + end.w * wb};
    return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
