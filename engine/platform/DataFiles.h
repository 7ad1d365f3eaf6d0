#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The whole content of the file at `path`; empty when it is missing or unreadable.
std::string ReadTextFile(const std::string& path);

/// Whether `path` names an existing regular file (following symbolic links).
bool FileExists(const std::string& path);

/// Replaces the file at `path` with `contents` so that readers and crashes only ever see the old or
/// the new file whole: writes "<path>.tmp-<pid>", syncs it, renames it over `path`, syncs the folder.
/// On failure logs, removes the temporary file, leaves the old file as it was and returns false.
bool WriteFileAtomic(const std::string& path, std::string_view contents);

/// Creates the folder `path` and any missing parents; true when it exists as a folder afterwards.
bool EnsureDirectory(const std::string& path);

/// `a` and `b` joined with one '/'; `b` alone when it is absolute or `a` is empty.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace engine
