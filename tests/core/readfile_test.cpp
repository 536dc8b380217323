#include "core/readfile.h"

#include "support/tmptree.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct READCASE
{
    const char *what;
    const char *path;
    size_t limit;
    READFILE_NAMES status;
    const char *reason; // null when read
    size_t bytes;
};

} // namespace

TEST(ReadfileTest, OnlyAMissingFileIsAbsentAndEveryReadStopsAtItsLimit)
{
    TMPTREE tree;
    tree.write("ten.txt", "0123456789");
    tree.write("empty.txt", "");
    tree.mkdir("folder");
    fs::create_symlink("loop", tree.path("loop"));
    fs::create_symlink("/dev/zero", tree.path("zero"));
    fs::create_symlink("/dev/urandom", tree.path("random"));
    const READCASE cases[] = {
        {"a file", "../ten.txt", 10, READFILE_OK, nullptr, 10},
        {"an empty file", "../empty.txt", 10, READFILE_OK, nullptr, 0},
        {"one byte over", "../ten.txt", 9, READFILE_TOOLARGE, "is larger than 9 bytes", 0},
        {"missing", "../none.txt", 10, READFILE_ABSENT, "does not exist", 0},
        {"a folder", "../folder", 10, READFILE_UNREADABLE, "is a folder", 0},
        {"a symbolic link to itself", "../loop", 10, READFILE_UNREADABLE,
         "cannot be read (Too many levels of symbolic links)", 0},
        {"below a file", "../ten.txt/x", 10, READFILE_UNREADABLE,
         "cannot be read (Not a directory)", 0},
        {"/dev/zero", "../zero", 100000, READFILE_TOOLARGE, "is larger than 100000 bytes", 0},
        {"/dev/urandom", "../random", 100000, READFILE_TOOLARGE, "is larger than 100000 bytes", 0},
    };
    for (const READCASE &c : cases) {
        SCOPED_TRACE(c.what);
        READFILE file = orb_onOwnThread([&] { return readfile_read(c.path, c.limit); });
        EXPECT_EQ(file.myStatus, c.status);
        EXPECT_EQ(file.myBytes.size(), c.bytes);
        BUF reason = file.reason();
        if (c.reason) {
            EXPECT_STREQ(reason.buffer(), c.reason);
        } else {
            EXPECT_FALSE(reason.isstring());
        }
        if (c.status != READFILE_TOOLARGE) {
            EXPECT_EQ(readfile_probe(c.path).myStatus, c.status);
        }
    }
}

TEST(ReadfileTest, APipeIsReadUpToTheLimitAndAFifoWithoutWriterIsEmpty)
{
    TMPTREE tree;
    std::string fifo = tree.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes: the read must not wait for a writer.
    READFILE idle = orb_onOwnThread([] { return readfile_read("../fifo", 100); });
    EXPECT_EQ(idle.myStatus, READFILE_OK);
    EXPECT_EQ(readfile_probe("../fifo").myStatus, READFILE_OK);

    // A writer that never stops: the test holds the FIFO open for writing (and reading, so
    // that the open does not wait) and fills it as the reader empties it.
    int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::atomic<bool> done{false};
    std::thread writer([fd, &done] {
        std::string chunk(4096, 'x');
        while (!done.load())
            if (write(fd, chunk.data(), chunk.size()) < 0)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
    READFILE endless = orb_onOwnThread([] { return readfile_read("../fifo", 1 << 20); });
    done = true;
    writer.join();
    close(fd);
    EXPECT_EQ(endless.myStatus, READFILE_TOOLARGE);
    EXPECT_TRUE(endless.myBytes.empty());
}

TEST(ReadfileTest, AFileThatMayNotBeReadGivesTheSystemsReason)
{
    TMPTREE tree;
    tree.write("secret.txt", "x");
    chmod(tree.path("secret.txt").c_str(), 0);
    // Root reads any file: the check runs as nobody in a child.
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        READFILE file = readfile_read("../secret.txt", 10);
        bool denied = file.myStatus == READFILE_UNREADABLE && file.myErrno == EACCES &&
                      !strcmp(file.reason().buffer(), "cannot be read (Permission denied)") &&
                      readfile_probe("../secret.txt").myStatus == READFILE_UNREADABLE;
        _exit(denied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ReadfileTest, ByteOrderMark)
{
    EXPECT_EQ(readfile_bomLength("\xEF\xBB\xBFMOB"), 3);
    EXPECT_EQ(readfile_bomLength("\xEF\xBB"), 0);
    EXPECT_EQ(readfile_bomLength("MOB"), 0);
    EXPECT_EQ(readfile_bomLength(""), 0);
    EXPECT_EQ(readfile_bomLength(nullptr), 0);
}
