// PlayerPrefs is a static front for one PrefsStore. Opening a file that fails its checks keeps the
// bad file (and its journal siblings) under a timestamped name so nothing the player had is
// destroyed, then starts a fresh store at the same path. When no file store can be had at all the
// game keeps running on an in-memory store and says so in the log. What can still be read of a
// damaged file is copied into the fresh store, and only the newest kKeptCorruptCopies files moved
// aside are kept. A file the game may read but not write is not damaged: it opens read-only.

#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace engine {
namespace {

constexpr const char* kSiblings[] = {"-wal", "-shm"};
// Moved-aside stores kept next to the live one; older ones are removed.
constexpr size_t kKeptCorruptCopies = 3;

struct PrefsState {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    std::string path;  // empty while the in-memory store is used
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

bool PathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool AnyStoreFileExists(const std::string& path) {
    if (PathExists(path)) return true;
    for (const char* suffix : kSiblings)
        if (PathExists(path + suffix)) return true;
    return false;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store and its siblings to "<path>.corrupt-<stamp>" (+ "-wal", "-shm"), so the moved
// files still open together. Returns the new path, or empty (with `error`) when the store file
// itself could not be moved.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; AnyStoreFileExists(target); ++n)
        target = Fmt("{}-{}", base, n);
    if (PathExists(path) && std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return {};
    }
    for (const char* suffix : kSiblings) {
        const std::string sibling = path + suffix;
        if (PathExists(sibling) && std::rename(sibling.c_str(), (target + suffix).c_str()) != 0) {
            // A journal left at the old name would be replayed into the fresh store: drop it.
            Debug::LogWarning(
                Fmt("PREFS: cannot move {} aside ({}); removing it", sibling, std::strerror(errno)));
            std::remove(sibling.c_str());
        }
    }
    return target;
}

// Removes all but the newest kKeptCorruptCopies stores moved aside from `path` (regular files
// named "<name>.corrupt-<stamp>[-n]", with their journal siblings). The stamps sort by time.
void CapCorruptCopies(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".corrupt-";
    std::vector<std::string> copies;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) != 0) continue;
            if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
            struct stat info;
            const std::string full = folder + "/" + name;
            if (::lstat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) copies.push_back(name);
        }
        ::closedir(dir);
    }
    if (copies.size() <= kKeptCorruptCopies) return;
    // Oldest first: the stamp orders them, and "-n" follows the copy of the same second it joins.
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        const std::string sa = a.substr(prefix.size(), 15), sb = b.substr(prefix.size(), 15);
        if (sa != sb) return sa < sb;
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (size_t i = 0; i + kKeptCorruptCopies < copies.size(); ++i) {
        const std::string full = folder + "/" + copies[i];
        std::remove(full.c_str());
        for (const char* suffix : kSiblings)
            std::remove((full + suffix).c_str());
    }
}

std::unique_ptr<PrefsStore> OpenMemory() {
    PrefsOpenFailure failure;
    std::string reason;
    auto store = PrefsStore::Open(":memory:", failure, reason);
    if (!store)
        Debug::LogOnce(LogLevel::Error, "prefs.memory", Fmt("PREFS: no in-memory store ({})", reason));
    return store;
}

// The store every call uses: the open file, or an in-memory one made on first use.
PrefsStore* Current(PrefsState& s) {
    if (!s.store) s.store = OpenMemory();
    return s.store.get();
}

}  // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.path.clear();

    PrefsOpenFailure failure;
    std::string reason;
    auto store = PrefsStore::Open(filePath, failure, reason);
    if (!store && failure == PrefsOpenFailure::ReadOnly) {
        // Another user's store, a read-only folder: the progress is shown, nothing is changed.
        std::string why;
        store = PrefsStore::OpenReadOnly(filePath, why);
        if (store) {
            Debug::LogWarning(
                Fmt("PREFS: store {} is read-only ({}); progress is read from it, changes are not kept",
                    filePath, reason));
            s.store = std::move(store);
            s.path = filePath;
            return true;
        }
        reason = Fmt("{}, and reading it failed: {}", reason, why);
        failure = PrefsOpenFailure::Transient;
    }
    if (!store && failure == PrefsOpenFailure::Denied) {
        Debug::LogError(
            Fmt("PREFS: cannot read store {} ({}); it is left as it is and preferences will not be "
                "kept this session",
                filePath, reason));
        return false;
    }
    if (!store && failure == PrefsOpenFailure::Unusable && AnyStoreFileExists(filePath)) {
        std::string error;
        const std::string moved = MoveAside(filePath, error);
        if (moved.empty()) {
            Debug::LogError(Fmt("PREFS: store {} is unusable ({}) and cannot be moved aside ({})", filePath,
                                reason, error));
        } else {
            Debug::LogWarning(
                Fmt("PREFS: store {} is unusable ({}); moved it to {} and started a fresh store", filePath,
                    reason, moved));
            store = PrefsStore::Open(filePath, failure, reason);
            if (store) {
                if (const int kept = PrefsStore::Salvage(moved, *store); kept > 0)
                    Debug::LogWarning(
                        Fmt("PREFS: copied {} entries that could still be read from {}", kept, moved));
            }
            CapCorruptCopies(filePath);
        }
    }
    if (!store) {
        Debug::LogError(Fmt("PREFS: cannot open store {} ({}); preferences will not be kept this session",
                            filePath, reason));
        return false;
    }
    s.store = std::move(store);
    s.path = filePath;
    return true;
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.path.clear();
}

std::string PlayerPrefs::filePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    int value = defaultValue;
    PrefsStore* store = Current(s);
    return store && store->FindInt(key, value) ? value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->WriteInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    float value = defaultValue;
    PrefsStore* store = Current(s);
    return store && store->FindFloat(key, value) ? value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->WriteFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    std::string value;
    PrefsStore* store = Current(s);
    return store && store->FindString(key, value) ? value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->WriteString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    PrefsStore* store = Current(s);
    return store && store->Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->Delete(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->DeleteAll();
}

std::vector<PrefsEntry> PlayerPrefs::Entries() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    PrefsStore* store = Current(s);
    return store ? store->Rows() : std::vector<PrefsEntry>{};
}

void PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (PrefsStore* store = Current(s)) store->Checkpoint();
}

// The open store: closed, so that the next use starts an empty in-memory one.
PC_PROCESS_STATE_RESET(Engine, "player prefs", [] { PlayerPrefs::Close(); });

}  // namespace engine
