/*
 * Builds 4x4 transforms from poses, cameras and projections, and takes them apart again into
 * inverse, rotation and scale. Rotate supplies the 3x3 part for both TRS and WorldToCamera, while
 * LookAt goes through TRS with unit scale. The projections count on the z flip that WorldToCamera
 * applies last. inverse and determinant share one helper, so both work from the same determinant
 * value.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

namespace engine {

namespace {

// The 2x2 sub-determinants of the top two rows (s) and bottom two rows (c); the inverse
// and the determinant are both built from them (Laplace expansion by complementary minors).
struct Minors {
    // In both arrays the index stands for column pairs 01, 02, 03, 12, 13, 23, so s[i] and c[5 -
    // i] cover complementary columns.
    float s[6];
    float c[6];
    float det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors r{};
    r.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    r.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    r.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    r.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    r.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    r.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    r.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    r.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    r.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    r.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    r.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    r.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    r.det = r.s[0] * r.c[5] - r.s[1] * r.c[4] + r.s[2] * r.c[3] + r.s[3] * r.c[2] - r.s[4] * r.c[1] +
            r.s[5] * r.c[0];
    return r;
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    const Minors mi = ComputeMinors(a);
    // The zero test is exact, not a tolerance, so small but valid matrices still invert: a uniform
    // scale of 0.001 has a determinant near 1e-9. An overflowed or NaN determinant also yields the
    // zero matrix.
    if (mi.det == 0.0f || !std::isfinite(mi.det)) return zero;
    const float* s = mi.s;
    const float* c = mi.c;
    const float k = 1.0f / mi.det;
    Matrix4x4 b;
    // Each element is a signed cofactor, already transposed, over the determinant. Columns 0 and 1
    // of b combine the top rows of a with c; columns 2 and 3 combine the bottom rows with s.
    b(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * k;
    b(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * k;
    b(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * k;
    b(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * k;
    b(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * k;
    b(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * k;
    b(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * k;
    b(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * k;
    b(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * k;
    b(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * k;
    b(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * k;
    b(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * k;
    b(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * k;
    b(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * k;
    b(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * k;
    b(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * k;
    return b;
}

float Matrix4x4::determinant() const {
    return ComputeMinors(*this).det;
}

bool Matrix4x4::isIdentity() const {
    return *this == identity;
}

Quaternion Matrix4x4::rotation() const {
    // Columns 2 and 1 are the images of forward and up. Column 0 is not read, so a mirrored matrix
    // still gives a proper rotation.
    return Quaternion::LookRotation(GetColumn(2).ToVector3(), GetColumn(1).ToVector3());
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 cx = GetColumn(0).ToVector3();
    const Vector3 cy = GetColumn(1).ToVector3();
    const Vector3 cz = GetColumn(2).ToVector3();
    // A negative triple product means the axes are mirrored, but not which one was negated.
    // Putting the sign on x matches rotation(), which rebuilds right from the other two columns: a
    // scale of (1, -2, 3) reads back as (-1, 2, 3).
    const float mirror = Vector3::Dot(Vector3::Cross(cx, cy), cz) < 0.0f ? -1.0f : 1.0f;
    return {cx.magnitude() * mirror, cy.magnitude(), cz.magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector4 r = *this * Vector4{point.x, point.y, point.z, 1.0f};
    const float k = 1.0f / r.w;
    return {r.x * k, r.y * k, r.z * k};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling the columns equals Rotate(rot) * Scale(scale) without a full product. Column 3 stays
    // out of the loop so the position is not scaled.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r = identity;
    // These terms assume a unit quaternion. For 90 degrees about y, y = w = 0.7071, so yy = wy = 1
    // and forward maps to +x.
    r(0, 0) = 1.0f - (yy + zz);
    r(0, 1) = xy - wz;
    r(0, 2) = xz + wy;
    r(1, 0) = xy + wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(1, 2) = yz - wx;
    r(2, 0) = xz - wy;
    r(2, 1) = yz + wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // Inverse pose: transpose of the rotation, then the rotated negative position.
    Matrix4x4 view = Rotate(Quaternion::Inverse(rotation.normalized()));
    // Must come before the z flip, which then negates t.z too. An unrotated camera at z = -10 gets
    // t.z = 10, flipped to -10, so the world origin lies 10 ahead.
    const Vector3 t = view.MultiplyVector(-position);
    view(0, 3) = t.x;
    view(1, 3) = t.y;
    view(2, 3) = t.z;
    // Left-handed camera space (+z ahead) to right-handed view space (-z ahead).
    for (int col = 0; col < 4; ++col)
        view(2, col) = -view(2, col);
    return view;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cot = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    // With w = -z from the last row, near 1 and far 3 give -2 and -3 here: z = -1 maps to -1 / 1 =
    // -1, and z = -3 to 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity;
    // Scale and offset map each range to [-1, 1]: left 0 and right 800 give 1/400 and -1. The
    // identity's last row keeps w at 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        out << (row == 0 ? "" : "\n") << matrix.GetRow(row);
    }
    return out;
}

}  // namespace engine
