#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/MeshData.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ResourceId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Triangle geometry on the CPU: per-vertex positions, normals, texture coordinates and colours,
/// and one index list per sub-mesh (each sub-mesh is drawn with its own material). Front faces
/// follow the left-handed convention of the engine: for a triangle (a, b, c) the outward normal
/// is Cross(b - a, c - a). Every change bumps `version()` and sets the dirty flag, which the
/// renderer reads to know when to upload again. It is the MeshData colliders read.
class Mesh final : public MeshData {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    /// Name shown in logs and tools ("Cube", a file name...).
    std::string name;

    const std::vector<Vector3>& vertices() const override { return vertices_; }
    /// Replaces the positions (object space).
    void vertices(std::vector<Vector3> value);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// Unit normals, one per vertex, or empty.
    const std::vector<Vector3>& normals() const { return normals_; }
    void normals(std::vector<Vector3> value);
    /// Texture coordinates, one per vertex, or empty.
    const std::vector<Vector2>& uv() const { return uv_; }
    void uv(std::vector<Vector2> value);
    /// Vertex colours, one per vertex, or empty (reads as white).
    const std::vector<Color>& colors() const { return colors_; }
    void colors(std::vector<Color> value);

    /// Number of index lists (at least 1).
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Grows or shrinks the list of sub-meshes (new ones are empty).
    void subMeshCount(int value);
    /// Indices of sub-mesh `subMesh`, three per triangle (empty for a bad index).
    const std::vector<int>& GetTriangles(int subMesh) const;
    /// Replaces the indices of sub-mesh `subMesh` (growing the list when needed).
    void SetTriangles(std::vector<int> triangles, int subMesh);
    /// Every sub-mesh's indices, concatenated.
    std::vector<int> triangles() const override;
    /// Replaces the whole index data with one sub-mesh.
    void triangles(std::vector<int> value);

    /// Object-space box around the vertices, as last computed or set.
    const Bounds& bounds() const override { return bounds_; }
    void bounds(const Bounds& value);

    /// Normals from the triangles: each vertex gets the normalised sum of the (angle-weighted)
    /// normals of the triangles around it. With `weldSharedPositions`, vertices at the same
    /// position share one averaged normal (smooth across seams); without it each vertex index
    /// averages only its own triangles, so split vertices keep hard edges.
    void RecalculateNormals(bool weldSharedPositions = true);
    /// Bounds from the vertices (an empty box at the origin without vertices).
    void RecalculateBounds();
    /// Hints that the mesh changes often (the renderer keeps its buffers streamable).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    /// Removes all vertex and index data (keeps the name and the dynamic hint, and the lists'
    /// storage for the next fill).
    void Clear();

    /// The lists themselves, for meshes rewritten every frame: filled in place, they keep their
    /// storage from one fill to the next. Each call counts as a change.
    std::vector<Vector3>& EditVertices();
    std::vector<Vector3>& EditNormals();
    std::vector<Vector2>& EditUv();
    std::vector<Color>& EditColors();
    /// The indices of sub-mesh `subMesh` (growing the list of sub-meshes when needed).
    std::vector<int>& EditTriangles(int subMesh = 0);

    /// True after a change until ClearDirty().
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    /// Counts changes; a renderer compares it with the version it uploaded.
    uint64_t version() const { return version_; }
    /// Number that names this mesh in the renderer's caches; a copy gets its own.
    uint64_t instanceId() const { return id_.value(); }

    /// Indices that name no vertex, or an index count that is not a multiple of three, make the
    /// mesh invalid; returns a short description of the first problem, or empty when valid.
    std::string Validate() const;

private:
    void Touch();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
    Bounds bounds_;
    bool dynamic_ = false;
    bool dirty_ = true;
    uint64_t version_ = 1;
    ResourceId id_;
};

/// Meshes load as "builtin:cube" and the other primitives, or from a JSON mesh file.
template <>
struct AssetLoader<Mesh> {
    static std::shared_ptr<Mesh> Load(const std::string& path, std::string& error);
};

}  // namespace engine
