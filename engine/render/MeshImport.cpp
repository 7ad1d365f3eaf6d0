// Mesh assets: "builtin:" primitives made in code, or a JSON file with the vertex streams and
// one index list per sub-mesh. Meshes also serve as the asset database's MeshData, so code that
// only reads triangles (colliders) shares the very object the renderer draws.
#include "engine/assets/Assets.h"
#include "engine/assets/AssetsLog.h"
#include "engine/assets/MeshData.h"
#include "engine/assets/Visitor.h"
#include "engine/core/Format.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

namespace {

// The JSON form of a mesh file.
struct MeshFile {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    std::vector<std::vector<int>> subMeshes;

    void Reflect(Visitor& v) {
        v.Field("vertices", vertices);
        v.Field("normals", normals);
        v.Field("uv", uv);
        v.Field("colors", colors);
        v.Field("triangles", triangles);
        v.Field("subMeshes", subMeshes);
    }
};

}  // namespace

std::shared_ptr<Mesh> AssetLoader<Mesh>::Load(const std::string& path, std::string& error) {
    constexpr std::string_view kBuiltin = "builtin:";
    if (path.rfind(kBuiltin, 0) == 0) {
        auto mesh = std::make_shared<Mesh>();
        if (!MeshPrimitives::Create(std::string_view(path).substr(kBuiltin.size()), *mesh)) {
            error = Fmt("no built-in mesh \"{}\" (cube, plane, quad, cylinder, sphere, prism)", path);
            return nullptr;
        }
        return mesh;
    }
    MeshFile file;
    if (!detail::ReadRecordFile(
            path, "Mesh", [](void* o, Visitor& v) { static_cast<MeshFile*>(o)->Reflect(v); }, &file, error))
        return nullptr;
    auto mesh = std::make_shared<Mesh>(path);
    const bool hadNormals = !file.normals.empty();
    mesh->vertices(std::move(file.vertices));
    mesh->normals(std::move(file.normals));
    mesh->uv(std::move(file.uv));
    mesh->colors(std::move(file.colors));
    if (!file.subMeshes.empty()) {
        for (size_t i = 0; i < file.subMeshes.size(); ++i)
            mesh->SetTriangles(std::move(file.subMeshes[i]), static_cast<int>(i));
    } else {
        mesh->triangles(std::move(file.triangles));
    }
    const std::string problem = mesh->Validate();
    if (!problem.empty()) {
        assets_detail::Report(Fmt("[{}] Mesh: {}", path, problem));
        error = Fmt("mesh \"{}\" is not valid", path);
        return nullptr;
    }
    if (!hadNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

namespace {

// Mesh data at a path is the mesh asset at that path, loaded once through the mesh cache.
std::shared_ptr<MeshData> LoadMeshData(const std::string& path, std::string& error) {
    return std::static_pointer_cast<Mesh>(
        Assets::Find(typeid(Mesh), path, Asset<Mesh>().ToHandle().load, error));
}

[[maybe_unused]] const bool meshDataLoaderInstalled = AssetLoader<MeshData>::Install(&LoadMeshData);

}  // namespace

}  // namespace engine
