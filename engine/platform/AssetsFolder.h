#pragma once

#include <string>

namespace engine {

/// Where the game's data files (scenes, prefabs, levels …) are read from.
class AssetsFolder {
public:
    /// The folder to use: `overridePath` (--assets) when given, made absolute; else
    /// "<exeDir>/../share/papercut/assets" when that folder exists (an installed game); else the
    /// source tree's assets folder built into the program, when it exists; else "<working dir>/assets"
    /// (which may not exist: the caller checks).
    static std::string Resolve(const std::string& overridePath, const std::string& exeDir);
    /// Whether `path` is an existing folder.
    static bool IsFolder(const std::string& path);
};

}  // namespace engine
