/*
 * Checks that a large point cloud is reduced to a bounded subset with the same bounding box, and
 * that a body with such a hull comes to rest correctly. The first test calls ReducePoints directly
 * with several limits. The second goes through the collider's points setter and then steps the
 * physics scene.
 */
#include "PhysicsTestSupport.h"
#include "support/VectorAsserts.h"

#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace physics_test {
namespace {

using engine::ConvexHullCollider;
using engine::Vector3;

/// Points on a sphere of radius 0.5 around `centre`, each repeated three times as a cut mesh
/// writes them (one vertex per triangle corner).
std::vector<Vector3> SphereCloud(const Vector3& centre, int rings, int segments) {
    std::vector<Vector3> out;
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // Both poles are included. At j = 0 the sine is zero, so all segments land on one
            // point and add more duplicates to the threefold ones.
            const float theta = 3.14159265f * static_cast<float>(j) / static_cast<float>(rings);
            const float phi = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            const Vector3 p = centre + Vector3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                               std::sin(theta) * std::sin(phi)) *
                                           0.5f;
            for (int k = 0; k < 3; ++k)
                out.push_back(p);
        }
    return out;
}

TEST(ConvexHullCollider, ABigCloudIsCutDownToBoundedPointsThatStillSpanIt) {
    const std::vector<Vector3> cloud = SphereCloud({1, 2, 3}, 20, 30);
    // The bounds start from a real point, not from zero: the cloud spans about 0.5 to 1.5 in x, so
    // a zero start would give a false minimum.
    Vector3 cloudLo = cloud.front(), cloudHi = cloud.front();
    for (const Vector3& p : cloud) {
        cloudLo = Vector3::Min(cloudLo, p);
        cloudHi = Vector3::Max(cloudHi, p);
    }
    for (int maxPoints : {8, 16, 32, 64}) {
        SCOPED_TRACE(maxPoints);
        const std::vector<Vector3> hull = ConvexHullCollider::ReducePoints(cloud, maxPoints);
        EXPECT_LE(static_cast<int>(hull.size()), maxPoints);
        // A sphere touches the six faces of its bounding box at different points, so fewer than
        // six could not span it.
        EXPECT_GE(hull.size(), 6u);
        Vector3 lo = hull.front(), hi = hull.front();
        for (const Vector3& p : hull) {
            EXPECT_TRUE(std::find(cloud.begin(), cloud.end(), p) != cloud.end())
                << "points come from the cloud";
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        // The hull keeps the cloud's bounding box.
        EXPECT_VEC_NEAR(lo, cloudLo, 1e-6f);
        EXPECT_VEC_NEAR(hi, cloudHi, 1e-6f);
    }
    // Four points are under the limit of 32 and come back unchanged, in the same order.
    const std::vector<Vector3> small = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(ConvexHullCollider::ReducePoints(small, 32), small);
}

TEST(ConvexHullCollider, ABodyOfAHullRestsOnTheFloorWithItsCentreOfMassOnThePoints) {
    Scene scene;
    MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* go = MakeObject("Block", {0, 2, 0});
    auto* hull = go->AddComponent<ConvexHullCollider>();
    // A unit cube 1 unit off the object's origin, sampled on a grid over its surface.
    std::vector<Vector3> cloud;
    // Keeps only grid points on a face: 343 in the grid less 125 inside leaves 218.
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j)
            for (int k = 0; k <= 6; ++k)
                if (i == 0 || i == 6 || j == 0 || j == 6 || k == 0 || k == 6)
                    cloud.push_back(
                        Vector3(1, 0, 0) +
                        Vector3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)) / 6.0f -
                        Vector3::one * 0.5f);
    hull->points(cloud);
    EXPECT_LE(static_cast<int>(hull->points().size()), ConvexHullCollider::kDefaultMaxPoints);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Gives the block time to fall the 1.5 units from its underside to the floor, whose top is at
    // y = 0, and to settle.
    scene.Step(150);
    // The cube's centre is at x = 1 while the object's origin is at x = 0, so this tells the
    // centre of the points from the origin. Resting on y = 0 puts the centre of a unit cube at
    // 0.5.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 0.1f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.5f, 0.05f) << "resting on its hull";
    // A low speed shows the block has settled and is not just passing that height.
    EXPECT_LT(rb->velocity().magnitude(), 0.1f);
}

}  // namespace
}  // namespace physics_test
