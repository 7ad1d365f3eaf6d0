// Joining hole rings to the outline round them.
//
// The bridge is the classic one: from the hole's rightmost point M a ray runs along +x to the
// nearest edge of the outline; the edge's end with the larger x is seen from M unless reflex
// corners of the outline lie in the triangle between M, the hit point and that end, in which case
// the reflex corner at the smallest angle to the ray is taken. Holes are joined from the
// rightmost one leftwards, each to the outline as joined so far, so every bridge stays inside the
// solid part.
#include "game/slicing/SliceCaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector2;

namespace {

double Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

/// p strictly inside triangle abc of either winding.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

}  // namespace

double SliceCaps::TwiceArea(const std::vector<Vector2>& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector2& a = ring[i];
        const Vector2& b = ring[(i + 1) % ring.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

bool SliceCaps::Inside(const Vector2& p, const std::vector<Vector2>& ring) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector2& a = ring[i];
        const Vector2& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

std::vector<std::vector<SliceCaps::RingPoint>> SliceCaps::Outlines(
    const std::vector<std::vector<Vector2>>& rings) {
    const int count = static_cast<int>(rings.size());
    std::vector<double> area(static_cast<size_t>(count));
    bool anyHole = false;
    for (int i = 0; i < count; ++i) {
        area[static_cast<size_t>(i)] =
            rings[static_cast<size_t>(i)].size() >= 3 ? TwiceArea(rings[static_cast<size_t>(i)]) : 0;
        anyHole = anyHole || area[static_cast<size_t>(i)] > 0;
    }

    // The outline each hole belongs to (-1: none, it stays on its own).
    std::vector<int> owner(static_cast<size_t>(count), -1);
    if (anyHole)
        for (int h = 0; h < count; ++h) {
            if (area[static_cast<size_t>(h)] <= 0) continue;
            const Vector2& probe = rings[static_cast<size_t>(h)][0];
            double smallest = std::numeric_limits<double>::infinity();
            for (int o = 0; o < count; ++o) {
                if (area[static_cast<size_t>(o)] >= 0 || -area[static_cast<size_t>(o)] >= smallest) continue;
                if (!Inside(probe, rings[static_cast<size_t>(o)])) continue;
                smallest = -area[static_cast<size_t>(o)];
                owner[static_cast<size_t>(h)] = o;
            }
        }

    std::vector<std::vector<RingPoint>> outlines;
    for (int o = 0; o < count; ++o) {
        if (owner[static_cast<size_t>(o)] >= 0) continue;  // joined to its outline
        std::vector<RingPoint> outline;
        for (int k = 0; k < static_cast<int>(rings[static_cast<size_t>(o)].size()); ++k)
            outline.push_back({o, k});

        // Its holes, rightmost first.
        std::vector<std::pair<float, int>> holes;
        for (int h = 0; h < count; ++h)
            if (owner[static_cast<size_t>(h)] == o) {
                float right = -std::numeric_limits<float>::infinity();
                for (const Vector2& p : rings[static_cast<size_t>(h)])
                    right = std::max(right, p.x);
                holes.push_back({right, h});
            }
        std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

        for (const auto& [right, h] : holes) {
            const std::vector<Vector2>& hole = rings[static_cast<size_t>(h)];
            int m = 0;
            for (int k = 1; k < static_cast<int>(hole.size()); ++k)
                if (hole[static_cast<size_t>(k)].x > hole[static_cast<size_t>(m)].x) m = k;
            const Vector2 M = hole[static_cast<size_t>(m)];
            auto at = [&](int i) {
                const RingPoint& rp = outline[static_cast<size_t>(i)];
                return rings[static_cast<size_t>(rp.first)][static_cast<size_t>(rp.second)];
            };
            const int n = static_cast<int>(outline.size());

            // Nearest edge that the ray from M along +x meets.
            int bridge = -1;
            double nearest = std::numeric_limits<double>::infinity();
            Vector2 hit;
            for (int i = 0; i < n; ++i) {
                const Vector2 a = at(i), b = at((i + 1) % n);
                if ((a.y > M.y) == (b.y > M.y)) continue;
                const double x = a.x + (static_cast<double>(M.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                           (static_cast<double>(b.y) - a.y);
                if (x < M.x || x >= nearest) continue;
                nearest = x;
                hit = {static_cast<float>(x), M.y};
                bridge = a.x > b.x ? i : (i + 1) % n;
            }
            if (bridge < 0) {
                // No edge to the right (rounding at a tangent point): the nearest corner will do.
                double best = std::numeric_limits<double>::infinity();
                for (int i = 0; i < n; ++i) {
                    const double d = (at(i) - M).sqrMagnitude();
                    if (d < best) {
                        best = d;
                        bridge = i;
                    }
                }
                hit = at(bridge);
            }

            // A reflex corner in the triangle M, hit, end hides the end: take the one nearest the
            // ray's direction instead.
            const Vector2 end = at(bridge);
            double bestCos = -2;
            int hidden = -1;
            for (int i = 0; i < n; ++i) {
                if (i == bridge) continue;
                const Vector2 p = at(i);
                const Vector2 prev = at((i + n - 1) % n), next = at((i + 1) % n);
                const bool reflex = Cross(p, prev, next) < 0;  // outlines run clockwise
                if (!reflex || !InTriangle(p, M, hit, end)) continue;
                const double dx = static_cast<double>(p.x) - M.x, dy = static_cast<double>(p.y) - M.y;
                const double cosine = dx / std::sqrt(dx * dx + dy * dy);
                if (cosine > bestCos) {
                    bestCos = cosine;
                    hidden = i;
                }
            }
            if (hidden >= 0) bridge = hidden;

            // Splice: ..., end, M, round the hole, M, end, ...
            std::vector<RingPoint> joined(outline.begin(), outline.begin() + bridge + 1);
            const int holeSize = static_cast<int>(hole.size());
            for (int k = 0; k <= holeSize; ++k)
                joined.push_back({h, (m + k) % holeSize});
            joined.insert(joined.end(), outline.begin() + bridge, outline.end());
            outline = std::move(joined);
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}
