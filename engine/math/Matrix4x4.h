#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

/// A 4x4 transform acting on column vectors (v' = M * v), stored column-major so `m` can be
/// handed to OpenGL as is. Element (row, col) is m[col * 4 + row].
///
/// Spaces: world and object space are left-handed (+z forward). The projections below produce
/// OpenGL clip space (depth -1 at near, +1 at far) from a right-handed view space looking down
/// -z, as the usual OpenGL camera does; WorldToCamera builds that view matrix (it flips z).
struct Matrix4x4 {
    float m[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    static const Matrix4x4 zero, identity;

    /// Element at row, column.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    /// Raw column-major data (16 floats).
    constexpr const float* data() const { return m; }

    /// Column i (3 holds the translation).
    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    /// Row i.
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    /// Replaces column i.
    constexpr void SetColumn(int i, const Vector4& v) {
        m[i * 4] = v.x;
        m[i * 4 + 1] = v.y;
        m[i * 4 + 2] = v.z;
        m[i * 4 + 3] = v.w;
    }
    /// Replaces row i.
    constexpr void SetRow(int i, const Vector4& v) {
        m[i] = v.x;
        m[4 + i] = v.y;
        m[8 + i] = v.z;
        m[12 + i] = v.w;
    }
    /// The translation column.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    /// Full inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    /// Rows and columns swapped.
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r(col, row) = (*this)(row, col);
        return r;
    }
    /// Determinant of the full 4x4 matrix.
    float determinant() const;
    /// True when this equals the identity (by the approximate ==).
    bool isIdentity() const;
    /// Rotation of the upper 3x3 once the scale is divided out (valid for TRS matrices).
    Quaternion rotation() const;
    /// Scale of a TRS matrix: the lengths of the first three columns (x negated when the matrix
    /// mirrors).
    Vector3 lossyScale() const;

    /// Transforms a point with the perspective divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Transforms a point by an affine matrix (bottom row ignored, faster).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Transforms a direction (no translation).
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    /// Translation, then rotation, then scale applied to a point in that order reversed:
    /// TRS(p, r, s) * v == p + r * Scale(s, v).
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    /// Pure translation.
    static Matrix4x4 Translate(const Vector3& v);
    /// Pure rotation.
    static Matrix4x4 Rotate(const Quaternion& q);
    /// Pure scale along the axes.
    static Matrix4x4 Scale(const Vector3& v);
    /// Object-to-world matrix at from, looking at to (forward = to - from) with the given up.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    /// View matrix of a camera at position with the given rotation (looking along rotation *
    /// forward): the inverse of its pose followed by a z flip into the right-handed view space
    /// that Perspective and Ortho expect. Camera right maps to +x, up to +y, forward to -z.
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
    /// OpenGL perspective projection: vertical field of view in degrees, aspect = width/height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    /// OpenGL orthographic projection of the view-space box (zNear, zFar are distances ahead).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

/// Matrix product: (a * b) * v == a * (b * v).
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r.m[col * 4 + row] = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] +
                                 a.m[8 + row] * b.m[col * 4 + 2] + a.m[12 + row] * b.m[col * 4 + 3];
        }
    }
    return r;
}

/// Transforms a 4D column vector.
constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

/// Column by column with Vector4's approximate rule (squared distance below 1e-10).
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
/// Negation of ==.
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

/// Writes the four rows, one per line.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

}  // namespace engine
