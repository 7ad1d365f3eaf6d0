/*
 * Tries the candidate asset folders in order of preference; the override and the last fallback are
 * returned without a check that they exist, while the two between them must be real folders.
 */
#include "engine/platform/AssetsFolder.h"

#include "engine/platform/DataFiles.h"
#include "engine/platform/ProcessInfo.h"

#include <sys/stat.h>

namespace engine {

bool AssetsFolder::IsFolder(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string AssetsFolder::Resolve(const std::string& overridePath, const std::string& exeDir) {
    if (!overridePath.empty()) return ProcessInfo::Absolute(overridePath);
    if (!exeDir.empty()) {
        const std::string installed = JoinPath(exeDir, "../share/papercut/assets");
        if (IsFolder(installed)) return installed;
    }
#ifdef PAPERCUT_DEFAULT_ASSETS
    if (IsFolder(PAPERCUT_DEFAULT_ASSETS)) return PAPERCUT_DEFAULT_ASSETS;
#endif
    return JoinPath(ProcessInfo::WorkingDirectory(), "assets");
}

}  // namespace engine
