#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The triangles of a mesh as code that only reads them sees it (colliders, bounds queries), so
/// that such code needs no renderer. The renderer's Mesh is one; an Asset<MeshData> at a path is
/// the same object as the Asset<Mesh> at that path.
class MeshData {
public:
    virtual ~MeshData() = default;

    /// Positions (object space).
    virtual const std::vector<Vector3>& vertices() const = 0;
    /// Every sub-mesh's indices, concatenated, three per triangle.
    virtual std::vector<int> triangles() const = 0;
    /// Object-space box around the vertices, as last computed or set.
    virtual const Bounds& bounds() const = 0;

protected:
    MeshData() = default;
    MeshData(const MeshData&) = default;
    MeshData& operator=(const MeshData&) = default;
};

/// Mesh data loads through the loader the module that owns meshes installs at start-up (the
/// renderer installs one that hands out its Mesh assets); without one, loading fails.
template <>
struct AssetLoader<MeshData> {
    using LoadFn = std::shared_ptr<MeshData> (*)(const std::string& path, std::string& error);

    static std::shared_ptr<MeshData> Load(const std::string& path, std::string& error);
    /// Makes `load` the loader of mesh data (one per program; the last one installed wins).
    static bool Install(LoadFn load);
};

}  // namespace engine
