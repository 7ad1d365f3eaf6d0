#pragma once

#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Why a store file could not be started.
enum class PrefsOpenFailure {
    None,
    /// Not a database, corrupt, wrong schema or otherwise unreadable: move it aside.
    Unusable,
    /// Locked by another process, disk full, out of memory: the file may be fine, leave it alone.
    Transient,
    /// The file (or its folder) may be read but not written: open it read-only, never move it.
    ReadOnly,
    /// The file may not even be read (permissions): leave it alone.
    Denied,
};

/// One SQLite connection holding the preference table, with its statements prepared once.
class PrefsStore {
public:
    /// Kind column of a row; the three kinds never read as each other.
    enum class Kind : int { Int = 1, Float = 2, String = 3 };

    /// Opens and checks the store at `path` (":memory:" for a private in-memory store). On failure
    /// returns null and fills `failure` and `reason`.
    static std::unique_ptr<PrefsStore> Open(const std::string& path, PrefsOpenFailure& failure,
                                            std::string& reason);
    /// Opens a store that may only be read (see PrefsOpenFailure::ReadOnly): its values read as
    /// usual and every write is refused, with one log line for the whole session. Null (with
    /// `reason`) when it cannot be read or fails its checks.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::string& path, std::string& reason);
    /// Copies every row that can still be read from the damaged store file at `path` (opened
    /// read-only, left as it is) into `into`; returns how many were copied.
    static int Salvage(const std::string& path, PrefsStore& into);
    ~PrefsStore();
    /// Whether writes are refused (a store opened with OpenReadOnly).
    bool readOnly() const { return readOnly_; }
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Reads the int under `key` into `out`; false when absent, of another kind, or on error.
    bool FindInt(std::string_view key, int& out);
    /// Reads the float under `key` into `out`; false when absent, of another kind, or on error.
    bool FindFloat(std::string_view key, float& out);
    /// Reads the string under `key` into `out`; false when absent, of another kind, or on error.
    bool FindString(std::string_view key, std::string& out);
    /// Whether a row exists for `key` (false on error).
    bool Has(std::string_view key);

    /// Stores an int under `key`, committed before returning (errors are logged once per kind).
    void WriteInt(std::string_view key, int value);
    /// Stores a float under `key`, committed before returning.
    void WriteFloat(std::string_view key, float value);
    /// Stores a string under `key`, committed before returning.
    void WriteString(std::string_view key, std::string_view value);
    /// Removes one key, committed before returning.
    void Delete(std::string_view key);
    /// Removes every key, committed before returning.
    void DeleteAll();
    /// Every row of a known kind, by key.
    std::vector<PrefsEntry> Rows();
    /// Copies the journal into the store file with full syncs.
    void Checkpoint();

private:
    explicit PrefsStore(sqlite3* db) : db_(db) {}
    bool Prepare(std::string& reason);
    /// Whether the file holds our table (or nothing at all: `empty`), without writing to it.
    bool CheckSchema(bool& empty, std::string& reason);
    /// Looks `key` up with the select statement; leaves it on the row when found of `kind`.
    bool StepSelect(std::string_view key, Kind kind, const char* op);
    bool StepWrite(std::string_view key, const char* op);
    void Report(const char* op, std::string_view key, int rc);
    /// False (logged once) when the store refuses writes.
    bool Writable(const char* op, std::string_view key);
    /// Copies the rows `sql` walks (key, kind, ival, fval, sval) into `into` until the end or the
    /// first unreadable page; returns how many were copied.
    int CopyRows(const char* sql, PrefsStore& into);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool readOnly_ = false;
    std::string path_;
};

}  // namespace engine
