// Linking cut edges into rings.
//
// Connect follows a fixed order (the other segment's A end while it is free, then its B end) and
// only ever overwrites the new segment's own slots, so the links depend on the order in which
// segments are tried. AddSegmentToRings therefore tries the earlier segments in the order they
// were added; the endpoint grid only skips the ones that share no endpoint with the new segment,
// for which Connect would do nothing. Grid cells are twice the equality distance wide, so every
// point within that distance of p lies in one of the (at most eight) cells that the box p ± d
// touches.
#include "game/slicing/SliceRings.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

constexpr float kSamePointSqr = 1e-10f;
// Equality distance (sqrt of 1e-10) with a margin for rounding.
constexpr double kNear = 1.5e-5;
constexpr double kCell = 2.0 * kNear;
// Cell coordinates are clamped so that huge positions cannot overflow the conversion.
constexpr double kMaxCell = 1e15;

int64_t CellOf(double v) {
    double c = std::floor(v / kCell);
    // Written so that a NaN lands on the lowest cell too.
    if (!(c > -kMaxCell)) c = -kMaxCell;
    if (!(c < kMaxCell)) c = kMaxCell;
    return static_cast<int64_t>(c);
}

uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

SliceRings::Segment::Segment(const Vector3& from, const Vector3& to, const Vector3& normal,
                             const Vector3& planeNormal)
    : A(from), B(to) {
    const Vector3 M = (from + to) * 0.5f + Vector3::Cross(normal, planeNormal);
    dir = (A - M).magnitude() <= (B - M).magnitude() ? Dir::A : Dir::B;
}

const Vector3& SliceRings::Segment::GetConnectedSegment(int& connection) const {
    if (dir == Dir::A) {
        connection = segmentA;
        return A;
    }
    connection = segmentB;
    return B;
}

bool SliceRings::SamePoint(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < kSamePointSqr;
}

void SliceRings::Clear() {
    segments_.clear();
    grid_.clear();
}

void SliceRings::Connect(int self, int other) {
    Segment& s = segments_[static_cast<size_t>(self)];
    Segment& o = segments_[static_cast<size_t>(other)];
    if (o.segmentA < 0) {
        if (SamePoint(o.A, s.A)) {
            s.segmentA = other;
            o.segmentA = self;
            return;
        }
        if (SamePoint(o.A, s.B)) {
            s.segmentB = other;
            o.segmentA = self;
            return;
        }
    }
    if (o.segmentB >= 0) return;
    if (SamePoint(o.B, s.B)) {
        s.segmentB = other;
        o.segmentB = self;
    } else if (SamePoint(o.B, s.A)) {
        s.segmentA = other;
        o.segmentB = self;
    }
}

void SliceRings::CollectNear(const Vector3& p, std::vector<int>& out) const {
    const int64_t x0 = CellOf(p.x - kNear), x1 = CellOf(p.x + kNear);
    const int64_t y0 = CellOf(p.y - kNear), y1 = CellOf(p.y + kNear);
    const int64_t z0 = CellOf(p.z - kNear), z1 = CellOf(p.z + kNear);
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t z = z0; z <= z1; ++z) {
                auto it = grid_.find(CellKey(x, y, z));
                if (it != grid_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
            }
}

void SliceRings::Insert(const Vector3& p, int segment) {
    std::vector<int>& cell = grid_[CellKey(CellOf(p.x), CellOf(p.y), CellOf(p.z))];
    if (cell.empty() || cell.back() != segment) cell.push_back(segment);
}

void SliceRings::AddSegmentToRings(const Segment& newSegment) {
    if ((newSegment.A - newSegment.B).sqrMagnitude() < kSamePointSqr) return;

    const int self = static_cast<int>(segments_.size());
    segments_.push_back(newSegment);
    Segment& s = segments_.back();
    s.segmentA = s.segmentB = -1;
    s.used = false;
    s.removed = false;

    candidates_.clear();
    CollectNear(s.A, candidates_);
    CollectNear(s.B, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    for (int other : candidates_) {
        const Segment& current = segments_[static_cast<size_t>(self)];
        if (current.segmentA >= 0 && current.segmentB >= 0) break;
        Connect(self, other);
    }

    Insert(segments_[static_cast<size_t>(self)].A, self);
    Insert(segments_[static_cast<size_t>(self)].B, self);
}

bool SliceRings::GetRings(std::vector<std::vector<Vector3>>& rings) {
    rings.clear();
    int remaining = 0;
    for (size_t i = segments_.size(); i-- > 0;) {
        Segment& s = segments_[i];
        const int neighbours = (s.segmentA >= 0 ? 1 : 0) + (s.segmentB >= 0 ? 1 : 0);
        if (neighbours == 0) {
            s.removed = true;
        } else if (neighbours == 1) {
            return false;
        } else {
            ++remaining;
        }
    }

    for (size_t i = 0; i < segments_.size(); ++i) {
        Segment& start = segments_[i];
        if (start.removed || start.used) continue;
        std::vector<Vector3> ring;
        int next = -1;
        ring.push_back(start.GetConnectedSegment(next));
        if (next < 0) continue;
        segments_[static_cast<size_t>(next)].used = true;
        for (int step = 0; step < remaining; ++step) {
            if (next == static_cast<int>(i)) break;
            const Segment& current = segments_[static_cast<size_t>(next)];
            ring.push_back(current.GetConnectedSegment(next));
            if (next < 0) break;
            segments_[static_cast<size_t>(next)].used = true;
        }
        rings.push_back(std::move(ring));
    }
    return true;
}
