/*
 * Stores the line's points and brings them into world space before handing them to the shared
 * ribbon code. Both bounds and Render go through WorldPositions, so the box and the drawn ribbon
 * start from the same points.
 */
#include "engine/render/LineRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstddef>

namespace engine {

PC_REGISTER_COMPONENT(LineRenderer)

LineRenderer::LineRenderer() : RibbonRenderer("Line") {}

void LineRenderer::positionCount(int value) {
    // A negative count becomes 0; shrinking drops points from the end and keeps the rest.
    positions_.resize(static_cast<size_t>(std::max(0, value)), Vector3::zero);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points are returned as stored, so moving the object leaves them in place; local
    // points are transformed afresh on each call and follow it.
    if (useWorldSpace_) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    const Transform* t = transform();
    for (const Vector3& p : positions_)
        out.push_back(t->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    return RibbonBounds(WorldPositions());
}

void LineRenderer::Render(RenderQueue& queue) {
    SubmitRibbon(queue, WorldPositions(), loop_, false);
}

void LineRenderer::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    v.Field("positions", positions_);
    v.Field("useWorldSpace", useWorldSpace_);
    v.Field("loop", loop_);
    ReflectWidthAndColor(v);
}

}  // namespace engine
