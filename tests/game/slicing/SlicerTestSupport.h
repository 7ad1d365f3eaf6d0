#pragma once

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace slicertest {

using engine::Mesh;
using engine::Plane;
using engine::Vector2;
using engine::Vector3;

/// Position key that welds equal positions (bit for bit, -0 folded onto +0).
inline std::tuple<float, float, float> Key(const Vector3& v) {
    return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}

/// Every triangle of every sub-mesh, as corner positions.
inline std::vector<std::array<Vector3, 3>> Triangles(const Mesh& mesh) {
    std::vector<std::array<Vector3, 3>> out;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& t = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            out.push_back({mesh.vertices()[static_cast<size_t>(t[i])],
                           mesh.vertices()[static_cast<size_t>(t[i + 1])],
                           mesh.vertices()[static_cast<size_t>(t[i + 2])]});
    }
    return out;
}

/// Describes the first directed edge (after welding equal positions) that no triangle walks the
/// other way, or returns empty when the surface is closed and consistently wound. Edges between
/// welded corners (zero length) are ignored.
inline std::string OpenEdge(const Mesh& mesh) {
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
    for (const auto& tri : Triangles(mesh))
        for (int e = 0; e < 3; ++e) {
            const auto a = Key(tri[static_cast<size_t>(e)]);
            const auto b = Key(tri[static_cast<size_t>((e + 1) % 3)]);
            if (a == b) continue;
            edges[{a, b}] += 1;
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        const int other = back == edges.end() ? 0 : back->second;
        if (other != count) {
            const auto& [ax, ay, az] = edge.first;
            const auto& [bx, by, bz] = edge.second;
            return "edge (" + std::to_string(ax) + ", " + std::to_string(ay) + ", " + std::to_string(az) +
                   ") -> (" + std::to_string(bx) + ", " + std::to_string(by) + ", " + std::to_string(bz) +
                   ") walked " + std::to_string(count) + " times, back " + std::to_string(other) + " times";
        }
    }
    return {};
}

/// Enclosed volume of a closed mesh whose outward faces follow the engine's winding (outward
/// normal Cross(b - a, c - a)), in double precision.
inline double Volume(const Mesh& mesh) {
    double sum = 0;
    for (const auto& tri : Triangles(mesh)) {
        const double ax = tri[0].x, ay = tri[0].y, az = tri[0].z;
        const double bx = tri[1].x, by = tri[1].y, bz = tri[1].z;
        const double cx = tri[2].x, cy = tri[2].y, cz = tri[2].z;
        // a . (b x c)
        sum += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    }
    return sum / 6.0;
}

/// True when every position, normal and UV of the mesh is finite.
inline bool AllFinite(const Mesh& mesh) {
    auto finite3 = [](const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const Vector3& v : mesh.vertices())
        if (!finite3(v)) return false;
    for (const Vector3& v : mesh.normals())
        if (!finite3(v)) return false;
    for (const Vector2& v : mesh.uv())
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return true;
}

}  // namespace slicertest

namespace slicertest {

/// Appends a triangle with its own three vertices and its face normal; uv from x and z.
inline void AddFace(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
                    std::vector<int>& tris, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
    for (const Vector3* p : {&a, &b, &c}) {
        tris.push_back(static_cast<int>(v.size()));
        v.push_back(*p);
        n.push_back(normal);
        uv.push_back({p->x, p->z});
    }
}

/// A prism over a star of `points` tips (outer radius 1, inner 0.4) between y = -0.5 and 0.5:
/// closed and not convex. Its caps are fans from the centre, which sees the whole star.
inline Mesh StarPrism(int points = 5) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    std::vector<Vector3> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = i % 2 == 0 ? 1.0f : 0.4f;
        outline.push_back({r * std::cos(angle), 0.0f, r * std::sin(angle)});
    }
    const Vector3 up(0, 0.5f, 0);
    const size_t count = outline.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector3 a = outline[i], b = outline[(i + 1) % count];
        // The outline runs counter-clockwise seen from above (+y); outward faces wind clockwise
        // seen from outside.
        AddFace(v, n, uv, tris, a - up, a + up, b + up);
        AddFace(v, n, uv, tris, a - up, b + up, b - up);
        AddFace(v, n, uv, tris, up, b + up, a + up);
        AddFace(v, n, uv, tris, -up, a - up, b - up);
    }
    Mesh mesh("Star");
    mesh.vertices(std::move(v));
    mesh.normals(std::move(n));
    mesh.uv(std::move(uv));
    mesh.triangles(std::move(tris));
    mesh.RecalculateBounds();
    return mesh;
}

/// A mesh of separate triangles (three vertices each) from corner positions, face normals.
inline Mesh FromFaces(const char* name, const std::vector<std::array<Vector3, 3>>& faces) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    for (const auto& f : faces)
        AddFace(v, n, uv, tris, f[0], f[1], f[2]);
    Mesh mesh(name);
    mesh.vertices(std::move(v));
    mesh.normals(std::move(n));
    mesh.uv(std::move(uv));
    mesh.triangles(std::move(tris));
    mesh.RecalculateBounds();
    return mesh;
}

/// A closed cylinder along y (radius 0.5, height 2) of `segments` sides; each rim point is computed
/// once, so the seam closes exactly.
inline Mesh ClosedCylinder(int segments = 24) {
    std::vector<Vector3> rim;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        rim.push_back({0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a)});
    }
    const Vector3 up(0, 1, 0);
    std::vector<std::array<Vector3, 3>> faces;
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = rim[static_cast<size_t>(i)], b = rim[static_cast<size_t>((i + 1) % segments)];
        faces.push_back({a - up, a + up, b + up});
        faces.push_back({a - up, b + up, b - up});
        faces.push_back({up, b + up, a + up});
        faces.push_back({-up, a - up, b - up});
    }
    return FromFaces("Cylinder", faces);
}

/// A closed sphere of radius `radius` (default 0.5) from `rings` bands of `segments` quads, with
/// single points at the poles; `bump` ripples the radius to make it non-convex.
inline Mesh ClosedSphere(int rings = 12, int segments = 24, float radius = 0.5f, float bump = 0.0f) {
    auto point = [&](int ring, int segment) {
        if (ring == 0) return Vector3(0, radius, 0);
        if (ring == rings) return Vector3(0, -radius, 0);
        const float theta = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 6.2831853f * static_cast<float>(segment % segments) / static_cast<float>(segments);
        const float r = radius * (1.0f + bump * std::sin(3.0f * phi) * std::sin(2.0f * theta));
        return Vector3(r * std::sin(theta) * std::cos(phi), r * std::cos(theta),
                       r * std::sin(theta) * std::sin(phi));
    };
    std::vector<std::array<Vector3, 3>> faces;
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = point(ring, s), b = point(ring, s + 1);
            const Vector3 c = point(ring + 1, s), d = point(ring + 1, s + 1);
            if (ring != 0) faces.push_back({a, b, d});
            if (ring != rings - 1) faces.push_back({a, d, c});
        }
    return FromFaces("Sphere", faces);
}

/// A closed torus round the y axis (ring radius 0.5, tube radius 0.2): cuts through it have holes.
inline Mesh Torus(int around = 32, int tube = 12) {
    auto point = [&](int i, int j) {
        const float u = 6.2831853f * static_cast<float>(i % around) / static_cast<float>(around);
        const float v = 6.2831853f * static_cast<float>(j % tube) / static_cast<float>(tube);
        const float r = 0.5f + 0.2f * std::cos(v);
        return Vector3(r * std::cos(u), 0.2f * std::sin(v), r * std::sin(u));
    };
    std::vector<std::array<Vector3, 3>> faces;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const Vector3 a = point(i, j), b = point(i + 1, j), c = point(i, j + 1), d = point(i + 1, j + 1);
            faces.push_back({a, d, b});
            faces.push_back({a, c, d});
        }
    return FromFaces("Torus", faces);
}

}  // namespace slicertest
