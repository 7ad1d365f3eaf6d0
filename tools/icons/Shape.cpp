// Signed distances of the icon shapes. Boolean operations take the min / max of distances,
// which is exact outside a union and close enough everywhere else for the one-pixel band the
// anti-aliasing reads; no shape here relies on the distance far from its edge.
#include "tools/icons/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace icons {

namespace {

// Builds every shape as a closure that turns a query point into a signed distance. Primitives
// capture their parameters by value, and stroked ones measure to a centre line and take off half
// the width. Combinators take over the shapes they are given and call them on each query, so a
// finished shape is a tree evaluated from the root down, with no state shared between queries.
// Moves, turns and mirrors leave the inner shape alone and apply the inverse change to the point.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Projects p onto the line through a and b and clamps to the ends, which is what gives strokes
// their round caps. For a = (0, 0), b = (10, 0), p = (13, 4), t is 1.3 before clamping and 1
// after, so the distance is 5. Coinciding ends take t = 0, which makes the stroke a disc.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float lengthSq = Vector2::Dot(ba, ba);
    const float t = lengthSq > 0.0f ? std::clamp(Vector2::Dot(pa, ba) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * t).magnitude();
}

Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
    return {centre.x + radius * std::cos(degrees * kDegToRad),
            centre.y + radius * std::sin(degrees * kDegToRad)};
}

}  // namespace

Shape Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return (p - centre).magnitude() - radius; };
}

Shape RoundedBox(Vector2 min, Vector2 max, float radius) {
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    return [=](Vector2 p) {
        // q is measured from the corner of the box shrunk by the radius. For a box from 0 to 20
        // with radius 4, p = (20, 10) gives q = (4, -6), so the result is 4 + 0 - 4 = 0, on the
        // edge.
        const Vector2 q{std::abs(p.x - centre.x) - half.x + radius,
                        std::abs(p.y - centre.y) - half.y + radius};
        const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Segment(Vector2 a, Vector2 b, float width) {
    return [=](Vector2 p) { return SegmentDistance(p, a, b) - width * 0.5f; };
}

Shape Polyline(const std::vector<Vector2>& points, float width) {
    return [points, width](Vector2 p) {
        // With fewer than two points no segment is tested and the distance stays huge, so the line
        // covers nothing.
        float best = std::numeric_limits<float>::max();
        for (size_t i = 1; i < points.size(); ++i)
            best = std::min(best, SegmentDistance(p, points[i - 1], points[i]));
        return best - width * 0.5f;
    };
}

Shape Polygon(std::vector<Vector2> points, float rounding) {
    return [points = std::move(points), rounding](Vector2 p) {
        const size_t n = points.size();
        if (n < 3) return std::numeric_limits<float>::max();
        float bestSq = Vector2::Dot(p - points[0], p - points[0]);
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vector2 e = points[j] - points[i];
            const Vector2 w = p - points[i];
            const float t = std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
            const Vector2 b = w - e * t;
            bestSq = std::min(bestSq, Vector2::Dot(b, b));
            // Crossing test of a ray towards +x.
            const bool up = p.y >= points[i].y;
            const bool below = p.y < points[j].y;
            const bool left = e.x * w.y > e.y * w.x;
            // An edge counts when p.y lies from its lower y up to, but not including, its higher
            // y. A corner level with p is therefore not counted twice where two edges pass through
            // it. Each crossing flips the state, so winding does not matter.
            if ((up && below && left) || (!up && !below && !left)) inside = !inside;
        }
        const float distance = std::sqrt(bestSq);
        return (inside ? -distance : distance) - rounding;
    };
}

Shape Arc(Vector2 centre, float radius, float fromDegrees, float sweepDegrees, float width) {
    // A negative sweep becomes the same arc walked forwards: from 90 by -60 turns into from 30 by
    // 60.
    if (sweepDegrees < 0.0f) {
        fromDegrees += sweepDegrees;
        sweepDegrees = -sweepDegrees;
    }
    const Vector2 first = OnCircle(centre, radius, fromDegrees);
    const Vector2 last = OnCircle(centre, radius, fromDegrees + sweepDegrees);
    return [=](Vector2 p) {
        const Vector2 d = p - centre;
        float angle = std::atan2(d.y, d.x) / kDegToRad - fromDegrees;
        // fmod keeps the sign, so negative angles need one more turn to land in the sweep's range.
        // For an arc from 300 sweeping 120, a point at 10 degrees gives -290, then 70, and lies on
        // the arc.
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        float distance;
        if (angle <= sweepDegrees)
            distance = std::abs(d.magnitude() - radius);
        else
            distance = std::min((p - first).magnitude(), (p - last).magnitude());
        return distance - width * 0.5f;
    };
}

Shape Ring(Vector2 centre, float radius, float width) {
    return [=](Vector2 p) { return std::abs((p - centre).magnitude() - radius) - width * 0.5f; };
}

Shape Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rounding) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90, which is up because y runs down. Five tips step by 36 degrees, with outer
        // corners at even i and inner ones at odd i.
        const float degrees = -90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back(OnCircle(centre, i % 2 == 0 ? outerRadius : innerRadius, degrees));
    }
    return Polygon(std::move(corners), rounding);
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](Vector2 p) {
        float best = std::numeric_limits<float>::max();
        for (const Shape& s : shapes)
            best = std::min(best, s(p));
        return best;
    };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so the max intersects a with everything b leaves
    // free.
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape shape, float amount) {
    return [shape = std::move(shape), amount](Vector2 p) { return shape(p) - amount; };
}

Shape Translate(Shape shape, Vector2 offset) {
    return [shape = std::move(shape), offset](Vector2 p) { return shape(p - offset); };
}

Shape Rotate(Shape shape, Vector2 pivot, float degrees) {
    // The angle is negated because the query point is turned back into the unrotated shape. At 90
    // degrees about the origin, p = (0, 10) samples the shape at (10, 0), so what was on the right
    // appears below.
    const float c = std::cos(-degrees * kDegToRad);
    const float s = std::sin(-degrees * kDegToRad);
    return [shape = std::move(shape), pivot, c, s](Vector2 p) {
        const Vector2 d = p - pivot;
        return shape({pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c});
    };
}

Shape MirrorX(Shape shape, float axisX) {
    return [shape = std::move(shape), axisX](Vector2 p) { return shape({2.0f * axisX - p.x, p.y}); };
}

}  // namespace icons
