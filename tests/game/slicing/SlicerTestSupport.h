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
/// welded-equal corners (of zero-length) are ignored.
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
