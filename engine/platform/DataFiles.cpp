// Small file helpers for the data folder. WriteFileAtomic relies on rename(2) replacing the target
// in one step within a filesystem: the temporary file is complete and synced before the rename,
// and the folder is synced after it so the new name itself survives a power cut. The temporary
// name carries the process id (so a later start can tell a dead writer's leftovers) and random
// letters (so nobody can plant a link there beforehand), and it is created with O_EXCL and
// O_NOFOLLOW, so the write never lands in a file that was already there.

#include "engine/platform/DataFiles.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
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

// Sixteen random hexadecimal digits for a temporary name.
std::string RandomSuffix() {
    unsigned char bytes[8] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got < sizeof bytes) {
        // No random source: the time still makes the name hard to guess ahead.
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t mix =
            static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(now.tv_sec);
        std::memcpy(bytes, &mix, sizeof bytes);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0xf];
    }
    return out;
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// The process id in a temporary name's tail after ".tmp-" ("<pid>" or "<pid>-<hex>"), or 0 when
// the tail is not one.
pid_t TemporaryOwner(std::string_view tail) {
    pid_t pid = 0;
    size_t i = 0;
    for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9'; ++i) {
        if (pid > 100000000) return 0;
        pid = pid * 10 + (tail[i] - '0');
    }
    if (i == 0) return 0;
    if (i == tail.size()) return pid;
    if (tail[i] != '-' || i + 1 == tail.size()) return 0;
    for (size_t j = i + 1; j < tail.size(); ++j) {
        const char c = tail[j];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    }
    return pid;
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
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        Debug::LogError(
            Fmt("FILES: cannot write {} ({} is there); it is left as it is", path, KindOf(existing.st_mode)));
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = Fmt("{}.tmp-{}-{}", path, ::getpid(), RandomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    const auto fail = [&](const char* step, int error) {
        Debug::LogError(
            Fmt("FILES: cannot write {} ({}: {}); the old file is kept", path, step, std::strerror(error)));
        ::unlink(temp.c_str());
        return false;
    };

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

int RemoveStaleTemporaries(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        const size_t at = entryName.rfind(".tmp-");
        if (at == std::string_view::npos || at == 0) continue;
        if (!name.empty() && entryName.substr(0, at) != name) continue;
        const pid_t owner = TemporaryOwner(entryName.substr(at + 5));
        if (owner <= 0) continue;
        // A writer that still runs may be about to rename its file.
        if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string full = JoinPath(folder, entryName);
        struct stat info;
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        Debug::Log(Fmt("FILES: removed {} temporary file{} left in {} by a run that stopped while writing",
                       removed, removed == 1 ? "" : "s", folder));
    return removed;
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
