// Mesh merging: positions are appended mesh after mesh, and each mesh's triangles are shifted by
// the number of vertices before it, so every triangle still names its own corners.
#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "game/geometry/mathlib/MyLib.h"

#include <algorithm>

using engine::Mesh;
using engine::Vector3;

// Only positions and triangles are carried over, as they stand in each source mesh, with no
// transform applied. An empty list gives a mesh with no vertices and one empty submesh.
Mesh MyLib::CombineMesh(const std::vector<const Mesh*>& meshToCombine) {
    int subMeshCount = 1;
    size_t vertexCount = 0;
    for (const Mesh* mesh : meshToCombine) {
        if (!mesh) {
            engine::Debug::LogOnce(engine::LogLevel::Warning, "MyLib.CombineMesh.null",
                                   "MyLib.CombineMesh: a missing mesh in the list was skipped");
            continue;
        }
        // The result needs as many submeshes as the richest source, because submesh k of each mesh
        // is merged into submesh k below.
        subMeshCount = std::max(subMeshCount, mesh->subMeshCount());
        vertexCount += mesh->vertices().size();
    }

    std::vector<Vector3> vertices;
    vertices.reserve(vertexCount);
    std::vector<std::vector<int>> subMeshes(static_cast<size_t>(subMeshCount));
    for (const Mesh* mesh : meshToCombine) {
        // Must skip the same entries as the counting pass, which has already logged them.
        if (!mesh) continue;
        // Taken before the insert, while the size still counts earlier vertices only: after a
        // 4-vertex mesh, index 2 of the next one becomes 6.
        const int offset = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), mesh->vertices().begin(), mesh->vertices().end());
        for (int k = 0; k < mesh->subMeshCount(); ++k) {
            std::vector<int>& target = subMeshes[static_cast<size_t>(k)];
            for (int index : mesh->GetTriangles(k))
                target.push_back(index + offset);
        }
    }

    Mesh combined;
    combined.vertices(std::move(vertices));
    combined.subMeshCount(subMeshCount);
    for (int k = 0; k < subMeshCount; ++k)
        combined.SetTriangles(std::move(subMeshes[static_cast<size_t>(k)]), k);
    combined.RecalculateBounds();
    return combined;
}
