/*
 * Damages a store file on purpose, opens it through PlayerPrefs and checks what happens to the old
 * bytes and to the new store. A table pairs each kind of damage with the outcome expected, and one
 * loop runs the table: make the damage, snapshot the files, open, find the moved file, compare
 * bytes, then use and reopen the fresh store. The snapshot and the log capture have to come before
 * Open, because Open is the call that moves files and logs. A separate test covers the opposite
 * case, where a leftover journal is normal and must not count as damage.
 */
#include "PrefsTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;

namespace {

// Linear congruential generator: the same size and seed give the same bytes on every run, so a
// failing case can be repeated. The top byte is taken because the low bits of such a generator
// repeat quickly; with an odd multiplier and increment the lowest bit merely alternates.
std::string Garbage(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A real store of several pages, closed so that everything sits in the main file.
void MakeStore(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // 400 values of 200 bytes come to about 80,000 bytes, roughly twenty pages of 4096, so cutting
    // or overwriting part of the file hits real entries. The letter depends on the index (entry27
    // is all 'b'), which lets a reader check each value without storing it.
    for (int i = 0; i < 400; ++i)
        PlayerPrefs::SetString(engine::Fmt("entry{}", i), std::string(200, 'a' + i % 26));
    PlayerPrefs::Close();
}

void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The error text belongs to the connection, so it is read before the close below.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way a store file can be found broken, whether Open must move it aside, and whether some
// (not all) of its entries can still be read into the fresh store.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool movedAside;
    // Looked at only when movedAside is true, since the test skips the later checks for other
    // cases.
    bool partlyReadable = false;
};

const Damage kDamages[] = {
    {"garbage bytes", [](const std::string& p) { WriteBytes(p, Garbage(8192, 1)); }, true},
    {"text file", [](const std::string& p) { WriteBytes(p, "score=10\nmoney=20\n"); }, true},
    {"garbage with journal files",
     [](const std::string& p) {
         WriteBytes(p, Garbage(4096, 2));
         WriteBytes(p + "-wal", Garbage(5000, 3));
         WriteBytes(p + "-shm", Garbage(32768, 4));
     },
     true},
    {"truncated database",
     [](const std::string& p) {
         MakeStore(p);
         // The header survives here and describes a larger file than the one left. No entries are
         // expected in the fresh store, even though the first half is still on disk.
         ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(std::filesystem::file_size(p) / 2)), 0);
     },
     true},
    {"truncated inside the header",
     [](const std::string& p) {
         MakeStore(p);
         // An SQLite header is 100 bytes long, so 60 bytes end in the middle of it.
         ASSERT_EQ(truncate(p.c_str(), 60), 0);
     },
     true},
    {"overwritten page",
     [](const std::string& p) {
         MakeStore(p);
         std::string bytes = ReadBytes(p);
         // The replacement covers bytes 12288 to 16383. More than 16384 bytes must exist, or the
         // replace would lengthen the file instead of only damaging it.
         ASSERT_GT(bytes.size(), 4 * 4096u);
         bytes.replace(3 * 4096, 4096, Garbage(4096, 5));
         WriteBytes(p, bytes);
     },
     true, true},
    {"overwritten page with recent writes in the journal",
     [](const std::string& p) {
         // The journal of an open store is copied out, as a crash would leave it.
         MakeStore(p);
         // The store is reopened because closing it in MakeStore left nothing in the journal. Both
         // copies are taken before Close, which would fold the journal into the main file.
         ASSERT_TRUE(PlayerPrefs::Open(p));
         PlayerPrefs::SetInt("recent", 1);
         std::filesystem::copy_file(p, p + ".copy");
         std::filesystem::copy_file(p + "-wal", p + ".copy-wal");
         PlayerPrefs::Close();
         // Only after Close may the copies take the place of the real files; renaming earlier
         // would swap them under an open connection.
         std::filesystem::rename(p + ".copy", p);
         std::filesystem::rename(p + ".copy-wal", p + "-wal");
         std::string bytes = ReadBytes(p);
         bytes.replace(3 * 4096, 4096, Garbage(4096, 6));
         WriteBytes(p, bytes);
     },
     true, true},
    {"foreign database",
     [](const std::string& p) { Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }, true},
    {"preference table of other columns",
     [](const std::string& p) {
         Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA user_version=1");
     },
     true},
    {"store of another schema version",
     [](const std::string& p) {
         MakeStore(p);
         // The entries themselves stay readable and just the version differs, yet the case expects
         // none of them in the fresh store.
         Sql(p, "PRAGMA user_version=7");
     },
     true},
    {"a folder in the way",
     [](const std::string& p) {
         ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
         // Snapshot skips folders, so this file is what later shows that the folder was moved with
         // its contents.
         WriteBytes(p + "/inside", "kept");
     },
     true},
    {"empty file", [](const std::string& p) { WriteBytes(p, ""); }, false},
};

// The store and journal files that were at `path`, by suffix ("" for the store itself).
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // Journals that do not exist and a folder at the path are left out, so the later
        // comparison covers just the files that were there.
        if (std::filesystem::is_regular_file(path + suffix))
            files.emplace_back(suffix, ReadBytes(path + suffix));
    }
    return files;
}

TEST_F(PrefsTest, UnusableStoreIsMovedAsideKeptWholeAndReplacedByAFreshOne) {
    // Matched against whole names, so a moved journal ending in -wal or -shm is not counted as a
    // second store.
    const std::regex movedName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})");
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // A new folder for each case keeps files moved by one case out of the count of the next.
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        damage.make(path);
        const auto before = Snapshot(path);

        engine::LogCapture cap;
        ASSERT_TRUE(PlayerPrefs::Open(path)) << cap.Text();
        EXPECT_EQ(PlayerPrefs::filePath(), path);

        std::vector<std::string> moved;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (std::regex_match(name, movedName)) moved.push_back(entry.path().string());
        }
        // An empty file is accepted as a new store: nothing is moved and nothing is logged.
        if (!damage.movedAside) {
            EXPECT_TRUE(moved.empty());
            EXPECT_FALSE(cap.Contains("PREFS:")) << cap.Text();
            continue;
        }
        ASSERT_EQ(moved.size(), 1u) << cap.Text();
        const std::string& aside = moved[0];

        bool logged = false;
        for (const engine::LogEntry& entry : cap.entries()) {
            // rfind with position 0 can match only at the start, so this is a prefix test. One
            // single message has to name both the old and the new path.
            logged = logged || (entry.message.rfind("PREFS: ", 0) == 0 &&
                                entry.message.find(path) != std::string::npos &&
                                entry.message.find(aside) != std::string::npos);
        }
        EXPECT_TRUE(logged) << cap.Text();

        // Every byte the player had is still there under the new name.
        for (const auto& [suffix, bytes] : before) {
            SCOPED_TRACE("file suffix \"" + suffix + "\"");
            // Journals keep their suffix after the new name, so they still belong to the moved
            // store.
            ASSERT_TRUE(std::filesystem::exists(aside + suffix));
            EXPECT_TRUE(ReadBytes(aside + suffix) == bytes);
        }
        if (std::filesystem::is_directory(aside)) {
            EXPECT_EQ(ReadBytes(aside + "/inside"), "kept");
        }

        // The fresh store holds what could still be read (each entry as it was), works, and
        // opens again cleanly.
        int kept = 0;
        for (int i = 0; i < 400; ++i) {
            const std::string key = engine::Fmt("entry{}", i);
            if (!PlayerPrefs::HasKey(key)) continue;
            ++kept;
            EXPECT_EQ(PlayerPrefs::GetString(key), std::string(200, 'a' + i % 26)) << key;
        }
        if (damage.partlyReadable) {
            // A 4096-byte page holds about twenty values of 200 bytes, so one bad page should cost
            // few entries. The upper bound proves that the damage really hit some.
            EXPECT_GT(kept, 300);
            EXPECT_LT(kept, 400);
            EXPECT_TRUE(cap.Contains(
                engine::Fmt("PREFS: copied {} entries that could still be read from {}", kept, aside)))
                << cap.Text();
        } else {
            EXPECT_EQ(kept, 0);
        }
        PlayerPrefs::SetInt("money", 30);
        PlayerPrefs::Close();
        engine::LogCapture again;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        // A silent second open shows that the replacement is itself a valid store and is not moved
        // aside again.
        EXPECT_FALSE(again.Contains("PREFS:")) << again.Text();
        EXPECT_EQ(PlayerPrefs::GetInt("money"), 30);
        PlayerPrefs::Close();
    }
}

TEST_F(PrefsTest, HealthyStoreWithAJournalLeftByACrashIsNotMoved) {
    // A store copied while open has its last writes only in the -wal file, as after a crash.
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const std::string copy = dir.File("copy.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetString("skin", "gold");
    // Without a journal on disk the copy would test nothing. The -shm file is not copied because
    // SQLite rebuilds it from the -wal file.
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    for (const char* suffix : {"", "-wal"})
        std::filesystem::copy_file(path + suffix, copy + suffix);
    PlayerPrefs::Close();

    engine::LogCapture cap;
    ASSERT_TRUE(PlayerPrefs::Open(copy));
    EXPECT_FALSE(cap.Contains("PREFS:")) << cap.Text();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("skin"), "gold");
}

}  // namespace
