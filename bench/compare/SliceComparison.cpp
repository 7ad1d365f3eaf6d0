/*
 * Judges the halves of a cut from bare triangle corners, nine doubles per triangle, so that the
 * same two checks apply whichever library made them.
 */
#include "SliceComparison.h"

#include <map>
#include <tuple>
#include <utility>

namespace slicecompare {

// Closed means that each directed edge occurs as often as its reverse. Corners must match exactly,
// so a tiny gap counts as open; an empty list has no edges and passes.
bool IsClosed(const std::vector<double>& corners) {
    using Key = std::tuple<double, double, double>;
    std::map<std::pair<Key, Key>, int> edges;
    const size_t count = corners.size() / 9;
    for (size_t t = 0; t < count; ++t) {
        const double* c = &corners[t * 9];
        for (int e = 0; e < 3; ++e) {
            const double* a = c + 3 * e;
            const double* b = c + 3 * ((e + 1) % 3);
            const Key ka{a[0] + 0.0, a[1] + 0.0, a[2] + 0.0};
            const Key kb{b[0] + 0.0, b[1] + 0.0, b[2] + 0.0};
            // An edge of no length would be its own reverse and says nothing about gaps.
            if (ka == kb) continue;
            edges[{ka, kb}] += 1;
        }
    }
    for (const auto& [edge, n] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != n) return false;
    }
    return true;
}

// Adds up signed tetrahedra between the origin and each triangle, positive for outward winding.
// The corners (1,0,0), (0,1,0), (0,0,1) give a sum of 1, so 1/6.
double Volume(const std::vector<double>& corners) {
    double sum = 0;
    for (size_t t = 0; t + 8 < corners.size(); t += 9) {
        const double* a = &corners[t];
        const double* b = a + 3;
        const double* c = a + 6;
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6.0;
}

}  // namespace slicecompare
