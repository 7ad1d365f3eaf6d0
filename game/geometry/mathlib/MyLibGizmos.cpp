// Debug drawing helpers. They build world-space line segments only; drawing them is left to
// whatever reads GizmoLines. Arrow heads and plane rectangles are oriented by the look rotation
// of their direction with world up, so for a level (non-vertical) direction the barbs spread
// sideways and a rectangle's first side stays horizontal.
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "game/geometry/mathlib/MyLib.h"

using engine::Plane;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Segments = GizmoLines::Segments;

namespace {

Segments Publish(Segments segments) {
    GizmoLines::main().Add(segments);
    return segments;
}

}  // namespace

Segments MyLib::DrawGizmoArrow(const Vector3& start, const Vector3& direction, bool doubled,
                               float arrowHeadLength, float arrowHeadAngle) {
    Segments lines;
    const Vector3 tip = start + direction;
    lines.push_back({start, tip});
    // A zero-length arrow has no direction to put a head on.
    if (direction.normalized() == Vector3::zero) return Publish(std::move(lines));

    const Quaternion look = Quaternion::LookRotation(direction);
    // yaw 180 turns a barb back along the shaft; yaw 0 points it forward (the head at start).
    auto addHead = [&](const Vector3& at, float yaw) {
        for (float side : {1.0f, -1.0f}) {
            const Vector3 barb =
                look * (Quaternion::Euler(0.0f, yaw + side * arrowHeadAngle, 0.0f) * Vector3::forward);
            lines.push_back({at, at + barb * arrowHeadLength});
        }
    };
    addHead(tip, 180.0f);
    if (doubled) addHead(start, 0.0f);
    return Publish(std::move(lines));
}

Segments MyLib::DrawGizmoLocalWireCube(const Vector3& center, const Vector3& size,
                                       const Transform* transform) {
    const Vector3 half = size * 0.5f;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vector3 local = center + Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                               (i & 4) ? half.z : -half.z};
        corners[i] = transform ? transform->TransformPoint(local) : local;
    }
    Segments lines;
    // An edge joins two corners that differ on one axis only.
    for (int i = 0; i < 8; ++i) {
        for (int axis : {1, 2, 4}) {
            if (!(i & axis)) lines.push_back({corners[i], corners[i | axis]});
        }
    }
    return Publish(std::move(lines));
}

Segments MyLib::DrawGizmoCircle(const Vector3& center, float radius, const Vector3& direction,
                                int resolution) {
    const std::vector<Vector3> points = GetCirclePoints(radius, resolution, direction, 0.0f, false, true);
    Segments lines;
    for (size_t i = 1; i < points.size(); ++i)
        lines.push_back({center + points[i - 1], center + points[i]});
    return Publish(std::move(lines));
}

Segments MyLib::DrawGizmoPlane(const Plane& plane, const Vector3& position, const Vector2& size,
                               bool drawNormal) {
    const Vector3 normal = plane.normal();
    const Vector3 middle = plane.ClosestPointOnPlane(position);
    const Quaternion look = Quaternion::LookRotation(normal);
    const Vector3 right = look * Vector3::right * (size.x * 0.5f);
    const Vector3 up = look * Vector3::up * (size.y * 0.5f);
    const Vector3 corners[4] = {middle - right - up, middle + right - up, middle + right + up,
                                middle - right + up};
    Segments lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back({corners[i], corners[(i + 1) % 4]});
    if (drawNormal) lines.push_back({middle, middle + normal});
    return Publish(std::move(lines));
}
