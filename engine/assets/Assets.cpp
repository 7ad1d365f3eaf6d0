/*
 * Keeps one process-wide cache of loaded assets and fills it on demand through the loader the
 * caller passes in. Find answers from a finished entry, be it an object or a remembered failure,
 * or else runs the loader with the entry marked as loading. ReadRecordFile does the reading for
 * JSON records and can lead back into Find when a record names other assets. A change of root
 * drops the cache, because its keys hold paths relative to that root.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetsLog.h"
#include "engine/assets/JsonFiles.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/DataFiles.h"

#include <map>
#include <utility>

#ifndef PAPERCUT_DEFAULT_ASSETS
#define PAPERCUT_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {

// A finished entry has either an object or, after a failed load, a null object with the reason in
// `error`.
struct Entry {
    std::shared_ptr<void> object;
    std::string error;
    bool loading = false;
};

struct Cache {
    std::string root = PAPERCUT_DEFAULT_ASSETS;
    std::map<std::pair<std::type_index, std::string>, Entry> entries;
};

Cache& Get() {
    // Built on first use, so it is there even for callers that run during static initialisation.
    static Cache cache;
    return cache;
}

// Asset paths stay inside the assets folder: no absolute paths, no ".." parts.
}  // namespace

bool Assets::LeavesRoot(std::string_view path) {
    if (!path.empty() && path[0] == '/') return true;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes.
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return false;
}

void Assets::SetRoot(std::string folder) {
    Get().root = std::move(folder);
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
    // The type is part of the key, so one path loaded as two types gets two entries and an object
    // is not handed out as the wrong type.
    const auto key = std::make_pair(type, path);
    if (auto it = entries.find(key); it != entries.end()) {
        if (it->second.loading) {
            error = Fmt("asset \"{}\" includes itself", path);
            return nullptr;
        }
        if (!it->second.object) error = it->second.error;
        return it->second.object;
    }
    if (!load) {
        error = Fmt("no loader for asset \"{}\"", path);
        return nullptr;
    }
    if (LeavesRoot(path)) {
        error = Fmt("asset path \"{}\" leaves the assets folder", path);
        return nullptr;
    }
    // Set before the loader runs, so that a nested Find for the same key stops with an error
    // instead of recursing without end.
    entries[key].loading = true;
    std::string why;
    std::shared_ptr<void> object = load(path, why);
    // Loading may have loaded (or cleared) other entries; look the slot up again.
    Entry& entry = entries[key];
    entry.loading = false;
    entry.object = object;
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
    reader.ReportUnknown();
    // A field that cannot be read does not fail the load: the reader reports it and the record is
    // still used.
    return true;
}

}  // namespace detail

// The assets folder and everything loaded from it.
PC_PROCESS_STATE_RESET(Engine, "assets", [] { Assets::SetRoot(PAPERCUT_DEFAULT_ASSETS); });

}  // namespace engine
