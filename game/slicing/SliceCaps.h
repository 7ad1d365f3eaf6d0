#pragma once

#include "engine/math/Vector2.h"

#include <utility>
#include <vector>

/// How the rings of one cut become cap outlines for the ear clipper.
///
/// Seen with the plane's normal turned to +z, the ring round a solid part of the cross-section is
/// clockwise and the ring round a hole in it (a cut through a ring-shaped object) is
/// counter-clockwise. Each clockwise ring is an outline; each counter-clockwise ring inside one is
/// a hole of the smallest such outline and is joined to it by a bridge (out along the bridge,
/// round the hole, back along the bridge), so that filling the joined outline leaves the hole
/// open. A counter-clockwise ring inside no outline stays an outline of its own.
class SliceCaps {
public:
    /// One point of a ring: (ring index, point index).
    using RingPoint = std::pair<int, int>;

    /// The outlines to fill, in ring order of their outer rings. Without holes each ring is its
    /// own outline, unchanged.
    static std::vector<std::vector<RingPoint>> Outlines(
        const std::vector<std::vector<engine::Vector2>>& rings);

    /// Twice the signed area (positive counter-clockwise, y up).
    static double TwiceArea(const std::vector<engine::Vector2>& ring);
    /// Even-odd test of p against a closed ring.
    static bool Inside(const engine::Vector2& p, const std::vector<engine::Vector2>& ring);
};
