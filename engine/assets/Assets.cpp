/*
 * Keeps one cache of loaded assets for the whole process, keyed by type and path, and turns JSON
 * files into records, materials and meshes. A load enters through Find, which answers from the
 * cache or calls the loader it was given and stores either the object or the reason for the
 * failure. The loaders read and check the file, log the details of what is wrong with it and hand
 * a short reason back through `error`. A loader may call Find again for assets it depends on, so
 * the cache can change while a load is running.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Format.h"
#include "engine/platform/DataFiles.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"

#include <map>
#include <utility>

#ifndef PAPERCUT_DEFAULT_ASSETS
#define PAPERCUT_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {

// A null object with `loading` false is a remembered failure, and `error` then holds the text
// later lookups get. `loading` is true only while the loader runs.
struct Entry {
    std::shared_ptr<void> object;
    std::string error;
    bool loading = false;
};

struct Cache {
    std::string root = PAPERCUT_DEFAULT_ASSETS;
    // The type is part of the key, so one path asked for as two types gives two entries, each made
    // by its own loader.
    std::map<std::pair<std::type_index, std::string>, Entry> entries;
};

Cache& Get() {
    // Built on the first call, so static objects elsewhere can use the cache whatever their own
    // order of construction.
    static Cache cache;
    return cache;
}

// Asset paths stay inside the assets folder: no absolute paths, no ".." parts.
bool LeavesRoot(std::string_view path) {
    if (!path.empty() && path[0] == '/') return true;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // Only a whole part equal to ".." counts: "a/../b" is refused at its second part, while
        // "a..b/c" passes. With no slash left, the substring is the rest of the path, so the last
        // part is tested too.
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return false;
}

}  // namespace

void Assets::SetRoot(std::string folder) {
    Get().root = std::move(folder);
    // The keys hold relative paths, so entries from the old folder would otherwise answer for
    // files of the new one.
    Clear();
}

const std::string& Assets::root() {
    return Get().root;
}

std::string Assets::FullPath(std::string_view path) {
    return JoinPath(Get().root, path);
}

std::shared_ptr<void> Assets::Find(std::type_index type, const std::string& path, AssetHandle::LoadFn load,
                                   std::string& error) {
    auto& entries = Get().entries;
    const auto key = std::make_pair(type, path);
    if (auto it = entries.find(key); it != entries.end()) {
        // A slot still marked here belongs to a load further up the call stack, as when A loads B
        // and B asks for A. Failing this inner request ends the recursion; the outer call still
        // fills the slot.
        if (it->second.loading) {
            error = Fmt("asset \"{}\" includes itself", path);
            return nullptr;
        }
        if (!it->second.object) error = it->second.error;
        return it->second.object;
    }
    // This refusal and the next return before a slot is made, so they are not remembered and do
    // not count in cachedCount.
    if (!load) {
        error = Fmt("no loader for asset \"{}\"", path);
        return nullptr;
    }
    if (LeavesRoot(path)) {
        error = Fmt("asset path \"{}\" leaves the assets folder", path);
        return nullptr;
    }
    entries[key].loading = true;
    std::string why;
    std::shared_ptr<void> object = load(path, why);
    // Loading may have loaded (or cleared) other entries; look the slot up again.
    Entry& entry = entries[key];
    // If the loader cleared the cache, this slot is a new one, so all three fields are written
    // again.
    entry.loading = false;
    entry.object = object;
    // The loader's own reason wins; the general text stands in when it left none, so a stored
    // failure never has an empty reason.
    entry.error =
        object ? std::string() : (why.empty() ? Fmt("asset \"{}\" could not be loaded", path) : why);
    if (!object) error = entry.error;
    return object;
}

void Assets::Clear() {
    Get().entries.clear();
}

size_t Assets::cachedCount() {
    return Get().entries.size();
}

void Assets::ReportLoadFailure(const std::string& error) {
    assets_detail::Report(error);
}

namespace detail {

bool ReadRecordFile(const std::string& path, std::string_view typeName, void (*reflect)(void*, Visitor&),
                    void* object, std::string& error) {
    // Fails only when the file cannot be read or its top level is not an object. Once the walk has
    // run the result is true, whatever the reader reported about single fields.
    Json j;
    if (!assets_detail::ReadJsonFile(path, j, error)) return false;
    if (!j.is_object()) {
        assets_detail::Report(Fmt("[{}] {}", path, json::Expected(Fmt("a {} object", typeName), j)));
        error = Fmt("asset \"{}\" is not a {} record", path, typeName);
        return false;
    }
    ReadSource source;
    source.file = path;
    source.typeName = typeName;
    JsonReader reader(j, source, ReadPass::Both);
    reflect(object, reader);
    // Has to follow the walk, which is what shows the keys the type asks for.
    reader.ReportUnknown();
    return true;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Materials

std::shared_ptr<Material> AssetLoader<Material>::Load(const std::string& path, std::string& error) {
    Json j;
    if (!assets_detail::ReadJsonFile(path, j, error)) return nullptr;
    if (!j.is_object()) {
        assets_detail::Report(Fmt("[{}] {}", path, json::Expected("a Material object", j)));
        error = Fmt("asset \"{}\" is not a material", path);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // Set before the keys are read, so a file without "name" gives a material named after its
    // path.
    material->name = path;
    auto problem = [&](std::string_view field, std::string_view message) {
        // For the entry "gloss" under "floats" in m.json the line begins "[m.json]
        // Material.floats.gloss:".
        assets_detail::Report(Fmt("[{}] Material.{}: {}", path, field, message));
    };
    // Goes by the keys present in the file, so a key left out keeps the material's default. A bad
    // value is reported and the loop moves on: one wrong field does not fail the material.
    for (const auto& [key, value] : j.items()) {
        std::string why;
        if (key == "name") {
            if (!json::ToString(value, material->name, why)) problem(key, why);
        } else if (key == "shader") {
            std::string shader;
            if (json::ToString(value, shader, why))
                material->shader(shader);
            else
                problem(key, why);
        } else if (key == "color") {
            Color c;
            if (json::ToColor(value, c, why))
                material->color(c);
            else
                problem(key, why);
        } else if (key == "texture") {
            std::string texture;
            // A null here is a valid value that sets an empty texture, not a type error.
            if (value.is_null())
                material->mainTexture({});
            else if (json::ToString(value, texture, why))
                material->mainTexture(texture);
            else
                problem(key, why);
        } else if (key == "floats" || key == "colors" || key == "vectors") {
            if (!value.is_object()) {
                problem(key, json::Expected("an object of named properties", value));
                continue;
            }
            for (const auto& [name, v] : value.items()) {
                const std::string field = Fmt("{}.{}", key, name);
                if (key == "floats") {
                    float f;
                    if (json::ToFloat(v, f, why))
                        material->SetFloat(name, f);
                    else
                        problem(field, why);
                } else if (key == "colors") {
                    Color c;
                    if (json::ToColor(v, c, why))
                        material->SetColor(name, c);
                    else
                        problem(field, why);
                } else {
                    Vector4 vec;
                    if (json::ToVector(v, vec, why))
                        material->SetVector(name, vec);
                    else
                        problem(field, why);
                }
            }
        } else {
            problem(key, "unknown field");
        }
    }
    return material;
}

// ---------------------------------------------------------------------------------------
// Meshes

namespace {

// The JSON form of a mesh file.
struct MeshFile {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    // When this has entries, `triangles` is ignored and list i becomes submesh i.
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
    // Matches at position 0 only. For "builtin:cube" the eight characters of the prefix are
    // dropped and "cube" is looked up; no file is read.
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
    // Must be read before the move below takes the normals out of `file`.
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
    // Runs before normals and bounds are worked out, so neither is computed for a mesh that is
    // about to be rejected.
    const std::string problem = mesh->Validate();
    if (!problem.empty()) {
        assets_detail::Report(Fmt("[{}] Mesh: {}", path, problem));
        error = Fmt("mesh \"{}\" is not valid", path);
        return nullptr;
    }
    // Normals given in the file are kept as written.
    if (!hadNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
