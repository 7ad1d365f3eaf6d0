#include "engine/assets/MeshData.h"

#include "engine/core/Format.h"

namespace engine {
namespace {

// Constant-initialised, so installing from another file's static initialiser is safe.
AssetLoader<MeshData>::LoadFn installedLoader = nullptr;

}  // namespace

std::shared_ptr<MeshData> AssetLoader<MeshData>::Load(const std::string& path, std::string& error) {
    if (!installedLoader) {
        error = Fmt("no loader for mesh data \"{}\"", path);
        return nullptr;
    }
    return installedLoader(path, error);
}

bool AssetLoader<MeshData>::Install(LoadFn load) {
    installedLoader = load;
    return true;
}

}  // namespace engine
