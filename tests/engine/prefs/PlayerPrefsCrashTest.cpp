#include "PrefsTestSupport.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::TempDir;

namespace {

std::string Key(int i) {
    return engine::Fmt("k{}", i);
}

// The writer child: writes keys k0, k1, ... and the running index "last", and sends each index
// through the pipe only after both calls returned. Never returns.
[[noreturn]] void RunWriter(const std::string& path, int ackFd) {
    if (!PlayerPrefs::Open(path)) _exit(3);
    for (int i = 0;; ++i) {
        PlayerPrefs::SetInt(Key(i), i);
        PlayerPrefs::SetInt("last", i);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// Starts a writer on `path`, kills it with SIGKILL once `killAfter` writes were acknowledged and
// returns how many were acknowledged in all (acks already in the pipe when it died count too).
int WriteUntilKilled(const std::string& path, int killAfter) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return 0;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunWriter(path, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        ADD_FAILURE() << "fork failed";
        return 0;
    }
    int acknowledged = 0;
    bool killed = false;
    for (;;) {
        if (!killed && acknowledged >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
        int index = -1;
        const ssize_t got = read(fds[0], &index, sizeof index);
        if (got < 0 && errno == EINTR) continue;
        if (got != sizeof index) break;  // the pipe closes when the child is gone
        EXPECT_EQ(index, acknowledged) << "acknowledgements arrive in order";
        ++acknowledged;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return acknowledged;
}

TEST_F(PrefsTest, KilledWriterLosesNoAcknowledgedWriteAndLeavesAStoreThatOpens) {
    // Kill points from while the store is being created to past several automatic checkpoints.
    for (const int killAfter : {0, 1, 37, 600, 2500, 5200}) {
        SCOPED_TRACE(engine::Fmt("killed after {} acknowledged writes", killAfter));
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        const int acknowledged = WriteUntilKilled(path, killAfter);
        ASSERT_GE(acknowledged, killAfter);

        engine::LogCapture cap;
        ASSERT_TRUE(PlayerPrefs::Open(path));  // runs the integrity check
        EXPECT_FALSE(cap.Contains("PREFS:")) << cap.Text();
        int missing = 0;
        for (int i = 0; i < acknowledged; ++i) {
            if (PlayerPrefs::GetInt(Key(i), -1) != i && ++missing <= 5)
                ADD_FAILURE() << "acknowledged write " << Key(i) << " lost";
        }
        EXPECT_EQ(missing, 0);
        // The call in flight when the child died may or may not have landed; nothing past it did.
        EXPECT_FALSE(PlayerPrefs::HasKey(Key(acknowledged + 1)));
        const int last = PlayerPrefs::GetInt("last", -1);
        EXPECT_TRUE(last == acknowledged - 1 || last == acknowledged) << "last = " << last;
        PlayerPrefs::SetInt("reopened", 1);  // and the store takes new writes
        EXPECT_EQ(PlayerPrefs::GetInt("reopened"), 1);
        PlayerPrefs::Close();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

}  // namespace

namespace {

TEST_F(PrefsTest, StoreHeldByAnotherProcessIsLeftAloneAndTheGameRunsInMemory) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other copy of the game: opens the store, writes, and keeps it until told to stop.
        close(ready[0]);
        close(release[1]);
        if (!PlayerPrefs::Open(path)) _exit(3);
        PlayerPrefs::SetInt("coins", 99);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        char ignored;
        while (read(release[0], &ignored, 1) < 0 && errno == EINTR) {
        }
        PlayerPrefs::Close();
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    {
        engine::LogCapture cap;
        EXPECT_FALSE(PlayerPrefs::Open(path));
        EXPECT_TRUE(cap.Contains("PREFS: cannot open store " + path)) << cap.Text();
        EXPECT_FALSE(cap.Contains("moved it")) << cap.Text();
        EXPECT_EQ(PlayerPrefs::filePath(), "");
        PlayerPrefs::SetInt("coins", 5);  // goes to the in-memory store
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    }

    close(release[1]);
    close(ready[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
}

}  // namespace
