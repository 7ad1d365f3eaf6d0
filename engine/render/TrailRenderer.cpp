/*
 * Records where an object has been and draws the path as a ribbon. LateUpdate drops old points and
 * adds new ones, while Render and bounds both work from DrawnPoints, which adds the object's
 * current position so that the ribbon reaches it between recordings. Points are appended in time
 * order, oldest first, and the drawing code relies on that order.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

PC_REGISTER_COMPONENT(TrailRenderer)

TrailRenderer::TrailRenderer() : widthCurve_(AnimationCurve::Constant(0.0f, 1.0f, 1.0f)) {
    mesh_.MarkDynamic();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::DropExpired() {
    const float now = Time::time;
    // With a time of 5, a point recorded at 10 goes once the clock passes 15.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
}

void TrailRenderer::LateUpdate() {
    // Runs before the emitting test so that a trail that has stopped emitting still fades away.
    DropExpired();
    if (!emitting_) return;
    const Vector3 here = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, Time::time});
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    // Without this, a re-enabled trail could stretch from its old place to the new one.
    points_.clear();
}

std::vector<Vector3> TrailRenderer::DrawnPoints() const {
    std::vector<Vector3> out;
    out.reserve(points_.size() + 1);
    for (const Point& p : points_)
        out.push_back(p.position);
    if (emitting_) {
        const Vector3 here = transform()->position();
        // Skips a near-duplicate end point, which would add a segment of almost no length.
        if (out.empty() || Vector3::Distance(out.back(), here) > 1e-5f) out.push_back(here);
    }
    return out;
}

Bounds TrailRenderer::bounds() const {
    const std::vector<Vector3> points = DrawnPoints();
    if (points.empty()) return Bounds(transform()->position(), Vector3::zero);
    Bounds b(points.front(), Vector3::zero);
    for (const Vector3& p : points)
        b.Encapsulate(p);
    float widest = 0.0f;
    for (const Keyframe& k : widthCurve_.keys())
        widest = std::max(widest, std::abs(k.value));
    // Widths count by magnitude: keys of 0.5 and -2 with a multiplier of 3 expand the box by 6.
    b.Expand(widest * std::abs(widthMultiplier_));
    return b;
}

void TrailRenderer::Render(RenderQueue& queue) {
    const std::vector<Vector3> points = DrawnPoints();
    if (points.size() < 2) {
        // Fewer than two points make no ribbon; clearing keeps mesh() from returning the previous
        // one.
        mesh_.Clear();
        return;
    }
    // Points run oldest to newest, the curves from the object back: read them reversed.
    LineRenderer::BuildRibbon(mesh_, points, false, widthCurve_, widthMultiplier_, colorGradient_,
                              Camera::main(), true);
    const Material* material = sharedMaterial().get();
    // The points are already in world space, hence the identity matrix.
    queue.Submit(mesh_, Matrix4x4::identity, material ? *material : LineRenderer::DefaultMaterial(), 0);
}

void TrailRenderer::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    v.Field("time", time_);
    v.Field("minVertexDistance", minVertexDistance_);
    v.Field("widthMultiplier", widthMultiplier_);
    v.Field("widthCurve", widthCurve_);
    v.Field("colorGradient", colorGradient_);
    v.Field("emitting", emitting_);
}

}  // namespace engine
