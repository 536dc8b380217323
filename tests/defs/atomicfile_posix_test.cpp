/*
 * Runs the atomicfile functions, and GAMEDEF::save on top of them, against real files and links in
 * a TMPTREE made afresh for each case. The code under test gets paths such as "../out/a.txt",
 * while the checks look at "out/a.txt" in the tree, so the tree must exist before such a call.
 * Failures in mid-write are provoked in a forked child with a file size limit, and the parent then
 * inspects what is left on disk.
 */
#include "core/atomicfile.h"
#include "core/notice.h"
#include "defs/gamedef.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int
filesIn(const std::string &folder)
{
    int n = 0;
    // Counts subfolders too but does not descend, so a leftover temporary file beside the target
    // gives 2 instead of 1.
    for ([[maybe_unused]] auto &entry : std::filesystem::directory_iterator(folder))
        n++;
    return n;
}

// Runs `write` in a child process that may write files of at most `limit` bytes (root
// ignores folder permissions, not this limit). The result is the child's exit code: 0 when
// `write` reported success, 1 when it reported failure, -1 when it did not end in time.
int
writeUnderSizeLimit(rlim_t limit, const std::function<bool()> &write)
{
    // The limit is set after the fork because a lowered hard limit cannot be raised again without
    // privilege; the test process keeps its own.
    pid_t pid = fork();
    if (pid == 0) {
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        // The default action of SIGXFSZ ends the process; ignored, the oversized write returns an
        // error that `write` can report.
        signal(SIGXFSZ, SIG_IGN);
        // Skips exit handlers and the flushing of stdio buffers inherited from the test process,
        // which would print its output twice.
        _exit(write() ? 0 : 1);
    }
    // 3000 polls of 10 ms give the child about 30 seconds.
    for (int waited = 0; waited < 3000; waited++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Reaps the killed child, so that no zombie stays behind.
    waitpid(pid, nullptr, 0);
    return -1;
}

} // namespace

TEST(AtomicfileTest, WritesAndReplacesLeavingNoTemporaryFile)
{
    TMPTREE tree;
    tree.mkdir("out");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", "first"));
    EXPECT_EQ(tree.read("out/a.txt"), "first");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", ""));
    EXPECT_EQ(tree.read("out/a.txt"), "");
    EXPECT_TRUE(atomicfile_write("../out/a.txt", std::string(100000, 'x')));
    EXPECT_EQ(tree.read("out/a.txt").size(), 100000u);
    EXPECT_EQ(filesIn(tree.path("out")), 1);
}

TEST(AtomicfileTest, FailedWriteLeavesTheOldFileIntact)
{
    TMPTREE tree;
    tree.mkdir("out");
    ASSERT_TRUE(atomicfile_write("../out/a.txt", "old contents"));
    // Started before the fork, so the child inherits the redirected stderr and its report arrives
    // here.
    testing::internal::CaptureStderr();
    int code = writeUnderSizeLimit(
        64, [] { return atomicfile_write("../out/a.txt", std::string(4096, 'n')); });
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(report.find("cannot write \"../out/a.txt\""), std::string::npos) << report;
    EXPECT_EQ(tree.read("out/a.txt"), "old contents");
    EXPECT_EQ(filesIn(tree.path("out")), 1);

    // The world file goes the same way.
    GAMEDEF::reset(true);
    ASSERT_TRUE(GAMEDEF::save("../out/w.txt"));
    std::string world = tree.read("out/w.txt");
    // Makes the new contents differ from the saved ones; otherwise a replaced file would look
    // intact.
    GAMEDEF::mobdef(MOB_TWO)->name = "changed";
    testing::internal::CaptureStderr();
    EXPECT_EQ(writeUnderSizeLimit(1000, [] { return GAMEDEF::save("../out/w.txt"); }), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(tree.read("out/w.txt"), world);
}

TEST(AtomicfileTest, TheOwnerMayAlwaysReadAndWriteTheNewFile)
{
    TMPTREE tree;
    tree.mkdir("out");
    // Mode before and mode expected after: the old bits with 0600 added, so 0444 becomes 0644 and
    // 0755 stays.
    const std::pair<mode_t, mode_t> modes[] = {
        {0000, 0600}, {0200, 0600}, {0444, 0644}, {0640, 0640}, {0755, 0755}};
    for (const auto &[before, after] : modes) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(atomicfile_write("../out/a.txt", "old"));
        ASSERT_EQ(chmod(tree.path("out/a.txt").c_str(), before), 0);
        ASSERT_TRUE(atomicfile_write("../out/a.txt", "new"));
        struct stat st;
        ASSERT_EQ(stat(tree.path("out/a.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, after);
        EXPECT_EQ(tree.read("out/a.txt"), "new");
    }
}

TEST(AtomicfileTest, MissingFolderIsAFailure)
{
    TMPTREE tree;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_write("../nowhere/a.txt", "x"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("../nowhere/a.txt"), std::string::npos);
    EXPECT_FALSE(tree.exists("nowhere"));
}

// A save folder that is a link leading nowhere or in a loop is named with its real cause, as
// a notice: start-up refuses on it.
TEST(AtomicfileTest, SaveFolderLinkIsRefusedWithItsCause)
{
    const std::pair<const char *, const char *> cases[] = {
        {"gone", "orbelline: cannot create the folder \"../save\": it is a symbolic link to "
                 "\"gone\", which does not exist\n"},
        {"save", "orbelline: cannot create the folder \"../save\": Too many levels of symbolic "
                 "links\n"},
    };
    for (const auto &[target, message] : cases) {
        SCOPED_TRACE(target);
        TMPTREE tree;
        // The target is resolved from the link's own folder: "save" therefore points at itself and
        // loops.
        ASSERT_EQ(symlink(target, tree.path("save").c_str()), 0);
        // Empties the notices left by earlier work, so the count below is of this refusal alone.
        notice_take();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(atomicfile_ensureSaveFolder());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), message);
        EXPECT_EQ(notice_take().size(), 1u);
        EXPECT_FALSE(tree.exists("gone"));
        EXPECT_EQ(atomicfile_takeFailures(), "");
    }
}

TEST(AtomicfileTest, EnsureFolder)
{
    TMPTREE tree;
    EXPECT_FALSE(tree.exists("save"));
    EXPECT_TRUE(atomicfile_ensureSaveFolder());
    EXPECT_TRUE(tree.exists("save"));
    EXPECT_TRUE(atomicfile_ensureSaveFolder());
    EXPECT_TRUE(atomicfile_ensureFolderOf("../out/w.txt"));
    EXPECT_TRUE(tree.exists("out"));
    // A bare file name has no folder to create, which counts as success.
    EXPECT_TRUE(atomicfile_ensureFolderOf("w.txt"));
    tree.write("file", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(atomicfile_ensureFolder("../file"));
    // Fails because the parent "a" is missing: folders are not created in depth.
    EXPECT_FALSE(atomicfile_ensureFolder("../a/b"));
    testing::internal::GetCapturedStderr();
}
