/*
 * Keeps world positions ordered by the time they were recorded and hands them to the ribbon base
 * for bounds and drawing. LateUpdate drops aged points, then may append the current position.
 * Bounds and rendering both go through DrawnPoints, which refills one shared buffer, so the
 * reference it returns holds its contents only until the next call.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

PC_REGISTER_COMPONENT(TrailRenderer)

TrailRenderer::TrailRenderer() : RibbonRenderer("Trail") {}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::DropExpired() {
    const float now = Time::time;
    // The comparison is strict: with time_ at 5, a point recorded at 2 is still kept at 7 and goes
    // just after.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
}

void TrailRenderer::LateUpdate() {
    DropExpired();
    if (!emitting_) return;
    const Vector3 here = transform()->position();
    // Expiry has already run, so an object at rest gets a fresh point once its last one has died.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, Time::time});
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    points_.clear();
}

const std::vector<Vector3>& TrailRenderer::DrawnPoints() const {
    std::vector<Vector3>& out = drawn_;
    out.clear();
    out.reserve(points_.size() + 1);
    for (const Point& p : points_)
        out.push_back(p.position);
    if (emitting_) {
        const Vector3 here = transform()->position();
        // The live end closes the gap left by minVertexDistance_; a coincident one is skipped to
        // avoid a segment of no length.
        if (out.empty() || Vector3::Distance(out.back(), here) > 1e-5f) out.push_back(here);
    }
    return out;
}

Bounds TrailRenderer::bounds() const {
    return RibbonBounds(DrawnPoints());
}

void TrailRenderer::Render(RenderQueue& queue) {
    // Points run oldest to newest, the curves from the object back: read them reversed.
    SubmitRibbon(queue, DrawnPoints(), false, true);
}

void TrailRenderer::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    v.Field("time", time_);
    v.Field("minVertexDistance", minVertexDistance_);
    ReflectWidthAndColor(v);
    v.Field("emitting", emitting_);
}

}  // namespace engine
