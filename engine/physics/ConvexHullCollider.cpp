#include "engine/physics/ConvexHullCollider.h"

#include "engine/assets/Visitor.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace engine {

PC_REGISTER_COMPONENT(ConvexHullCollider)

namespace {

/// `count` unit directions spread evenly over the sphere (a Fibonacci lattice), the same for the
/// same count, so a reduction is reproducible.
const std::vector<Vector3>& SphereDirections(int count) {
    static std::mutex mutex;
    static std::map<int, std::vector<Vector3>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Vector3>& dirs = cache[count];
    if (dirs.empty()) {
        const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < count; ++i) {
            const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const float a = golden * static_cast<float>(i);
            dirs.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
        }
    }
    return dirs;
}

}  // namespace

std::vector<Vector3> ConvexHullCollider::ReducePoints(const std::vector<Vector3>& cloud, int maxPoints) {
    maxPoints = std::max(maxPoints, 4);
    if (static_cast<int>(cloud.size()) <= maxPoints) return cloud;
    const std::vector<Vector3>& dirs = SphereDirections(maxPoints);
    std::vector<int> best(dirs.size(), 0);
    std::vector<float> bestDot(dirs.size(), -std::numeric_limits<float>::infinity());
    for (size_t i = 0; i < cloud.size(); ++i) {
        const Vector3& p = cloud[i];
        for (size_t d = 0; d < dirs.size(); ++d) {
            const float dot = p.x * dirs[d].x + p.y * dirs[d].y + p.z * dirs[d].z;
            if (dot > bestDot[d]) {
                bestDot[d] = dot;
                best[d] = static_cast<int>(i);
            }
        }
    }
    std::sort(best.begin(), best.end());
    best.erase(std::unique(best.begin(), best.end()), best.end());
    std::vector<Vector3> out;
    out.reserve(best.size());
    for (int i : best)
        out.push_back(cloud[static_cast<size_t>(i)]);
    return out;
}

void ConvexHullCollider::points(const std::vector<Vector3>& cloud) {
    points_ = ReducePoints(cloud, maxPoints_);
    Refresh();
}

void ConvexHullCollider::Refresh() {
    center_ = Vector3::zero;
    extents_ = Vector3::zero;
    if (points_.empty()) {
        MarkShapeDirty();
        return;
    }
    Vector3 lo = points_.front(), hi = points_.front();
    Vector3 sum = Vector3::zero;
    for (const Vector3& p : points_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        sum += p;
    }
    center_ = sum / static_cast<float>(points_.size());
    extents_ = hi - lo;
    MarkShapeDirty();
}

void ConvexHullCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("maxPoints", maxPoints_);
    v.Field("points", points_);
    if (static_cast<int>(points_.size()) > maxPoints_) points_ = ReducePoints(points_, maxPoints_);
    Refresh();
}

btCollisionShape* ConvexHullCollider::CreateShape(const Vector3& s) const {
    if (points_.size() < 4) return nullptr;
    auto* hull = new btConvexHullShape();
    for (const Vector3& p : points_) {
        const Vector3 q = p - center_;
        hull->addPoint(btVector3(q.x * s.x, q.y * s.y, q.z * s.z), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.002f);
    return hull;
}

float ConvexHullCollider::Volume(const Vector3& s) const {
    return std::fabs(extents_.x * s.x * extents_.y * s.y * extents_.z * s.z);
}

}  // namespace engine
