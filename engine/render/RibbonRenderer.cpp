// Ribbons are built on the CPU every frame in world space: each point gets two vertices, pushed
// apart along the direction that is square to both the line and the view ray, so the flat side
// faces the camera whichever way the line turns. A loop repeats its first point at the end so
// the gradient and the texture run once round without a seam in the mesh topology.

#include "engine/render/RibbonRenderer.h"

#include "engine/assets/Visitor.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace engine {

namespace {

/// Direction from the point towards the viewer.
Vector3 TowardsViewer(const Camera* camera, const Vector3& point) {
    if (!camera) return Vector3::back;
    const Transform* eye = camera->transform();
    if (camera->orthographic()) return -eye->forward();
    const Vector3 d = eye->position() - point;
    return d.sqrMagnitude() > 1e-12f ? d.normalized() : -eye->forward();
}

}  // namespace

RibbonRenderer::RibbonRenderer(const char* meshName)
    : widthCurve_(AnimationCurve::Constant(0.0f, 1.0f, 1.0f)), mesh_(meshName) {
    mesh_.MarkDynamic();
}

void RibbonRenderer::startColor(const Color& value) {
    const Color end = endColor();
    colorGradient_.SetKeys({{value, 0.0f}, {end, 1.0f}}, {{value.a, 0.0f}, {end.a, 1.0f}});
}

void RibbonRenderer::endColor(const Color& value) {
    const Color start = startColor();
    colorGradient_.SetKeys({{start, 0.0f}, {value, 1.0f}}, {{start.a, 0.0f}, {value.a, 1.0f}});
}

Bounds RibbonRenderer::RibbonBounds(const std::vector<Vector3>& points) const {
    if (points.empty()) return Bounds(transform()->position(), Vector3::zero);
    Bounds b(points.front(), Vector3::zero);
    for (const Vector3& p : points)
        b.Encapsulate(p);
    float widest = 0.0f;
    for (const Keyframe& k : widthCurve_.keys())
        widest = std::max(widest, std::abs(k.value));
    b.Expand(widest * std::abs(widthMultiplier_));
    return b;
}

void RibbonRenderer::SubmitRibbon(RenderQueue& queue, const std::vector<Vector3>& points, bool loop,
                                  bool reverse) {
    if (points.size() < 2) {
        mesh_.Clear();
        return;
    }
    BuildRibbon(mesh_, points, loop, widthCurve_, widthMultiplier_, colorGradient_, Camera::main(), reverse);
    const Material* material = sharedMaterial().get();
    queue.Submit(mesh_, Matrix4x4::identity, material ? *material : DefaultMaterial(), 0);
}

void RibbonRenderer::BuildRibbon(Mesh& mesh, const std::vector<Vector3>& points, bool loop,
                                 const AnimationCurve& widthCurve, float widthMultiplier,
                                 const Gradient& gradient, const Camera* camera, bool reverse) {
    const size_t n = points.size();
    mesh.Clear();
    if (n < 2) return;
    const bool closed = loop && n > 2;
    const size_t rings = closed ? n + 1 : n;
    auto at = [&](size_t i) -> const Vector3& { return points[i % n]; };

    // The mesh's own lists are refilled, so their storage serves frame after frame.
    std::vector<Vector3>& vertices = mesh.EditVertices();
    std::vector<Vector2>& uv = mesh.EditUv();
    std::vector<Color>& colors = mesh.EditColors();
    std::vector<int>& triangles = mesh.EditTriangles(0);
    vertices.reserve(rings * 2);
    uv.reserve(rings * 2);
    colors.reserve(rings * 2);
    triangles.reserve((rings - 1) * 6);

    // Share of the length at each ring: the texture's u, both vertices of a ring.
    float length = 0.0f;
    for (size_t i = 0; i < rings; ++i) {
        if (i > 0) length += Vector3::Distance(at(i - 1), at(i));
        uv.push_back({length, 0.0f});
        uv.push_back({length, 1.0f});
    }
    for (Vector2& u : uv)
        u.x = length > 0.0f ? u.x / length : 0.0f;
    auto along = [&](size_t i) { return uv[2 * i].x; };

    Vector3 lastSide = Vector3::up;
    for (size_t i = 0; i < rings; ++i) {
        const Vector3& p = at(i);
        Vector3 tangent;
        if (closed)
            tangent = at(i + 1) - at(i + n - 1);
        else if (i == 0)
            tangent = at(1) - at(0);
        else if (i + 1 == n)
            tangent = at(n - 1) - at(n - 2);
        else
            tangent = at(i + 1) - at(i - 1);
        Vector3 side = Vector3::Cross(TowardsViewer(camera, p), tangent);
        if (side.sqrMagnitude() < 1e-12f)
            side = lastSide;
        else
            side = side.normalized();
        lastSide = side;
        const float t = reverse ? 1.0f - along(i) : along(i);
        const float half = 0.5f * widthCurve.Evaluate(t) * widthMultiplier;
        const Color c = gradient.Evaluate(t);
        vertices.push_back(p - side * half);
        vertices.push_back(p + side * half);
        colors.push_back(c);
        colors.push_back(c);
        if (i + 1 < rings) {
            const int a = static_cast<int>(2 * i);
            triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.RecalculateBounds();
}

const Material& RibbonRenderer::DefaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("builtin:lines");
        m->name = "Default-Line";
        return m;
    }();
    return *material;
}

void RibbonRenderer::ReflectWidthAndColor(Visitor& v) {
    v.Field("widthMultiplier", widthMultiplier_);
    v.Field("widthCurve", widthCurve_);
    v.Field("colorGradient", colorGradient_);
}

}  // namespace engine
