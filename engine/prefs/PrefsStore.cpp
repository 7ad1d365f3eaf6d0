// The preference store is one SQLite table:
//
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID
//
// `kind` says which of the three value columns holds the value, so an int never reads as a float.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every write is its own
// autocommit transaction. In WAL mode a commit appends the changed pages to the -wal file with
// write(2) before the call returns, so the data sits in the kernel's page cache: a game that
// crashes or is killed right after loses nothing, and SQLite replays or ignores the last frames on
// the next open, so the file always opens. Only an operating-system crash or a power cut can drop
// the last few commits (never corrupting the file). synchronous=FULL would close that gap at the
// price of an fsync per write (milliseconds on a real disk, every time the score changes), so the
// journal is instead synced by checkpoints: SQLite's automatic one every thousand pages and
// PlayerPrefs::Save().
//
// Speed: every statement is prepared once per connection, and the connection holds the file in
// exclusive locking mode. Without it each read takes and drops file locks (several system calls,
// about four times the cost of the lookup itself); with it a read is one b-tree lookup and the
// journal index lives in memory instead of a -shm file. The price is that while the game runs no
// other process can open the store: a second copy of the game gets "busy", leaves the file alone
// and plays on an in-memory store.
//
// Opening checks the file before writing anything to it (header, integrity, schema), so a file
// that fails is moved aside byte for byte as it was found, journal included. A file that may be
// read but not written (another user's, a read-only folder) is not damaged: it opens read-only
// and refuses writes; one that may not be read at all is left alone. Salvage reads what it can
// of a damaged file: the rows in key order up to the first unreadable page, then in reverse
// order down to it, so one bad page loses only the rows it held.

#include "engine/prefs/PrefsStore.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Milliseconds a call waits when another process (a tool) holds the write lock.
constexpr int kBusyTimeoutMs = 250;
constexpr int kSchemaVersion = 1;

struct Column {
    const char* name;
    const char* type;
    int pk;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1},  {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0},
    {"fval", "REAL", 0}, {"sval", "TEXT", 0},
};

// Resets a statement when the call that used it ends, whatever the outcome.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() { sqlite3_reset(stmt); }
};

PrefsOpenFailure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return PrefsOpenFailure::Transient;
        default:
            return PrefsOpenFailure::Unusable;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs one statement that returns a single text value (a pragma); false on error.
bool QueryText(sqlite3* db, const char* sql, std::string& out, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) out = ColumnText(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return true;
    }
    return false;
}

// Looks at the file before SQLite does: SQLite deletes or rewrites the journal files of a store it
// fails to read, and those must reach the moved-aside copy untouched. A missing or empty file is
// fine (a new store); anything else must be a regular file starting with SQLite's magic string.
PrefsOpenFailure CheckFile(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return PrefsOpenFailure::None;
        reason = Fmt("cannot read the file: {}", std::strerror(error));
        return error == EACCES || error == EPERM ? PrefsOpenFailure::Denied : PrefsOpenFailure::Unusable;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        reason = "not a regular file";
    } else if (info.st_size > 0) {
        static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
        char header[sizeof kMagic] = {};
        ok = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
             std::memcmp(header, kMagic, sizeof kMagic) == 0;
        if (!ok) reason = "not a database: wrong header";
    }
    ::close(fd);
    return ok ? PrefsOpenFailure::None : PrefsOpenFailure::Unusable;
}

// Whether the store at `path` could be written: the file itself, or its folder when it is absent.
// Asked before SQLite opens it, which would quietly fall back to reading.
bool MayWrite(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::access(folder.c_str(), W_OK) == 0;
}

// Binds text without copying; an empty view binds '' rather than NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path, PrefsOpenFailure& failure,
                                             std::string& reason) {
    failure = PrefsOpenFailure::None;
    reason.clear();
    const bool memory = path == ":memory:";
    if (!memory) {
        failure = CheckFile(path, reason);
        if (failure != PrefsOpenFailure::None) return nullptr;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle exists even when opening failed and must be closed, so the store owns it at once.
    std::unique_ptr<PrefsStore> store(new PrefsStore(db));
    const auto fail = [&](int code, std::string why) -> std::unique_ptr<PrefsStore> {
        failure = Classify(code);
        for (char& c : why) {
            if (c == '\n') c = ' ';  // one log line
        }
        reason = std::move(why);
        return nullptr;
    };
    if (!db) return fail(SQLITE_NOMEM, "out of memory");
    if (rc != SQLITE_OK) return fail(rc, Fmt("open: {}", sqlite3_errmsg(db)));
    sqlite3_extended_result_codes(db, 1);
    // Until the checks pass, closing must not fold the journal into a file that may be moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!memory && sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db), Fmt("locking: {}", sqlite3_errmsg(db)));
    if (!memory && (sqlite3_db_readonly(db, "main") == 1 || !MayWrite(path))) {
        failure = PrefsOpenFailure::ReadOnly;
        reason = "the file or its folder is read-only";
        return nullptr;
    }

    // Read-only checks first: a file that fails them is moved aside exactly as it was found.
    std::string value;
    int code = SQLITE_OK;
    if (!QueryText(db, "PRAGMA integrity_check(1)", value, code))
        return fail(code, Fmt("integrity check: {}", sqlite3_errmsg(db)));
    if (value != "ok") return fail(SQLITE_CORRUPT, Fmt("integrity check: {}", value));
    bool empty = false;
    if (!store->CheckSchema(empty, reason)) {
        failure = PrefsOpenFailure::Unusable;
        return nullptr;
    }

    if (!QueryText(db, "PRAGMA journal_mode=WAL", value, code))
        return fail(code, Fmt("journal: {}", sqlite3_errmsg(db)));
    if (!memory && value != "wal") return fail(SQLITE_CANTOPEN, Fmt("journal mode stays \"{}\"", value));
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db), Fmt("synchronous: {}", sqlite3_errmsg(db)));
    if (empty) {
        // One transaction, so a crash never leaves a table without its version.
        const std::string create = Fmt(
            "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
            "fval REAL, sval TEXT) WITHOUT ROWID; PRAGMA user_version={}; COMMIT;",
            kSchemaVersion);
        if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int error = sqlite3_extended_errcode(db);
            std::string why = Fmt("create table: {}", sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(error, std::move(why));
        }
    }
    if (!store->Prepare(reason)) {
        failure = PrefsOpenFailure::Unusable;
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store->path_ = path;
    return store;
}

namespace {

// A read-only connection to `path` that writes nothing, not even a journal index. With `immutable`
// SQLite also ignores any journal, which a folder that cannot be written may need.
sqlite3* OpenForReading(const std::string& path, bool immutable) {
    std::string uri = "file:";
    for (char c : path) {
        // Characters that mean something in a URI are written as escapes.
        if (c == '%' || c == '?' || c == '#')
            uri += Fmt("%{}{}", "0123456789ABCDEF"[(c >> 4) & 0xf], "0123456789ABCDEF"[c & 0xf]);
        else
            uri += c;
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::string& path, std::string& reason) {
    reason.clear();
    if (CheckFile(path, reason) != PrefsOpenFailure::None) return nullptr;
    // The journal is read when it can be; a folder that cannot be written needs it ignored.
    for (const bool immutable : {false, true}) {
        sqlite3* db = OpenForReading(path, immutable);
        if (!db) continue;
        std::unique_ptr<PrefsStore> store(new PrefsStore(db));
        std::string value;
        int code = SQLITE_OK;
        if (!QueryText(db, "PRAGMA integrity_check(1)", value, code) || value != "ok") {
            reason = Fmt("integrity check: {}", value.empty() ? sqlite3_errmsg(db) : value);
            continue;
        }
        bool empty = false;
        if (!store->CheckSchema(empty, reason)) continue;
        if (empty) {
            reason = "the store holds no preference table";
            continue;
        }
        if (!store->Prepare(reason)) continue;
        store->readOnly_ = true;
        store->path_ = path;
        return store;
    }
    if (reason.empty()) reason = "cannot open it for reading";
    return nullptr;
}

int PrefsStore::CopyRows(const char* sql, PrefsStore& into) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return 0;
    int copied = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string key = ColumnText(stmt, 0);
        if (into.Has(key)) continue;
        switch (static_cast<Kind>(sqlite3_column_int(stmt, 1))) {
            case Kind::Int:
                into.WriteInt(key, static_cast<int>(sqlite3_column_int64(stmt, 2)));
                break;
            case Kind::Float:
                into.WriteFloat(key, sqlite3_column_type(stmt, 3) == SQLITE_NULL
                                         ? std::numeric_limits<float>::quiet_NaN()
                                         : static_cast<float>(sqlite3_column_double(stmt, 3)));
                break;
            case Kind::String:
                into.WriteString(key, ColumnText(stmt, 4));
                break;
            default:
                continue;  // a row of no kind we know is not a preference
        }
        ++copied;
    }
    sqlite3_finalize(stmt);
    return copied;
}

std::vector<PrefsEntry> PrefsStore::Rows() {
    std::vector<PrefsEntry> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        PrefsEntry entry;
        entry.key = ColumnText(stmt, 0);
        switch (static_cast<Kind>(sqlite3_column_int(stmt, 1))) {
            case Kind::Int:
                entry.kind = PrefsEntry::Kind::Int;
                entry.intValue = static_cast<int>(sqlite3_column_int64(stmt, 2));
                break;
            case Kind::Float:
                entry.kind = PrefsEntry::Kind::Float;
                entry.floatValue = sqlite3_column_type(stmt, 3) == SQLITE_NULL
                                       ? std::numeric_limits<float>::quiet_NaN()
                                       : static_cast<float>(sqlite3_column_double(stmt, 3));
                break;
            case Kind::String:
                entry.kind = PrefsEntry::Kind::String;
                entry.stringValue = ColumnText(stmt, 4);
                break;
            default:
                continue;
        }
        rows.push_back(std::move(entry));
    }
    sqlite3_finalize(stmt);
    return rows;
}

int PrefsStore::Salvage(const std::string& path, PrefsStore& into) {
    sqlite3* db = OpenForReading(path, true);
    if (!db) return 0;
    PrefsStore damaged(db);
    // Rows of another schema or version might not mean what ours do.
    bool empty = false;
    std::string reason;
    if (!damaged.CheckSchema(empty, reason) || empty) return 0;
    return damaged.CopyRows("SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key", into) +
           damaged.CopyRows("SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key DESC", into);
}

PrefsStore::~PrefsStore() {
    for (sqlite3_stmt* stmt : {select_, has_, upsert_, delete_, deleteAll_})
        sqlite3_finalize(stmt);
    // Closing the last connection checkpoints the journal into the file and removes it.
    if (db_) sqlite3_close(db_);
}

bool PrefsStore::CheckSchema(bool& empty, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        reason = Fmt("schema: {}", sqlite3_errmsg(db_));
        return false;
    }
    bool hasTable = false;
    bool hasOthers = false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (ColumnText(stmt, 0) == "prefs")
            hasTable = true;
        else
            hasOthers = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = Fmt("schema: {}", sqlite3_errmsg(db_));
        return false;
    }

    if (!hasTable) {
        if (hasOthers) {
            reason = "schema: the file holds other tables and no preference table";
            return false;
        }
        empty = true;
        return true;
    }

    std::string version;
    int code = SQLITE_OK;
    if (!QueryText(db_, "PRAGMA user_version", version, code) || version != std::to_string(kSchemaVersion)) {
        reason = Fmt("schema: version {} (expected {})", version, kSchemaVersion);
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        reason = Fmt("schema: {}", sqlite3_errmsg(db_));
        return false;
    }
    size_t index = 0;
    bool matches = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (index >= std::size(kColumns) || ColumnText(stmt, 0) != kColumns[index].name ||
            !EqualsIgnoreCase(ColumnText(stmt, 1), kColumns[index].type) ||
            sqlite3_column_int(stmt, 2) != kColumns[index].pk) {
            matches = false;
        }
        ++index;
    }
    sqlite3_finalize(stmt);
    if (!matches || index != std::size(kColumns)) {
        reason = "schema: the preference table has other columns";
        return false;
    }
    return true;
}

bool PrefsStore::Prepare(std::string& reason) {
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT kind, ival, fval, sval FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO "
         "UPDATE "
         "SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            reason = Fmt("prepare: {}", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

void PrefsStore::Report(const char* op, std::string_view key, int rc) {
    // One line per operation and error code: a broken disk must not flood the log every frame.
    Debug::LogOnce(
        LogLevel::Error, Fmt("prefs.{}.{}", op, rc),
        Fmt("PREFS: {} \"{}\" failed: {} (code {}); using the default", op, key, sqlite3_errmsg(db_), rc));
}

bool PrefsStore::StepSelect(std::string_view key, Kind kind, const char* op) {
    BindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return sqlite3_column_int(select_, 0) == static_cast<int>(kind);
    if (rc != SQLITE_DONE) Report(op, key, rc);
    return false;
}

bool PrefsStore::FindInt(std::string_view key, int& out) {
    ResetOnExit reset{select_};
    if (!StepSelect(key, Kind::Int, "GetInt")) return false;
    out = static_cast<int>(sqlite3_column_int64(select_, 1));
    return true;
}

bool PrefsStore::FindFloat(std::string_view key, float& out) {
    ResetOnExit reset{select_};
    if (!StepSelect(key, Kind::Float, "GetFloat")) return false;
    // SQLite keeps a NaN as NULL.
    out = sqlite3_column_type(select_, 2) == SQLITE_NULL
              ? std::numeric_limits<float>::quiet_NaN()
              : static_cast<float>(sqlite3_column_double(select_, 2));
    return true;
}

bool PrefsStore::FindString(std::string_view key, std::string& out) {
    ResetOnExit reset{select_};
    if (!StepSelect(key, Kind::String, "GetString")) return false;
    out = ColumnText(select_, 3);
    return true;
}

bool PrefsStore::Has(std::string_view key) {
    ResetOnExit reset{has_};
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("HasKey", key, rc);
    return rc == SQLITE_ROW;
}

bool PrefsStore::Writable(const char* op, std::string_view key) {
    if (!readOnly_) return true;
    Debug::LogOnce(
        LogLevel::Warning, "prefs.readonly",
        Fmt("PREFS: store {} is read-only; {} \"{}\" and later changes are not kept", path_, op, key));
    return false;
}

bool PrefsStore::StepWrite(std::string_view key, const char* op) {
    BindText(upsert_, 1, key);
    const int rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) return true;
    Report(op, key, rc);
    return false;
}

void PrefsStore::WriteInt(std::string_view key, int value) {
    if (!Writable("SetInt", key)) return;
    ResetOnExit reset{upsert_};
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int64(upsert_, 3, value);
    sqlite3_bind_null(upsert_, 4);
    sqlite3_bind_null(upsert_, 5);
    StepWrite(key, "SetInt");
}

void PrefsStore::WriteFloat(std::string_view key, float value) {
    if (!Writable("SetFloat", key)) return;
    ResetOnExit reset{upsert_};
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Float));
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_double(upsert_, 4, static_cast<double>(value));
    sqlite3_bind_null(upsert_, 5);
    StepWrite(key, "SetFloat");
}

void PrefsStore::WriteString(std::string_view key, std::string_view value) {
    if (!Writable("SetString", key)) return;
    ResetOnExit reset{upsert_};
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::String));
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_null(upsert_, 4);
    BindText(upsert_, 5, value);
    StepWrite(key, "SetString");
}

void PrefsStore::Delete(std::string_view key) {
    if (!Writable("DeleteKey", key)) return;
    ResetOnExit reset{delete_};
    BindText(delete_, 1, key);
    const int rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE) Report("DeleteKey", key, rc);
}

void PrefsStore::DeleteAll() {
    if (!Writable("DeleteAll", "*")) return;
    ResetOnExit reset{deleteAll_};
    const int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) Report("DeleteAll", "*", rc);
}

void PrefsStore::Checkpoint() {
    if (readOnly_) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) Report("Save", "*", rc);
}

}  // namespace engine
