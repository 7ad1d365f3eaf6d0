/*
 * Chooses the per-user data folder, gets it ready and names the files inside it. The folder is
 * held nowhere: Resolve returns its path, and the caller passes that to Prepare and to the
 * functions that build file paths. Prepare moves the old log aside, so it must run before this
 * run's log is opened; a log already open would follow the rename.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/ProcessInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // The user database entry belongs to the C library, so its folder is copied into the returned
    // string.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::string DataFolder::Resolve(const std::string& overridePath) {
    if (!overridePath.empty()) return ProcessInfo::Absolute(overridePath);
    // Relative values of XDG_DATA_HOME are invalid and are ignored.
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return JoinPath(xdg, "papercut");
    std::string home = HomeFolder();
    // With no home folder at all, the path is built under the working directory.
    if (home.empty()) home = ProcessInfo::WorkingDirectory();
    return JoinPath(home, ".local/share/papercut");
}

bool DataFolder::Prepare(const std::string& folder) {
    if (!EnsureDirectory(folder) || !EnsureDirectory(JoinPath(folder, "logs"))) {
        Debug::LogError(
            Fmt("PLATFORM: cannot use the data folder {}; choose another with --data DIR", folder));
        return false;
    }
    const std::string log = LogFile(folder);
    // Failing to move the old log is only a warning; the folder is still usable and the result
    // stays true.
    if (FileExists(log) && std::rename(log.c_str(), (log + ".1").c_str()) != 0)
        Debug::LogWarning(
            Fmt("PLATFORM: cannot keep the previous log as {}.1 ({})", log, std::strerror(errno)));
    return true;
}

std::string DataFolder::PrefsFile(const std::string& folder) {
    return JoinPath(folder, "prefs.sqlite");
}

std::string DataFolder::LogFile(const std::string& folder) {
    return JoinPath(folder, "logs/papercut.log");
}

}  // namespace engine
