#pragma once

#include "engine/math/Vector3.h"

#include <utility>
#include <vector>

/// Debug line segments in world space, gathered from MyLib's gizmo helpers for a debug renderer
/// to draw. Collecting is off until something that draws the lines turns it on; that drawer
/// clears the list once per frame after drawing it.
class GizmoLines {
public:
    /// One line segment, from first to second (world space).
    using Segment = std::pair<engine::Vector3, engine::Vector3>;
    /// A list of segments.
    using Segments = std::vector<Segment>;

    /// The collector the gizmo helpers hand their segments to.
    static GizmoLines& main();

    /// While false (the default) Add keeps nothing, so no list grows without a drawer.
    bool enabled = false;

    /// Keeps the segments while enabled.
    void Add(const Segments& segments);
    /// Segments kept since the last Clear, in the order added.
    const Segments& lines() const { return lines_; }
    /// Forgets every kept segment.
    void Clear() { lines_.clear(); }

private:
    Segments lines_;
};
