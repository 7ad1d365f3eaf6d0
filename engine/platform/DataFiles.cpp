// Small file helpers for the data folder. WriteFileAtomic relies on rename(2) replacing the target
// in one step within a filesystem: the temporary file is complete and synced before the rename,
// and the folder is synced after it so the new name itself survives a power cut.

#include "engine/platform/DataFiles.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// The folder whose entry for `path` the caller must sync: "prefs" gives ".", "/prefs" gives "/"
// (not an empty string) and "/a/b" gives "/a".
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write(2) may accept only part of the data, so the view shrinks by what was taken until nothing
// is left. A call interrupted by a signal before writing is repeated; any other error returns
// false with errno still set for the caller to report.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Reads in 64 KiB pieces until end of file. An empty result can mean an empty file as well as a
// missing or unreadable one, so callers cannot tell these apart.
std::string ReadTextFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string contents;
    struct stat info;
    // The size is only a hint that saves reallocations; the loop below relies on read(2) returning
    // 0, so a file that grows or shrinks meanwhile is still read to its end.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // A failure halfway drops what was read, so the caller gets no truncated text. Opening
            // a folder ends here too, since reading it fails.
            contents.clear();
            break;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteFileAtomic(const std::string& path, std::string_view contents) {
    // The temporary file sits beside the target, which keeps both in one folder for the rename;
    // the process id keeps two processes from sharing a name.
    const std::string temp = Fmt("{}.tmp-{}", path, ::getpid());
    // The error number is passed in because cleanup calls such as close() may overwrite errno
    // before the message is built.
    const auto fail = [&](const char* step, int error) {
        Debug::LogError(
            Fmt("FILES: cannot write {} ({}: {}); the old file is kept", path, step, std::strerror(error)));
        ::unlink(temp.c_str());
        return false;
    };

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        Debug::LogError(Fmt("FILES: cannot write {} (create {}: {})", path, temp, std::strerror(error)));
        return false;
    }
    if (!WriteAll(fd, contents)) {
        const int error = errno;
        ::close(fd);
        return fail("write", error);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("fsync", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);

    // The new content is in place; syncing the folder only makes the rename durable. Filesystems
    // that cannot sync a folder say EINVAL, which is not a failure of this write.
    const int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP)
            Debug::LogOnce(LogLevel::Warning, "files.dirsync",
                           Fmt("FILES: cannot sync the folder of {} ({})", path, std::strerror(errno)));
        ::close(dir);
    }
    return true;
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Creates each parent from the left: "/a/b/c" tries "/a", then "/a/b". The search starts at 1
    // so that a leading slash does not give an empty prefix. On a real failure the loop stops, and
    // the final mkdir below decides the result.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) break;
    }
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    const int error = errno;
    // EEXIST is also reported when a plain file has the name, so the type is checked before this
    // counts as success.
    if (error == EEXIST && IsDirectory(path)) return true;
    Debug::LogError(Fmt("FILES: cannot create folder {} ({})", path,
                        error == EEXIST ? "something else is in the way" : std::strerror(error)));
    return false;
}

std::string JoinPath(std::string_view a, std::string_view b) {
    if (a.empty() || (!b.empty() && b.front() == '/')) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string joined(a);
    if (joined.back() != '/') joined += '/';
    joined += b;
    return joined;
}

}  // namespace engine
