#pragma once

#include "engine/assets/Asset.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

/// The asset database: loads each asset (material, mesh, prefab, record) once per path and hands
/// out shared pointers to it. Paths are relative to the assets folder — PAPERCUT_DEFAULT_ASSETS
/// unless SetRoot chose another; they may not be absolute nor contain ".." — except "builtin:"
/// names, which are made in code. A path that
/// fails to load is remembered too, so the failure is reported once and not retried.
class Assets {
public:
    /// Uses `folder` from now on (and forgets everything loaded from the old one).
    static void SetRoot(std::string folder);
    static const std::string& root();
    /// `path` under the assets folder (absolute paths are kept).
    static std::string FullPath(std::string_view path);
    /// Whether `path` is absolute or climbs out with "..": such paths are never read.
    static bool LeavesRoot(std::string_view path);

    /// The asset of kind T at `path`; none (and a log line) when it cannot be loaded.
    template <typename T>
    static Asset<T> Load(std::string_view path) {
        std::string error;
        AssetHandle h;
        h.type = typeid(T);
        const std::string p(path);
        auto object = Find(h.type, p, Asset<T>().ToHandle().load, error);
        if (!object) {
            ReportLoadFailure(error);
            return Asset<T>(p, nullptr);
        }
        return Asset<T>(p, std::static_pointer_cast<T>(object));
    }

    /// Type-erased load through the cache; null with a short reason on failure (not logged here).
    static std::shared_ptr<void> Find(std::type_index type, const std::string& path, AssetHandle::LoadFn load,
                                      std::string& error);

    /// Forgets every cached asset (users keep theirs alive through their shared pointers).
    static void Clear();
    /// Number of cached paths (loaded or failed).
    static size_t cachedCount();

private:
    static void ReportLoadFailure(const std::string& error);
};

}  // namespace engine
