/*
 * Checks that PlayerPrefs keeps ints, floats and strings apart, falls back to defaults, deletes,
 * lists entries and survives failed writes. PlayerPrefs is one store shared by the whole process:
 * until Open succeeds it lives in memory, Open switches it to a file, and Close returns it to an
 * empty memory store. Several tests therefore run the same checks first in memory and then on a
 * file, in that order. What must last is checked by closing and opening the same path again.
 */
#include "PrefsTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::TempDir;

namespace {

// No case writes any of these three defaults, so reading one back means that the getter fell back
// and did not find a value.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "default";

// One way of writing a key and what each of the three getters must then read.
struct KindCase {
    const char* name;
    std::function<void(const std::string& key)> write;
    // An empty optional means that this getter must return the caller's default. For the case
    // "int", GetInt gives 42 while GetFloat gives -7.5 and GetString gives "default": kinds are
    // not converted into each other.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

// The explicit length of 6 is needed because the text holds a null byte; without it the string
// would end after "a". The byte 0xff never occurs in valid UTF-8, so the store must not treat
// values as text to be checked or cut.
const std::string kBinary("a\0b\xff\xc3\xa9", 6);

const KindCase kKindCases[] = {
    {"int", [](const std::string& k) { PlayerPrefs::SetInt(k, 42); }, 42, {}, {}},
    {"int zero", [](const std::string& k) { PlayerPrefs::SetInt(k, 0); }, 0, {}, {}},
    {"int min", [](const std::string& k) { PlayerPrefs::SetInt(k, INT_MIN); }, INT_MIN, {}, {}},
    {"int max", [](const std::string& k) { PlayerPrefs::SetInt(k, INT_MAX); }, INT_MAX, {}, {}},
    {"float", [](const std::string& k) { PlayerPrefs::SetFloat(k, 1.25f); }, {}, 1.25f, {}},
    // SQLite writes integral reals as integers on disk; the kind must still say float.
    {"integral float", [](const std::string& k) { PlayerPrefs::SetFloat(k, 3.f); }, {}, 3.f, {}},
    {"float zero", [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.f); }, {}, 0.f, {}},
    {"float not exact in decimal",
     [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.1f); },
     {},
     0.1f,
     {}},
    {"float denormal", [](const std::string& k) { PlayerPrefs::SetFloat(k, 1e-40f); }, {}, 1e-40f, {}},
    {"float infinity",
     [](const std::string& k) { PlayerPrefs::SetFloat(k, -std::numeric_limits<float>::infinity()); },
     {},
     -std::numeric_limits<float>::infinity(),
     {}},
    {"float nan",
     [](const std::string& k) { PlayerPrefs::SetFloat(k, std::numeric_limits<float>::quiet_NaN()); },
     {},
     std::numeric_limits<float>::quiet_NaN(),
     {}},
    {"string", [](const std::string& k) { PlayerPrefs::SetString(k, "hello"); }, {}, {}, "hello"},
    {"empty string", [](const std::string& k) { PlayerPrefs::SetString(k, ""); }, {}, {}, ""},
    {"numeric string", [](const std::string& k) { PlayerPrefs::SetString(k, "12"); }, {}, {}, "12"},
    {"binary string", [](const std::string& k) { PlayerPrefs::SetString(k, kBinary); }, {}, {}, kBinary},
    {"int replaced by string",
     [](const std::string& k) {
         // Two writes of different kinds to one key: the later one must replace value and kind
         // together, so GetInt falls back afterwards instead of finding the 5.
         PlayerPrefs::SetInt(k, 5);
         PlayerPrefs::SetString(k, "five");
     },
     {},
     {},
     "five"},
    {"string replaced by float",
     [](const std::string& k) {
         PlayerPrefs::SetString(k, "x");
         PlayerPrefs::SetFloat(k, 2.5f);
     },
     {},
     2.5f,
     {}},
    {"float replaced by int",
     [](const std::string& k) {
         PlayerPrefs::SetFloat(k, 2.5f);
         PlayerPrefs::SetInt(k, 9);
     },
     9,
     {},
     {}},
};

// Checks every getter of `key` against the case; `where` names the phase in failure messages.
void ExpectReads(const std::string& key, const KindCase& c, const char* where) {
    SCOPED_TRACE(engine::Fmt("{} ({})", c.name, where));
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(PlayerPrefs::GetInt(key, kIntDefault), c.asInt.value_or(kIntDefault));
    const float f = PlayerPrefs::GetFloat(key, kFloatDefault);
    const float expected = c.asFloat.value_or(kFloatDefault);
    // NaN is not equal even to itself, so the comparison below would fail for a value that was
    // stored correctly.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(f)) << f;
    } else {
        EXPECT_EQ(f, expected);  // exact: the store must round-trip the bits
    }
    EXPECT_EQ(PlayerPrefs::GetString(key, kStringDefault), c.asString.value_or(kStringDefault));
}

TEST_F(PrefsTest, KindsAreKeptApartInMemoryAndOnDiskAndSurviveReopening) {
    TempDir dir;
    // Memory comes first because the test starts on a closed store; the second turn opens the file
    // and repeats the same writes there.
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "file store" : "memory store");
        if (onDisk) {
            ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.sqlite")));
        }
        // The position in the table gives the key, so case 3 lives under "key3". Entries of all
        // cases stay in place together, and the loop after reopening can find them by the same
        // numbers.
        for (size_t i = 0; i < std::size(kKindCases); ++i) {
            const std::string key = engine::Fmt("key{}", i);
            kKindCases[i].write(key);
            ExpectReads(key, kKindCases[i], "written");
        }
        // Closing a memory store drops its entries, so there is nothing to reopen in that turn.
        if (!onDisk) continue;
        // Capturing starts before Close so that a complaint from closing or from opening again is
        // caught.
        engine::LogCapture cap;
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.sqlite")));
        EXPECT_FALSE(cap.Contains("PREFS:")) << cap.Text();
        for (size_t i = 0; i < std::size(kKindCases); ++i)
            ExpectReads(engine::Fmt("key{}", i), kKindCases[i], "reopened");
    }
}

TEST_F(PrefsTest, KeysNeverWrittenReadTheirDefaults) {
    TempDir dir;
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "file store" : "memory store");
        if (onDisk) {
            ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.sqlite")));
        }
        // Keeps the store from being empty, so the misses below come from looking up the key and
        // not from having no entries.
        PlayerPrefs::SetInt("other", 1);
        for (const std::string key : {"score", "", "Score", "score "}) {
            SCOPED_TRACE("key \"" + key + "\"");
            EXPECT_FALSE(PlayerPrefs::HasKey(key));
            // Without a default argument the getters return 0, 0.f and an empty string. The calls
            // with a default use other values, so the two forms cannot be mistaken for each other.
            EXPECT_EQ(PlayerPrefs::GetInt(key), 0);
            EXPECT_EQ(PlayerPrefs::GetInt(key, 11), 11);
            EXPECT_EQ(PlayerPrefs::GetFloat(key), 0.f);
            EXPECT_EQ(PlayerPrefs::GetFloat(key, 1.5f), 1.5f);
            EXPECT_EQ(PlayerPrefs::GetString(key), "");
            EXPECT_EQ(PlayerPrefs::GetString(key, "none"), "none");
        }
    }
}

TEST_F(PrefsTest, KeysAreExactIncludingEmptyAndCase) {
    PlayerPrefs::SetInt("", 1);
    PlayerPrefs::SetInt("money", 2);
    PlayerPrefs::SetInt("Money", 3);
    // The length of 6 keeps the null byte and the two letters after it as part of the key.
    PlayerPrefs::SetInt(std::string("mon\0ey", 6), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("money"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("mon\0ey", 6)), 4);
    // If keys were cut at a null byte, the value 4 would have been stored under "mon" and would
    // show up here.
    EXPECT_EQ(PlayerPrefs::GetInt("mon"), 0);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllRemoveAndStayRemovedAfterReopening) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "strip");

    PlayerPrefs::DeleteKey("volume");
    // Deleting a key that does not exist must do nothing, and the entries checked below must
    // survive it.
    PlayerPrefs::DeleteKey("never-written");
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // The default 9 differs from the deleted 0.5, so a value left behind would be noticed.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 9.f), 9.f);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));

    // Reading from a new connection shows that the deletion reached the file and was not just
    // remembered by the open store.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    PlayerPrefs::SetInt("after", 1);  // the store keeps working after being emptied
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST_F(PrefsTest, ClosedStoreWorksInMemoryAndNeverReachesTheFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    PlayerPrefs::SetInt("before", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
    EXPECT_EQ(PlayerPrefs::filePath(), "");

    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::filePath(), path);
    // Entries made in memory are not carried into a file when it is opened.
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    PlayerPrefs::SetInt("saved", 2);

    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::filePath(), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("saved"));  // a fresh in-memory store
    PlayerPrefs::SetInt("after", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);

    // The file gives back what was written while it was open; the values set before Open and after
    // Close belonged to two memory stores that are gone.
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
}

TEST_F(PrefsTest, StoreInAMissingFolderFallsBackToMemoryAndSaysSo) {
    TempDir dir;
    const std::string path = dir.File("missing/prefs.sqlite");
    engine::LogCapture cap;
    EXPECT_FALSE(PlayerPrefs::Open(path));
    // The message must contain the full path, so a player's log shows which location failed.
    EXPECT_TRUE(cap.Contains("PREFS: cannot open store " + path)) << cap.Text();
    EXPECT_EQ(PlayerPrefs::filePath(), "");
    PlayerPrefs::SetInt("score", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 10);
    struct stat info;
    // stat has to fail: Open may not create the missing folder on its own.
    EXPECT_NE(stat(dir.File("missing").c_str(), &info), 0);
}

// Runs in a forked child: after a first write, the file size limit makes every later write fail,
// the way a full disk would. Returns the number of failed expectations.
int WriteAgainstAFullDisk(const std::string& path) {
    int failures = 0;
    // Failures are counted by hand because a gtest failure recorded in a child process does not
    // reach the parent. The count becomes the exit code, and stderr carries the explanation.
    const auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "expectation failed: %s\n", what);
            ++failures;
        }
    };
    // Codes from 100 up mark a setup step that failed. They cannot be confused with the number of
    // failed expectations, which is at most six.
    if (!PlayerPrefs::Open(path)) return 100;
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("name", "old");

    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call returns an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    struct stat wal;
    if (stat((path + "-wal").c_str(), &wal) != 0) return 101;
    // The limit is 4096 bytes above the journal's present size, far too little for a value of
    // 262,144 bytes. Soft and hard limits are both lowered, and an ordinary process cannot raise a
    // hard limit again, so this must run in a process that is thrown away.
    const rlimit limit{static_cast<rlim_t>(wal.st_size) + 4096, static_cast<rlim_t>(wal.st_size) + 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 102;

    engine::LogCapture cap;
    const std::string big(256 * 1024, 'x');
    // The first write would replace an existing value and the second would add a new key, so both
    // ways of failing are covered.
    PlayerPrefs::SetString("name", big);
    PlayerPrefs::SetString("other", big);
    expect(PlayerPrefs::GetString("name", "dflt") == "old", "a failed write leaves the old value");
    expect(PlayerPrefs::GetString("other", "dflt") == "dflt",
           "a failed write of a new key reads the default");
    expect(!PlayerPrefs::HasKey("other"), "a failed write adds no key");
    expect(PlayerPrefs::GetInt("coins") == 5, "reads still work after failed writes");
    // Two SetString calls fail but one line is expected. The check below shows that it names the
    // key of the first failure, "name".
    expect(cap.Count("PREFS: SetString") == 1, "each kind of failure is logged once");
    expect(cap.Contains("\"name\" failed"), "the log names the key");
    if (failures) std::fprintf(stderr, "log:\n%s", cap.Text().c_str());
    return failures;
}

TEST_F(PrefsTest, WriteErrorsAreLoggedOnceAndReadsFallBack) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // _Exit skips destructors and exit handlers, so the child stops with its store still open,
    // much as in a crash. The size limit ends with the child, and the parent can open the file
    // normally afterwards.
    EXPECT_EXIT(std::_Exit(WriteAgainstAFullDisk(path)), ::testing::ExitedWithCode(0), "");
    // The store the child left behind is whole and holds only what was committed.
    engine::LogCapture cap;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(cap.Contains("PREFS:")) << cap.Text();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "old");
    EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

}  // namespace

namespace {

TEST_F(PrefsTest, EntriesListEveryKeyWithItsKindAndValueByKey) {
    TempDir dir;
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "file store" : "memory store");
        if (onDisk) {
            ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.sqlite")));
        }
        // Both turns start from an empty store, so the exact number of entries can be checked
        // below.
        PlayerPrefs::DeleteAll();
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
        // Keys are written as b, a, c and expected as a, b, c, which shows that the list is
        // ordered by key and not by time of writing.
        PlayerPrefs::SetString("b", "text");
        PlayerPrefs::SetFloat("a", -0.25f);
        PlayerPrefs::SetInt("c", 42);
        PlayerPrefs::SetInt("b", 7);  // replaces the string
        const std::vector<engine::PrefsEntry> entries = PlayerPrefs::Entries();
        // Four writes leave three entries, because the second write to "b" replaces the first and
        // changes its kind from string to int.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].key, "a");
        EXPECT_EQ(entries[0].kind, engine::PrefsEntry::Kind::Float);
        EXPECT_EQ(entries[0].floatValue, -0.25f);
        EXPECT_EQ(entries[1].key, "b");
        EXPECT_EQ(entries[1].kind, engine::PrefsEntry::Kind::Int);
        EXPECT_EQ(entries[1].intValue, 7);
        EXPECT_EQ(entries[2].key, "c");
        EXPECT_EQ(entries[2].intValue, 42);
    }
}

}  // namespace
