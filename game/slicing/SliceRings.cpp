// Linking cut edges into rings.
//
// Connect follows a fixed order (the other segment's A end while it is free, then its B end) and
// only ever overwrites the new segment's own slots, so the links depend on the order in which
// segments are tried. AddSegmentToRings therefore tries the earlier segments in the order they
// were added; the endpoint hash only skips those that share no endpoint with the new segment, for
// which Connect would do nothing.
//
// Endpoints are matched by equality because the slicer makes the two crossings of a shared edge
// bit-equal. Matching within a distance instead would merge distinct crossings that a fine mesh
// puts closer than that distance (a plane passing near a vertex) and break the ring there. Only
// ends that equality leaves free, as on a seam whose two sides are a rounding error apart, are
// then joined within the distance, through a grid whose cells are twice that distance wide, so
// every point near p lies in one of the (at most eight) cells that the box p ± d touches.
#include "game/slicing/SliceRings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using engine::Vector3;

namespace {

constexpr float kSamePointSqr = 1e-10f;
// Joining distance (sqrt of 1e-10) with a margin for rounding.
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

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
    return Mix(Mix(Mix(0, static_cast<uint64_t>(x)), static_cast<uint64_t>(y)), static_cast<uint64_t>(z));
}

uint32_t Bits(float f) {
    f += 0.0f;  // -0 becomes +0
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

SliceRings::PointKey KeyOf(const Vector3& p) {
    return {Bits(p.x), Bits(p.y), Bits(p.z)};
}

bool Equal(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

size_t SliceRings::PointKeyHash::operator()(const PointKey& k) const {
    return static_cast<size_t>(Mix(Mix(Mix(0, k.x), k.y), k.z));
}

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
    ends_.clear();
}

void SliceRings::Connect(int self, int other) {
    Segment& s = segments_[static_cast<size_t>(self)];
    Segment& o = segments_[static_cast<size_t>(other)];
    if (o.segmentA < 0) {
        if (Equal(o.A, s.A)) {
            s.segmentA = other;
            o.segmentA = self;
            return;
        }
        if (Equal(o.A, s.B)) {
            s.segmentB = other;
            o.segmentA = self;
            return;
        }
    }
    if (o.segmentB >= 0) return;
    if (Equal(o.B, s.B)) {
        s.segmentB = other;
        o.segmentB = self;
    } else if (Equal(o.B, s.A)) {
        s.segmentA = other;
        o.segmentB = self;
    }
}

void SliceRings::AddSegmentToRings(const Segment& newSegment) {
    if (Equal(newSegment.A, newSegment.B)) return;

    const int self = static_cast<int>(segments_.size());
    segments_.push_back(newSegment);
    Segment& s = segments_.back();
    s.segmentA = s.segmentB = -1;
    s.used = false;
    s.removed = false;
    const PointKey keyA = KeyOf(s.A);
    const PointKey keyB = KeyOf(s.B);

    candidates_.clear();
    for (const PointKey& key : {keyA, keyB}) {
        auto it = ends_.find(key);
        if (it != ends_.end()) candidates_.insert(candidates_.end(), it->second.begin(), it->second.end());
    }
    if (candidates_.size() > 1) {
        std::sort(candidates_.begin(), candidates_.end());
        candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    }
    for (int other : candidates_) {
        const Segment& current = segments_[static_cast<size_t>(self)];
        if (current.segmentA >= 0 && current.segmentB >= 0) break;
        Connect(self, other);
    }

    ends_[keyA].push_back(self);
    ends_[keyB].push_back(self);
}

void SliceRings::JoinNearEnds() {
    // Free ends, by grid cell.
    std::unordered_map<uint64_t, std::vector<int>> grid;
    auto freeEnd = [&](int i, bool atA) {
        const Segment& s = segments_[static_cast<size_t>(i)];
        return atA ? s.segmentA < 0 : s.segmentB < 0;
    };
    for (int i = 0; i < static_cast<int>(segments_.size()); ++i)
        for (bool atA : {true, false})
            if (freeEnd(i, atA)) {
                const Vector3& p =
                    atA ? segments_[static_cast<size_t>(i)].A : segments_[static_cast<size_t>(i)].B;
                std::vector<int>& cell = grid[CellKey(CellOf(p.x), CellOf(p.y), CellOf(p.z))];
                if (cell.empty() || cell.back() != i) cell.push_back(i);
            }
    if (grid.empty()) return;

    std::vector<int> near;
    for (int i = 0; i < static_cast<int>(segments_.size()); ++i)
        for (bool atA : {true, false}) {
            if (!freeEnd(i, atA)) continue;
            const Vector3 p = atA ? segments_[static_cast<size_t>(i)].A : segments_[static_cast<size_t>(i)].B;
            near.clear();
            for (int64_t x = CellOf(p.x - kNear); x <= CellOf(p.x + kNear); ++x)
                for (int64_t y = CellOf(p.y - kNear); y <= CellOf(p.y + kNear); ++y)
                    for (int64_t z = CellOf(p.z - kNear); z <= CellOf(p.z + kNear); ++z) {
                        auto it = grid.find(CellKey(x, y, z));
                        if (it != grid.end()) near.insert(near.end(), it->second.begin(), it->second.end());
                    }
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
            for (int j : near) {
                if (j == i) continue;
                Segment& o = segments_[static_cast<size_t>(j)];
                int& mine = atA ? segments_[static_cast<size_t>(i)].segmentA
                                : segments_[static_cast<size_t>(i)].segmentB;
                if (o.segmentA < 0 && SamePoint(o.A, p)) {
                    mine = j;
                    o.segmentA = i;
                    break;
                }
                if (o.segmentB < 0 && SamePoint(o.B, p)) {
                    mine = j;
                    o.segmentB = i;
                    break;
                }
            }
        }
}

bool SliceRings::GetRings(std::vector<std::vector<Vector3>>& rings) {
    rings.clear();
    JoinNearEnds();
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
