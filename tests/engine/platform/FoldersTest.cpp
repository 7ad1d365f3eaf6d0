/*
 * Checks where the data and assets folders end up, what preparing them does to the previous log,
 * and what the process reports about itself. The path tests feed overrides, environment variables
 * and program folders into the two Resolve functions and compare the returned strings. The
 * preparation and startup tests work on real files in a ScratchFolder, because moving the log
 * aside shows up only across two starts. Startup joins the two halves: PrepareApplication takes
 * both folders from the options, and ShutdownApplication ends each start before the next begins.
 */
#include "tests/engine/platform/PlatformTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetsFolder.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/platform/Startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

using engine::AssetsFolder;
using engine::DataFolder;

namespace {

// A non-empty override wins, then an absolute XDG_DATA_HOME, then HOME with `.local/share`.
// `papercut` is appended to the two environment bases but not to the override, so `/data/run1`
// comes back unchanged.
TEST(DataFolderTest, ResolutionOrder) {
    struct Case {
        const char* name;
        // Unset (nullopt) and empty ("") are separate inputs, and both must fall through to HOME.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string override;
        std::string expected;
    };
    const std::string cwd = engine::ProcessInfo::WorkingDirectory();
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/srv/xdg", "/home/p", "", "/srv/xdg/papercut"},
        {"XDG_DATA_HOME with a trailing slash", "/srv/xdg/", "/home/p", "", "/srv/xdg/papercut"},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/p", "", "/home/p/.local/share/papercut"},
        {"XDG_DATA_HOME empty", "", "/home/p", "", "/home/p/.local/share/papercut"},
        {"XDG_DATA_HOME relative is ignored", "rel/xdg", "/home/p", "", "/home/p/.local/share/papercut"},
        {"--data wins", "/srv/xdg", "/home/p", "/data/run1", "/data/run1"},
        {"--data relative is made absolute", "/srv/xdg", "/home/p", "out/data", cwd + "/out/data"},
    };
    for (const Case& c : cases) {
        // The guards live for one iteration, so every row sets both variables itself and doesn't
        // lean on the row before.
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.override), c.expected) << c.name;
    }
}

TEST(DataFolderTest, WithoutHomeTheUserDatabaseGivesTheHome) {
    EnvGuard xdg("XDG_DATA_HOME", std::nullopt);
    EnvGuard home("HOME", std::nullopt);
    const std::string resolved = DataFolder::Resolve("");
    // The account's home differs between machines, so the test checks that the path is absolute
    // and contains the fixed tail.
    EXPECT_EQ(resolved.front(), '/');
    EXPECT_NE(resolved.find("/.local/share/papercut"), std::string::npos) << resolved;
}

TEST(DataFolderTest, PrepareCreatesFoldersAndKeepsThePreviousLog) {
    ScratchFolder scratch;
    const std::string folder = scratch / "deep/data";
    ASSERT_TRUE(DataFolder::Prepare(folder));
    EXPECT_TRUE(AssetsFolder::IsFolder(folder + "/logs"));
    EXPECT_EQ(DataFolder::LogFile(folder), folder + "/logs/papercut.log");
    EXPECT_EQ(DataFolder::PrefsFile(folder), folder + "/prefs.sqlite");

    ASSERT_TRUE(engine::WriteFileAtomic(DataFolder::LogFile(folder), "run one\n"));
    // Preparing an existing folder must succeed too. It moves the log to `.1`, which leaves the
    // log's own path free for the new run.
    ASSERT_TRUE(DataFolder::Prepare(folder));
    EXPECT_FALSE(engine::FileExists(DataFolder::LogFile(folder)));
    EXPECT_EQ(engine::ReadTextFile(DataFolder::LogFile(folder) + ".1"), "run one\n");

    ASSERT_TRUE(engine::WriteFileAtomic(DataFolder::LogFile(folder), "run two\n"));
    ASSERT_TRUE(DataFolder::Prepare(folder));
    EXPECT_EQ(engine::ReadTextFile(DataFolder::LogFile(folder) + ".1"), "run two\n");  // only one kept
}

TEST(DataFolderTest, PrepareFailsWhenAFileIsInTheWay) {
    ScratchFolder scratch;
    ASSERT_TRUE(engine::WriteFileAtomic(scratch / "blocked", "x"));
    // The capture has to exist before Prepare runs, since the message is logged during that call.
    engine::LogCapture cap;
    EXPECT_FALSE(DataFolder::Prepare(scratch / "blocked"));
    EXPECT_TRUE(cap.Contains("choose another with --data DIR")) << cap.Text();
}

TEST(AssetsFolderTest, ResolutionOrder) {
    ScratchFolder scratch;
    // `bin` must really exist: the installed path is returned as `bin/../share/...` without being
    // simplified, and the system walks through `bin` when IsFolder checks it.
    ASSERT_TRUE(engine::EnsureDirectory(scratch / "bin"));
    // Without an installed tree next to the program, the built-in folder (or ./assets) is used.
#ifdef PAPERCUT_DEFAULT_ASSETS
    EXPECT_EQ(AssetsFolder::Resolve("", scratch / "bin"), PAPERCUT_DEFAULT_ASSETS);
#else
    EXPECT_EQ(AssetsFolder::Resolve("", scratch / "bin"),
              engine::ProcessInfo::WorkingDirectory() + "/assets");
#endif
    // From here the same arguments give another answer, so the fallback check above has to come
    // first.
    ASSERT_TRUE(engine::EnsureDirectory(scratch / "share/papercut/assets"));
    const std::string installed = AssetsFolder::Resolve("", scratch / "bin");
    EXPECT_EQ(installed, scratch / "bin/../share/papercut/assets");
    EXPECT_TRUE(AssetsFolder::IsFolder(installed));
    // An explicit folder beats the installed tree. An absolute one is returned as given, a
    // relative one is joined to the working directory.
    EXPECT_EQ(AssetsFolder::Resolve("/opt/assets", scratch / "bin"), "/opt/assets");
    EXPECT_EQ(AssetsFolder::Resolve("mine", scratch / "bin"),
              engine::ProcessInfo::WorkingDirectory() + "/mine");
}

TEST(StartupTest, PreparesTheFoldersAndOpensTheLog) {
    ScratchFolder scratch;
    ASSERT_TRUE(engine::EnsureDirectory(scratch / "assets"));
    engine::LaunchOptions o;
    o.dataDir = scratch / "data";
    o.assetsDir = scratch / "assets";
    o.logLevel = engine::LogLevel::Warning;  // what the test main uses, so nothing changes for later tests
    ASSERT_TRUE(engine::PrepareApplication(o));
    engine::Debug::Log("a line for the file");
    // The file is read after shutdown, when this start has finished with its log. The two folder
    // paths must still be readable from Application then.
    engine::ShutdownApplication();
    EXPECT_EQ(engine::Application::persistentDataPath(), scratch / "data");
    EXPECT_EQ(engine::Application::assetsPath(), scratch / "assets");
    const std::string log = engine::ReadTextFile(DataFolder::LogFile(scratch / "data"));
    EXPECT_NE(log.find("PLATFORM: Papercut"), std::string::npos) << log;
    // The level is Warning, yet a line written with Debug::Log is expected in the file.
    EXPECT_NE(log.find("a line for the file"), std::string::npos) << log;

    // The next start keeps this log as the previous one.
    ASSERT_TRUE(engine::PrepareApplication(o));
    engine::ShutdownApplication();
    EXPECT_NE(engine::ReadTextFile(DataFolder::LogFile(scratch / "data") + ".1").find("a line for the file"),
              std::string::npos);
}

TEST(StartupTest, AMissingAssetsFolderStopsTheStart) {
    ScratchFolder scratch;
    engine::LaunchOptions o;
    o.dataDir = scratch / "data";
    o.assetsDir = scratch / "nowhere";
    o.logLevel = engine::LogLevel::Warning;
    engine::LogCapture cap;
    EXPECT_FALSE(engine::PrepareApplication(o));
    // Shutdown is called after a failed start as well, so it has to cope with a start that stopped
    // halfway.
    engine::ShutdownApplication();
    EXPECT_TRUE(cap.Contains("no assets folder at " + (scratch / "nowhere") + "; pass --assets DIR"))
        << cap.Text();
}

TEST(ProcessInfoTest, ExecutableDirectoryAndPeakMemory) {
    const std::string exeDir = engine::ProcessInfo::ExecutableDirectory();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_TRUE(AssetsFolder::IsFolder(exeDir));
    const int64_t before = engine::ProcessInfo::PeakResidentKiB();
    ASSERT_GT(before, 0);
    // Touch enough pages to pass the old peak by 64 MiB, whatever earlier tests left behind.
    int64_t residentKiB = 0;
    {
        std::istringstream status(engine::ReadTextFile("/proc/self/status"));
        // `substr(6)` drops the six characters of `VmRSS:`; stoll then skips the blanks and stops
        // at the unit.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) residentKiB = std::stoll(line.substr(6));
    }
    ASSERT_GT(residentKiB, 0);
    // The peak never falls, so the block must first fill the gap between current and peak memory.
    // With a peak of 300000 KiB and 200000 KiB resident, it is 100000 + 65536 = 165536 KiB, which
    // takes the process to about 365536 KiB.
    std::vector<char> block(static_cast<size_t>(before - residentKiB + 64 * 1024) * 1024);
    // Writes through a volatile pointer can't be optimised away, and a stride of 4096 reaches each
    // 4 KiB page.
    volatile char* pages = block.data();
    for (size_t i = 0; i < block.size(); i += 4096)
        pages[i] = 1;
    // Asking for 56 of the 64 MiB leaves 8 MiB of slack for memory given back in between.
    EXPECT_GE(engine::ProcessInfo::PeakResidentKiB(), before + 56 * 1024);
}

}  // namespace
