#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

/// A convex collider from a cloud of points, kept to a bounded number of points so that a shape
/// made at run time (a piece cut off a mesh) stays cheap to build and to collide. The points are
/// the extreme points of the cloud along the axes and a fixed set of directions spread over the
/// sphere, so the hull keeps the outline and the bounding box of the cloud; a cloud with no more points than
/// the bound is kept whole. The shape sits on the centroid of its points, so a body made of it has its centre
/// of mass there.
class ConvexHullCollider : public Collider {
    PC_COMPONENT(ConvexHullCollider)
public:
    /// Default bound on the point count of a hull.
    static constexpr int kDefaultMaxPoints = 32;

    /// The hull's points, object space (at most maxPoints() of them).
    const std::vector<Vector3>& points() const { return points_; }
    /// Replaces the points by those of `cloud` that span it, at most maxPoints() of them.
    void points(const std::vector<Vector3>& cloud);
    /// Bound on the point count (at least 4); applies to the next points() call.
    int maxPoints() const { return maxPoints_; }
    void maxPoints(int value) { maxPoints_ = value < 4 ? 4 : value; }

    /// At most `maxPoints` points of `cloud` whose hull spans it: the farthest point along each of
    /// `maxPoints` / 2 fixed directions and against it (duplicates dropped). A cloud of `maxPoints` points or
    /// fewer is returned as it is.
    static std::vector<Vector3> ReducePoints(const std::vector<Vector3>& cloud, int maxPoints);

    /// Serialised fields: isTrigger, maxPoints, points.
    void Reflect(Visitor& v);
    btCollisionShape* CreateShape(const Vector3& lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }
    float Volume(const Vector3& lossyScale) const override;

private:
    void Refresh();

    std::vector<Vector3> points_;
    int maxPoints_ = kDefaultMaxPoints;
    Vector3 center_;
    Vector3 extents_;
};

}  // namespace engine
