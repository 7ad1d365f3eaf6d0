/*
 * Computes the boxes for culling: OfMesh yields one in object space, and Transform carries it into
 * the world.
 */
#include "engine/render/RenderBounds.h"

#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

Bounds RenderBounds::OfMesh(const Mesh& mesh) {
    const Bounds& own = mesh.bounds();
    const Vector3 e = own.extents();
    // One non-zero extent is enough, so a flat mesh keeps its own box. An empty mesh also returns
    // here, which makes front() below valid.
    if (e.x != 0.0f || e.y != 0.0f || e.z != 0.0f || mesh.vertices().empty()) return own;
    const auto& vertices = mesh.vertices();
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

Bounds RenderBounds::Transform(const Bounds& local, const Matrix4x4& m) {
    const Vector3 c = m.MultiplyPoint3x4(local.center());
    const Vector3 e = local.extents();
    // Each world extent is the sum of the absolute matrix row times the local extents.
    Vector3 we;
    // Translation affects only the centre. A box with extents of 1 turned 45° about y gets x =
    // 0.707 + 0.707 = 1.414.
    we.x = std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z;
    we.y = std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z;
    we.z = std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z;
    Bounds out;
    out.center(c);
    out.extents(we);
    return out;
}

}  // namespace engine
