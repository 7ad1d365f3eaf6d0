// Stores the game may read but not write, or not read at all, are not damaged: they are never
// moved aside. Root ignores file permissions, so as root each case runs in a child process that
// has become an unprivileged user first.

#include "PrefsTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::ReadBytes;
using prefs_test::TempDir;

namespace {

// Runs `check` in a child process without root's right to ignore permissions; the child's exit
// code is the number of failed checks, which it names on stderr.
void ExpectAsUnprivilegedUser(const std::function<int()>& check) {
    // The statement runs in a child process, so the changed user and the opened store never reach
    // the test process. The group has to go first, because after setuid the process no longer has
    // the right to change it. _Exit ends the child without running destructors or exit handlers,
    // and only a code of 0, meaning no failed check, passes.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::cerr << "cannot become an unprivileged user\n";
                std::_Exit(100);
            }
            std::_Exit(check());
        },
        ::testing::ExitedWithCode(0), "");
}

// Returns 1 for a failure so that callers can add the results up into the child's exit code.
// Failures recorded by the test framework inside the child would not reach the parent, hence the
// text on stderr.
int Check(bool ok, const std::string& what, const engine::LogCapture& cap) {
    if (ok) return 0;
    std::cerr << "failed: " << what << "\nlog:\n" << cap.Text() << "\n";
    return 1;
}

// Directory iteration has no fixed order; sorting makes two listings comparable.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes a small store as the current user, closes it and records the folder's names and the
// file's bytes. Each test then narrows the permissions, uses the store from a child process and
// compares the folder with that record.
class PrefsPermissionsTest : public PrefsTest {
protected:
    void SetUp() override {
        // The fast style forks and goes straight on, so the child sees the very folder and modes
        // prepared here instead of running the test again from its start.
        GTEST_FLAG_SET(death_test_style, "fast");
        path = dir.File("prefs.sqlite");
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetInt("level", 7);
        PlayerPrefs::SetString("skin", "gold");
        PlayerPrefs::Close();
        // Other users need read and search rights on the folder, or the child could not reach the
        // file at all.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        // Taken after Close, when the store has finished writing.
        bytes = ReadBytes(path);
        names = FolderNames(dir.path());
    }

    // A folder left at 0555 would not let its files be deleted by an ordinary user.
    void TearDown() override { ::chmod(dir.path().c_str(), 0755); }

    /// Nothing in the folder changed: no file moved aside, added or rewritten.
    void ExpectFolderUntouched() {
        EXPECT_EQ(FolderNames(dir.path()), names);
        EXPECT_TRUE(ReadBytes(path) == bytes);
    }

    TempDir dir;
    std::string path;
    std::string bytes;
    std::vector<std::string> names;
};

TEST_F(PrefsPermissionsTest, StoreThatMayOnlyBeReadShowsTheProgressAndRefusesWritesOnce) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
    };
    // 0644 in a 0755 folder lets only the owner write, which shuts out a child that changed from
    // root to another user. 0444 in 0555 has no write bit for anybody.
    for (const Case& c : {Case{"file of another user", 0644, 0755}, Case{"read-only folder", 0444, 0555}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folderMode), 0);
        const std::string file = path;
        ExpectAsUnprivilegedUser([file] {
            engine::LogCapture cap;
            int failed = Check(PlayerPrefs::Open(file), "opens", cap);
            failed += Check(PlayerPrefs::filePath() == file, "uses the file", cap);
            failed += Check(PlayerPrefs::GetInt("level") == 7, "reads the level", cap);
            failed += Check(PlayerPrefs::GetString("skin") == "gold", "reads the skin", cap);
            PlayerPrefs::SetInt("level", 8);
            PlayerPrefs::SetString("skin", "blue");
            PlayerPrefs::DeleteKey("level");
            PlayerPrefs::Save();
            failed += Check(PlayerPrefs::GetInt("level") == 7, "keeps the level", cap);
            // The opening bracket tells this message from the next one, which has a semicolon
            // there, so neither count includes the other.
            failed += Check(cap.Count(engine::Fmt("PREFS: store {} is read-only (", file)) == 1,
                            "says read-only", cap);
            // The line names the first refused call; the SetString and DeleteKey that follow must
            // stay silent.
            failed += Check(cap.Count(engine::Fmt("PREFS: store {} is read-only; SetInt \"level\" and later "
                                                  "changes are not kept",
                                                  file)) == 1,
                            "refuses the writes in one line", cap);
            // One line from opening and one from the first refused write.
            failed += Check(cap.entries().size() == 2, "logs nothing else", cap);
            PlayerPrefs::Close();
            return failed;
        });
        ExpectFolderUntouched();
    }
}

TEST_F(PrefsPermissionsTest, StoreThatMayNotBeReadIsLeftAlone) {
    // Only the owner may read now, so it is the child's change of user that makes the file
    // unreadable.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const std::string file = path;
    ExpectAsUnprivilegedUser([file] {
        engine::LogCapture cap;
        // Open returns false here, yet PlayerPrefs stays usable, as the write and read further
        // down show.
        int failed = Check(!PlayerPrefs::Open(file), "reports that no file store is open", cap);
        failed += Check(PlayerPrefs::filePath().empty(), "plays on the in-memory store", cap);
        failed += Check(cap.Count(engine::Fmt("PREFS: cannot read store {} (cannot read the file: Permission "
                                              "denied); it is left as it is",
                                              file)) == 1,
                        "says why", cap);
        PlayerPrefs::SetInt("level", 9);
        failed += Check(PlayerPrefs::GetInt("level") == 9, "the session still keeps its values", cap);
        return failed;
    });
    ExpectFolderUntouched();
}

// Five damaged copies exist once Open has moved the current file aside, and three remain: the two
// newest old ones and the new one.
TEST_F(PrefsTest, OnlyTheNewestCopiesOfDamagedStoresAreKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // Copies left by earlier runs, oldest first, one with its journal; and files that only look alike.
    const std::vector<std::string> old = {
        "prefs.sqlite.corrupt-20250101-101010", "prefs.sqlite.corrupt-20250101-101010-2",
        "prefs.sqlite.corrupt-20260301-000000", "prefs.sqlite.corrupt-20260302-000000"};
    for (const std::string& name : old)
        prefs_test::WriteBytes(dir.File(name), "old");
    // Shares the prefix counted below, so a journal left behind after its copy was deleted would
    // make the count four.
    prefs_test::WriteBytes(dir.File(old[0] + "-wal"), "old journal");
    // Carries the oldest stamp of all but belongs to another store, so the clean-up must pass over
    // it.
    prefs_test::WriteBytes(dir.File("other.sqlite.corrupt-20200101-000000"), "someone else's");
    prefs_test::WriteBytes(path, "not a database");

    // Opening succeeds because a new store takes the place of the damaged file.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::Close();

    std::vector<std::string> kept;
    for (const std::string& name : FolderNames(dir.path()))
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) kept.push_back(name);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], old[2]);
    EXPECT_EQ(kept[1], old[3]);
    // The new copy's name is not known beforehand, so its contents identify it, which also shows
    // that the damaged bytes were preserved.
    EXPECT_EQ(ReadBytes(dir.File(kept[2])), "not a database");
    EXPECT_TRUE(std::filesystem::exists(dir.File("other.sqlite.corrupt-20200101-000000")));
}

}  // namespace
