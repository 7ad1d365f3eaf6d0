/*
 * Exercises the engine's file helpers on a real file system: whole reads, atomic writes, clearing
 * of stale temporary files, folder creation and path joining. Apart from path joining, each test
 * sets up its situation in a fresh folder and judges by what is on disk afterwards, with the
 * captured log and leftover temporary names as further evidence. Writers that are killed or run
 * into a size limit live in child processes, so that the test process survives to inspect the
 * files they leave.
 */
#include "support/TempDir.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/platform/DataFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::EnsureDirectory;
using engine::FileExists;
using engine::JoinPath;
using engine::ReadTextFile;
using engine::WriteFileAtomic;

// A fresh folder under /tmp for one test, with a look at the temporary files a write leaves.
class TempDir : public testsupport::TempDir {
public:
    // The fatal ASSERT forms cannot be used in a constructor, so a missing folder is recorded as a
    // failure and the test body still runs.
    TempDir() : testsupport::TempDir("files") { EXPECT_FALSE(path().empty()); }

    /// Names of the files left in the folder that look like temporary files of a write.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> found;
        // Goes into subfolders as well, because a target may lie below the test's folder. Links
        // are listed too, which the test with planted links relies on.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp-") != std::string::npos) found.push_back(name);
        }
        return found;
    }
};

TEST(DataFilesTest, ReadTextFileReturnsEveryByteOrNothing) {
    TempDir dir;
    // The explicit length carries the string past its zero byte; built from the bare literal it
    // would end after the first newline.
    std::string binary("line one\n\0\xff\r\nend", 15);
    binary += std::string(200000, 'z');  // more than one read
    ASSERT_TRUE(WriteFileAtomic(dir.File("data.bin"), binary));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of over 200,000
    // bytes.
    EXPECT_TRUE(ReadTextFile(dir.File("data.bin")) == binary);
    EXPECT_TRUE(FileExists(dir.File("data.bin")));

    ASSERT_TRUE(WriteFileAtomic(dir.File("empty.txt"), ""));
    EXPECT_TRUE(FileExists(dir.File("empty.txt")));
    // An empty file and a missing one both read as "", so only FileExists can tell them apart.
    EXPECT_EQ(ReadTextFile(dir.File("empty.txt")), "");

    for (const std::string& path : {dir.File("missing.txt"), dir.File("missing/deeper.txt"), dir.File("")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadTextFile(path), "");
        EXPECT_FALSE(FileExists(path));  // the last one is the folder itself
    }
}

TEST(DataFilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("save.json");
    // In place before the first write, to show that successful writes log nothing.
    engine::LogCapture cap;
    ASSERT_TRUE(WriteFileAtomic(path, "{\"v\":1}"));
    EXPECT_EQ(ReadTextFile(path), "{\"v\":1}");
    ASSERT_TRUE(WriteFileAtomic(path, "{\"v\":2,\"longer\":true}"));
    EXPECT_EQ(ReadTextFile(path), "{\"v\":2,\"longer\":true}");
    ASSERT_TRUE(WriteFileAtomic(path, "3"));  // shorter: nothing of the old file remains
    EXPECT_EQ(ReadTextFile(path), "3");
    EXPECT_TRUE(dir.TempFiles().empty());
    EXPECT_TRUE(cap.entries().empty()) << cap.Text();
}

// A way a write can fail; the file at `target` holds "old" beforehand unless it is a folder.
struct FailingWrite {
    const char* name;
    const char* target;
    // Sets up the obstacle in the fresh folder before the log capture starts.
    std::function<void(const TempDir& dir)> prepare;
};

TEST(DataFilesTest, FailedAtomicWriteKeepsTheOldFileAndLogs) {
    const FailingWrite cases[] = {
        {"folder missing", "missing/save.json", [](const TempDir&) {}},
        {"a folder at the target", "save.json",
         [](const TempDir& dir) {
             // A failed ASSERT in here leaves only the lambda; the failure is recorded and the
             // test goes on.
             ASSERT_EQ(mkdir(dir.File("save.json").c_str(), 0755), 0);
             // The folder gets a file of its own, so the test can tell that its contents survived.
             ASSERT_TRUE(WriteFileAtomic(dir.File("save.json/inside"), "old"));
         }},
        {"a file where the folder should be", "plain/save.json",
         [](const TempDir& dir) { ASSERT_TRUE(WriteFileAtomic(dir.File("plain"), "old")); }},
    };
    for (const FailingWrite& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        const std::string target = dir.File(c.target);
        // Started after the preparation, so it holds only what the failing write reports.
        engine::LogCapture cap;
        EXPECT_FALSE(WriteFileAtomic(target, "new"));
        EXPECT_TRUE(cap.Contains("FILES: cannot write " + target)) << cap.Text();
        // Holds in all three cases, since a missing path and a folder both read as "".
        EXPECT_NE(ReadTextFile(target), "new");
        EXPECT_TRUE(dir.TempFiles().empty());
        // True only for the case with a folder at the target; the check for "plain" below likewise
        // applies only to the last case.
        if (std::filesystem::is_directory(target)) {
            EXPECT_EQ(ReadTextFile(target + "/inside"), "old");
        }
        if (std::filesystem::exists(dir.File("plain"))) {
            EXPECT_EQ(ReadTextFile(dir.File("plain")), "old");
        }
    }
}

TEST(DataFilesTest, OnlyARegularFileIsReplaced) {
    // Something other than a regular file that occupies the target: `make` creates it, and `kind`
    // is the wording the log must use for it. Only the first case uses the victim, as the file its
    // link leads to.
    struct Case {
        const char* name;
        std::function<void(const std::string& target, const std::string& victim)> make;
        const char* kind;
    };
    const Case cases[] = {
        {"a link to another file",
         [](const std::string& t, const std::string& v) { ASSERT_EQ(symlink(v.c_str(), t.c_str()), 0); },
         "a symbolic link"},
        {"a dangling link",
         [](const std::string& t, const std::string&) { ASSERT_EQ(symlink("/nowhere", t.c_str()), 0); },
         "a symbolic link"},
        {"a pipe", [](const std::string& t, const std::string&) { ASSERT_EQ(mkfifo(t.c_str(), 0644), 0); },
         "a pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.File("report.json");
        const std::string victim = dir.File("victim");
        ASSERT_TRUE(WriteFileAtomic(victim, "precious"));
        c.make(target, victim);
        struct stat before;
        // lstat describes the link itself. stat would follow it to the victim, and would fail on
        // the dangling link.
        ASSERT_EQ(lstat(target.c_str(), &before), 0);

        engine::LogCapture cap;
        EXPECT_FALSE(WriteFileAtomic(target, "new"));
        EXPECT_TRUE(cap.Contains(
            engine::Fmt("FILES: cannot write {} ({} is there); it is left as it is", target, c.kind)))
            << cap.Text();
        struct stat after;
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        // The same inode and mode show that the very same object is still there, not a new one
        // under its name.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The victim is read and the target is not, because opening a pipe that has no writer can
        // block.
        EXPECT_EQ(ReadTextFile(victim), "precious");
        EXPECT_TRUE(dir.TempFiles().empty());
    }
}

TEST(DataFilesTest, LinksPlantedAtTheOldTemporaryNameAreNotFollowed) {
    TempDir dir;
    const std::string path = dir.File("save.json");
    const std::string victim = dir.File("victim");
    ASSERT_TRUE(WriteFileAtomic(victim, "precious"));
    // The names a writer of this process would once have used, and a guess at the new form.
    for (const std::string& name : {engine::Fmt("{}.tmp-{}", path, getpid()),
                                    engine::Fmt("{}.tmp-{}-0000000000000000", path, getpid())})
        ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);

    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(ReadTextFile(path), "new");
    // Had the write gone through either planted link, this file would now hold "new".
    EXPECT_EQ(ReadTextFile(victim), "precious");
    struct stat info;
    // Looks at the path without following links, so a link that had ended up there would not pass
    // as a regular file.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The planted links are still there, untouched, and the write left nothing else.
    EXPECT_EQ(dir.TempFiles().size(), 2u);
}

// The id of a process that has exited.
pid_t DeadProcess() {
    // The child leaves through _exit, which skips the exit handlers and buffered output inherited
    // from the test process. Waiting for it matters: until it is reaped, its id still belongs to
    // an existing process. A failed fork returns -1, which the caller has to check.
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(DataFilesTest, StaleTemporariesOfDeadWritersAreRemovedAtStart) {
    TempDir dir;
    const pid_t dead = DeadProcess();
    ASSERT_GT(dead, 0);
    // Three forms that must go: with a long hexadecimal suffix, with no suffix, and with a short
    // suffix under another file's name.
    const std::vector<std::string> stale = {engine::Fmt("save.json.tmp-{}-0123456789abcdef", dead),
                                            engine::Fmt("save.json.tmp-{}", dead),
                                            engine::Fmt("report.json.tmp-{}-00ff", dead)};
    // Each name misses one condition: the first belongs to a live process, the draft has no
    // process id, save.json is no temporary file, and the last has a dead process but a suffix,
    // zz, that is not hexadecimal.
    const std::vector<std::string> kept = {
        engine::Fmt("save.json.tmp-{}-0123456789abcdef", getpid()),  // a writer that still runs
        "notes.tmp-draft",                                           // not one of ours
        "save.json",
        engine::Fmt("other.tmp-{}-zz", dead),
    };
    for (const std::string& name : stale)
        ASSERT_TRUE(WriteFileAtomic(dir.File(name), "partial"));
    for (const std::string& name : kept)
        ASSERT_TRUE(WriteFileAtomic(dir.File(name), "keep"));
    const std::string linkName = engine::Fmt("link.tmp-{}", dead);  // only regular files go
    ASSERT_EQ(symlink(dir.File("save.json").c_str(), dir.File(linkName).c_str()), 0);

    engine::LogCapture cap;
    // With a file name the cleanup covers only that file's temporaries, so one of the three goes
    // here and the call for the whole folder finds the other two.
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path(), "report.json"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File(stale[2])));
    EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path()), 2);
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(ReadTextFile(dir.File(name)), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(linkName)));
    EXPECT_EQ(cap.Count("FILES: removed 2 temporary files left in " + dir.path()), 1) << cap.Text();
}

// Runs in a forked child: the file size limit makes the write stop halfway, like a full disk.
int WriteBeyondTheSizeLimit(const std::string& path) {
    // The signal's default action would end the process at the limit; when it is ignored, the
    // write call returns an error that the writer has to handle.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 64 KiB, a quarter of the 256 KiB written below.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    engine::LogCapture cap;
    if (WriteFileAtomic(path, std::string(256 * 1024, 'n'))) return 11;
    if (!cap.Contains("FILES: cannot write " + path)) return 12;
    return 0;
}

TEST(DataFilesTest, WriteThatStopsHalfwayKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("save.json");
    const std::string old(1000, 'o');
    ASSERT_TRUE(WriteFileAtomic(path, old));
    // EXPECT_EXIT runs the statement in a child process, so the size limit ends with that child.
    // The file is on disk, so the parent can check it afterwards.
    EXPECT_EXIT(std::_Exit(WriteBeyondTheSizeLimit(path)), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadTextFile(path), old);
    EXPECT_TRUE(dir.TempFiles().empty());
}

// Version `v` of a file the writer child keeps rewriting: a header, a body whose length depends on
// `v`, and a trailer, so a reader can tell a whole version from a torn one.
std::string Version(int v) {
    // Version 1 has a body of 7919 times 'b'; version 7 has 55433 % 50000 = 5433 times 'h'. The
    // product must fit in an int, which with 32 bits holds up to version 271181.
    return engine::Fmt("v {} {}\n", v, (v * 7919) % 50000) + std::string((v * 7919) % 50000, 'a' + v % 26) +
           engine::Fmt("\nend {}\n", v);
}

// The version a file holds, or -1 when it is not exactly one whole version.
int ParseVersion(const std::string& text) {
    int v = -1;
    int length = -1;
    // Empty text fails here because no number can be read. A negative version is refused before it
    // could give Version a negative length.
    if (std::sscanf(text.c_str(), "v %d %d\n", &v, &length) != 2 || v < 0) return -1;
    // The header only says which version to expect; building that version again and comparing
    // every byte is what exposes a torn file.
    return text == Version(v) ? v : -1;
}

TEST(DataFilesTest, KilledRewriterAlwaysLeavesOneWholeVersion) {
    // The child is killed early, a little later and well into its run, so that the kill meets
    // different moments of a write.
    for (const int killAfter : {1, 20, 150}) {
        SCOPED_TRACE(engine::Fmt("killed after {} acknowledged writes", killAfter));
        TempDir dir;
        const std::string path = dir.File("progress.txt");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // With its read end closed, the child's next write to the pipe fails if the parent
            // goes away, so it does not run on forever.
            close(fds[0]);
            for (int v = 0;; ++v) {
                // The version is acknowledged only after its write has returned, so a number in
                // the pipe means that the file is at least that new.
                if (!WriteFileAtomic(path, Version(v))) _exit(3);
                if (write(fds[1], &v, sizeof v) != sizeof v) _exit(4);
            }
        }
        // The parent must give up its own write end; otherwise read would keep waiting after the
        // child's death and never report the end of the pipe.
        close(fds[1]);
        int acknowledged = 0;
        int torn = 0;
        for (;;) {
            int v = -1;
            const ssize_t got = read(fds[0], &v, sizeof v);
            // An interrupted read is tried again; the end of the pipe gives 0 bytes and leaves the
            // loop on the next line.
            if (got < 0 && errno == EINTR) continue;
            if (got != sizeof v) break;
            ++acknowledged;
            // Read while the child keeps rewriting: never a torn file, never older than acknowledged.
            const int seen = ParseVersion(ReadTextFile(path));
            // A torn or missing file parses as -1 and is therefore counted too. A newer version is
            // fine, since the child does not wait for the parent.
            if (seen < v) ++torn;
            // Equality sends the signal just once. The loop then drains the acknowledgements still
            // in the pipe, so the final count may exceed killAfter.
            if (acknowledged == killAfter) kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        // Also reaps the child, so that its id counts as dead when the stale files are removed
        // below.
        waitpid(pid, &status, 0);
        // Shows that the child died from the signal and did not leave by itself with code 3 or 4
        // after a failed write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_GE(acknowledged, killAfter);
        EXPECT_EQ(torn, 0);
        const int final = ParseVersion(ReadTextFile(path));
        // Versions start at 0, so 20 acknowledgements end with version 19. The file may hold 20 if
        // the kill fell between replacing the file and acknowledging it.
        EXPECT_TRUE(final == acknowledged - 1 || final == acknowledged) << "file holds version " << final;
        // What the killed writer left behind goes at the next start, and only that.
        const size_t left = dir.TempFiles().size();
        // The child writes one file at a time, so at most one temporary file can be unfinished.
        EXPECT_LE(left, 1u);
        EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path()), static_cast<int>(left));
        EXPECT_TRUE(dir.TempFiles().empty());
        EXPECT_EQ(ParseVersion(ReadTextFile(path)), final);
    }
}

TEST(DataFilesTest, EnsureDirectoryMakesEveryLevelOnce) {
    TempDir dir;
    const std::string deep = dir.File("a/b/c");
    EXPECT_TRUE(EnsureDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(EnsureDirectory(deep));  // already there
    // A trailing slash on an existing folder is accepted.
    EXPECT_TRUE(EnsureDirectory(dir.File("a/b/")));
    ASSERT_TRUE(WriteFileAtomic(dir.File("a/file"), "x"));
    EXPECT_TRUE(FileExists(dir.File("a/file")));

    engine::LogCapture cap;
    // A file in the way fails both as the folder itself and as a parent on the path, and each of
    // the two calls logs one message.
    EXPECT_FALSE(EnsureDirectory(dir.File("a/file")));
    EXPECT_FALSE(EnsureDirectory(dir.File("a/file/below")));
    EXPECT_EQ(cap.Count("FILES: cannot create folder"), 2) << cap.Text();
    EXPECT_EQ(ReadTextFile(dir.File("a/file")), "x");
}

TEST(DataFilesTest, JoinPathPutsExactlyOneSlash) {
    // An empty part adds no slash, so "/data" with "" stays "/data". An absolute second part
    // replaces the first, and a slash that already ends the first part is not doubled, as "/" with
    // "file" shows.
    const struct {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"/data", "prefs.sqlite", "/data/prefs.sqlite"},
        {"/data/", "prefs.sqlite", "/data/prefs.sqlite"},
        {"data", "sub/file", "data/sub/file"},
        {"", "file", "file"},
        {"/data", "", "/data"},
        {"/data", "/abs/file", "/abs/file"},
        {"/", "file", "/file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
