/*
 * Reduces a point cloud to its extreme points and builds a convex hull from them. New or visited
 * points pass through ReducePoints when there are too many, then Refresh derives the centre and
 * extents and marks the shape dirty. CreateShape and Volume read those derived values, so any
 * change to the points has to be followed by Refresh.
 */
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

/// `count` unit directions spread evenly over the upper half sphere (a Fibonacci lattice), the
/// same for the same count, so a reduction is reproducible.
const std::vector<Vector3>& HalfSphereDirections(int count) {
    // The mutex covers both lookup and filling. The returned reference stays usable after the lock
    // is released, because map nodes do not move on later insertions and a filled entry is not
    // changed again.
    static std::mutex mutex;
    static std::map<int, std::vector<Vector3>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Vector3>& dirs = cache[count];
    if (dirs.empty() && count > 0) {
        const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
        for (int i = 0; i < count; ++i) {
            // Half-step offsets keep y off both the pole and the equator: for count 13 it runs
            // from about 0.96 down to 0.04.
            const float y = 1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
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
    // Each direction of a half sphere gives two points, the farthest along it and against it.
    // The three axes come first, so the hull keeps the cloud's bounding box.
    std::vector<Vector3> dirs = {Vector3::right, Vector3::up, Vector3::forward};
    // Three directions are already taken by the axes. For maxPoints 32 this asks for 16 - 3 = 13
    // more, so 16 directions yield up to 32 points.
    const std::vector<Vector3>& spread = HalfSphereDirections(std::max(maxPoints / 2 - 3, 0));
    dirs.insert(dirs.end(), spread.begin(), spread.end());
    // Coordinates in separate arrays; one pass per direction keeps four running extremes (no
    // dependency chain), a second finds the first points that reach them.
    const size_t count = cloud.size();
    std::vector<float> xs(count), ys(count), zs(count), dots(count);
    for (size_t i = 0; i < count; ++i) {
        xs[i] = cloud[i].x;
        ys[i] = cloud[i].y;
        zs[i] = cloud[i].z;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<int> best;
    best.reserve(dirs.size() * 2);
    for (const Vector3& dir : dirs) {
        const float dx = dir.x, dy = dir.y, dz = dir.z;
        float hi[4] = {-inf, -inf, -inf, -inf}, lo[4] = {inf, inf, inf, inf};
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
            for (size_t k = 0; k < 4; ++k) {
                const float dot = xs[i + k] * dx + ys[i + k] * dy + zs[i + k] * dz;
                dots[i + k] = dot;
                hi[k] = std::max(hi[k], dot);
                lo[k] = std::min(lo[k], dot);
            }
        // The remaining points, up to three, are folded into the first lane, so the merge below
        // needs no special case.
        for (; i < count; ++i) {
            const float dot = xs[i] * dx + ys[i] * dy + zs[i] * dz;
            dots[i] = dot;
            hi[0] = std::max(hi[0], dot);
            lo[0] = std::min(lo[0], dot);
        }
        const float top = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
        const float bottom = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
        size_t a = 0, b = 0;
        // Exact float comparison works here because top is itself one of the stored dots. Stopping
        // at the last index keeps a valid even if nothing matches.
        while (a + 1 < count && dots[a] < top)
            ++a;
        while (b + 1 < count && dots[b] > bottom)
            ++b;
        best.push_back(static_cast<int>(a));
        best.push_back(static_cast<int>(b));
    }
    // One point is often extreme in several directions. Sorting makes the repeats adjacent for
    // unique and also leaves the kept points in cloud order.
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

// The centre is the mean of the kept points, not the middle of their box, so densely sampled
// regions pull it towards them. With no points, both derived values stay zero and the division is
// avoided.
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
    // The reduction runs before Refresh so that the centre and extents, which are not serialised,
    // describe the points actually kept.
    if (static_cast<int>(points_.size()) > maxPoints_) points_ = ReducePoints(points_, maxPoints_);
    Refresh();
}

btCollisionShape* ConvexHullCollider::CreateShape(const Vector3& s) const {
    // Fewer than four points cannot enclose a volume, so no shape is made.
    if (points_.size() < 4) return nullptr;
    auto* hull = new btConvexHullShape();
    for (const Vector3& p : points_) {
        // Points are stored relative to center_, which shapeCenter() reports separately; leaving
        // the subtraction out would apply the offset twice.
        const Vector3 q = p - center_;
        // Passing false skips the bounding box update for each point; the single recalcLocalAabb
        // after the loop does it once.
        hull->addPoint(btVector3(q.x * s.x, q.y * s.y, q.z * s.z), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.002f);
    return hull;
}

// This is the volume of the scaled bounding box, an upper estimate of the hull's. Extents (1, 2,
// 3) at scale 2 give 2 * 4 * 6 = 48; fabs covers mirrored scales.
float ConvexHullCollider::Volume(const Vector3& s) const {
    return std::fabs(extents_.x * s.x * extents_.y * s.y * extents_.z * s.z);
}

}  // namespace engine
