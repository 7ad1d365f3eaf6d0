/*
 * Checks how Matrix4x4 stores its elements, composes and inverts transforms, and builds camera
 * matrices. Quaternion and vector arithmetic serves as the independent reference for TRS, and the
 * inverse test reuses the same kPoses table. The camera tests then chain a view matrix with a
 * projection and compare known world points with their place in the clip cube.
 */
#include "tests/engine/math/MathTestUtil.h"

#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

// One object transform, applied to a point as scale, then rotation, then position.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Goes from no transform to uneven scales and an axis that is not unit length. The scales are
// positive and non-zero, which the inverse and the scale readback rely on.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::identity, {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {1, 1, 1}},
    {{-5, 0.5f, 8}, Quaternion::Euler(-80, 170, 10), {2, 0.5f, 3}},
    {{0, -3, 0}, Quaternion::AngleAxis(200, {1, -1, 2}), {0.1f, 4, 1}},
};

TEST(Matrix4x4, LayoutIsColumnMajorWithColumnVectors) {
    const Matrix4x4 t = Matrix4x4::Translate({4, 5, 6});
    EXPECT_EQ(t.m[12], 4.0f);
    EXPECT_EQ(t.m[13], 5.0f);
    EXPECT_EQ(t.m[14], 6.0f);
    // Element (row, column) lives at m[row + 4 * column], so (0, 3) is m[12].
    EXPECT_EQ(t(0, 3), 4.0f);
    EXPECT_TRUE(t.GetColumn(3) == (Vector4{4, 5, 6, 1}));
    EXPECT_TRUE(t.GetRow(0) == (Vector4{1, 0, 0, 4}));
    EXPECT_TRUE(Near(t.GetPosition(), Vector3{4, 5, 6}));
    EXPECT_TRUE(t.transpose().GetRow(3) == (Vector4{4, 5, 6, 1}));
    Matrix4x4 s = Matrix4x4::identity;
    // Column 1 and row 2 cross at (2, 1): the column write puts 9 there and the later row write
    // replaces it with 2.
    s.SetColumn(1, {7, 8, 9, 0});
    s.SetRow(2, {1, 2, 3, 4});
    EXPECT_EQ(s(0, 1), 7.0f);
    EXPECT_EQ(s(2, 1), 2.0f);  // the row write wins where they cross
    EXPECT_EQ(s(2, 3), 4.0f);
}

TEST(Matrix4x4, TRSMatchesQuaternionRotationAndScale) {
    const Vector3 p{0.3f, -1.7f, 2.2f};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(::testing::Message() << pose.position << " " << pose.rotation << " " << pose.scale);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // Both point transforms must agree here, because a TRS matrix has no perspective part.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        // Directions are scaled and rotated but not moved.
        EXPECT_TRUE(Near(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p)));
        EXPECT_TRUE(Near(Matrix4x4::Rotate(pose.rotation).MultiplyVector(p), pose.rotation * p));
        const Matrix4x4 composed = Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(pose.rotation) *
                                   Matrix4x4::Scale(pose.scale);
        EXPECT_TRUE(Near(composed.MultiplyPoint(p), expected));
        // The scale has to be divided out before the rotation can be read. A quaternion recovered
        // from a matrix may have either sign, hence SameRotation.
        EXPECT_TRUE(SameRotation(m.rotation(), pose.rotation));
        EXPECT_TRUE(Near(m.lossyScale(), pose.scale));
    }
}

TEST(Matrix4x4, InverseRoundTrips) {
    const Vector3 p{4, -2, 0.5f};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(::testing::Message() << pose.position << " " << pose.rotation << " " << pose.scale);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        const Matrix4x4 inv = m.inverse();
        // Looser than the default, because rounding from the transform, the inverse and the second
        // transform adds up.
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
        const Matrix4x4 product = m * inv;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-4f) << "element " << i;
        // Rotation contributes a factor of 1 and translation nothing, so the third pose gives 2 *
        // 0.5 * 3 = 3.
        EXPECT_NEAR(m.determinant(), pose.scale.x * pose.scale.y * pose.scale.z, 1e-4f);
    }
    // A general (projective) matrix inverts too.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.1f, 50);
    // The bottom row of a projection is not 0, 0, 0, 1, so an inverse that assumed an affine
    // matrix would fail here.
    EXPECT_TRUE((proj * proj.inverse()).isIdentity());
    // Singular: zero.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
}

TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one);
    const Matrix4x4 b = Matrix4x4::Translate({0, 0, 5});
    const Vector3 p{0, 1, 0};
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
    // b moves p to (0, 1, 5), the yaw turns that to (5, 1, 0), and a's offset gives (6, 1, 0). The
    // opposite order would give (1, 1, 5).
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), Vector3{6, 1, 0}));
}

// Camera 10 units behind the origin looking down +z, 60 degree vertical field of view.
TEST(Matrix4x4, WorldToCameraWithPerspectiveGivesOpenGLClipSpace) {
    const Matrix4x4 view = Matrix4x4::WorldToCamera({0, 0, -10}, Quaternion::identity);
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 2.0f, 1.0f, 100.0f);
    // The view acts first, bringing world points into camera space for the projection.
    const Matrix4x4 viewProj = proj * view;
    struct Case {
        Vector3 world;
        Vector3 ndc;
    };
    const float edge = std::tan(30.0f * engine::Mathf::Deg2Rad) * 10.0f;  // half height at distance 10
    // Depth is not linear: 10 units from the camera, z is 101/99 - 200/(99 * 10) = 0.818182,
    // although the far plane is at 100. With aspect 2, a sideways offset of one half height
    // reaches just half of the width.
    const Case cases[] = {
        {{0, 0, -9}, {0, 0, -1}},               // near plane
        {{0, 0, 90}, {0, 0, 1}},                // far plane
        {{0, edge, 0}, {0, 1, 0.818182f}},      // top edge
        {{2 * edge, 0, 0}, {1, 0, 0.818182f}},  // right edge (aspect 2)
        {{-edge, -edge, 0}, {-0.5f, -1, 0.818182f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world);
        // Includes the division by w, without which the edges would not land on 1.
        const Vector3 ndc = viewProj.MultiplyPoint(c.world);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        EXPECT_NEAR(ndc.z, c.ndc.z, 1e-2f);
    }
    // View space is right-handed: the camera looks down -z.
    EXPECT_TRUE(Near(view.MultiplyPoint({0, 0, 0}), Vector3{0, 0, -10}));
}

TEST(Matrix4x4, WorldToCameraFollowsTheCameraPose) {
    // Turned to look along +x: its right is world back (-z), its up stays up.
    const Vector3 eye{2, 1, 0};
    const Quaternion rot = Quaternion::Euler(0, 90, 0);
    const Matrix4x4 view = Matrix4x4::WorldToCamera(eye, rot);
    EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3::right * 5.0f), Vector3{0, 0, -5}));
    EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3::back), Vector3{1, 0, 0}));
    EXPECT_TRUE(Near(view.MultiplyPoint(eye + Vector3::up), Vector3{0, 1, 0}));
    // The same as inverting the camera's object-to-world matrix and flipping z.
    const Matrix4x4 flipped = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, rot, Vector3::one).inverse();
    // The z flip stands on the left so that it acts last, after the point is already in camera
    // space.
    EXPECT_TRUE(view == flipped);
    // LookAt builds the matching object-to-world pose.
    const Matrix4x4 look = Matrix4x4::LookAt(eye, eye + Vector3::right, Vector3::up);
    EXPECT_TRUE(SameRotation(look.rotation(), rot));
    EXPECT_TRUE(Near(look.GetPosition(), eye));
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    // Near and far are distances in front of the camera, so the planes sit at z = -0.5 and z =
    // -20. Depth is linear here: the midpoint, -10.25, maps to 0.
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 6, 0.5f, 20);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -2, -0.5f}), Vector3{-1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 6, -20}), Vector3{1, 1, 1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 2, -10.25f}), Vector3{0, 0, 0}));
}

}  // namespace
