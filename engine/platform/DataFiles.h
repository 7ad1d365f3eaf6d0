#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The whole content of the file at `path`; empty when it is missing or unreadable.
std::string ReadTextFile(const std::string& path);

/// Whether `path` names an existing regular file (following symbolic links).
bool FileExists(const std::string& path);

/// Replaces the file at `path` with `contents` so that readers and crashes only ever see the old or
/// the new file whole: writes a new temporary file "<path>.tmp-<pid>-<random>" (created exclusively,
/// never through a link), syncs it, renames it over `path`, syncs the folder. Only a regular file
/// (or nothing) at `path` is replaced: a link, folder or device there is left alone. On failure logs,
/// removes the temporary file, leaves the old file as it was and returns false.
bool WriteFileAtomic(const std::string& path, std::string_view contents);

/// Removes the temporary files of WriteFileAtomic that a killed process left in `folder`: regular
/// files named "<name>.tmp-<pid>[-<random>]" whose process is gone. With `name`, only those of
/// that file. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, std::string_view name = {});

/// Creates the folder `path` and any missing parents; true when it exists as a folder afterwards.
bool EnsureDirectory(const std::string& path);

/// `a` and `b` joined with one '/'; `b` alone when it is absolute or `a` is empty.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace engine
