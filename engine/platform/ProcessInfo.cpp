/*
 * Answers questions about the running process through Linux's /proc and the C library, and keeps
 * no state. A failed lookup gives an empty string or -1.
 */
#include "engine/platform/ProcessInfo.h"

#include "engine/platform/DataFiles.h"

#include <climits>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace engine {

std::string ProcessInfo::ExecutableDirectory() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the path is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // For "/game" the slash is at index 0 and substr would give an empty string, which here means
    // failure.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProcessInfo::WorkingDirectory() {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return {};
    return buffer;
}

std::string ProcessInfo::Absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return JoinPath(WorkingDirectory(), path);
}

int64_t ProcessInfo::PeakResidentKiB() {
    std::istringstream status(ReadTextFile("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        // "VmHWM:" is six characters long; extraction skips the blanks after it and stops before
        // the unit.
        std::istringstream fields(line.substr(6));
        int64_t kib = -1;
        if (fields >> kib) return kib;
    }
    return -1;
}

}  // namespace engine
