/*
 * Covers what readfile_read and readfile_probe make of symbolic links, devices, FIFOs and files
 * without read permission on a POSIX system. The paths begin with ../ because they are resolved
 * from a folder one level below the root of the temporary tree. Reads that could wait or run on
 * without end go through orb_onOwnThread, and the permission check runs in a child process that
 * can give up root.
 */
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
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ReadfilePosixTest, LinksDevicesAndPathsThroughAFile)
{
    TMPTREE tree;
    tree.write("ten.txt", "0123456789");
    // The link names itself, so resolving it ends in the system's limit on symbolic links.
    fs::create_symlink("loop", tree.path("loop"));
    fs::create_symlink("/dev/zero", tree.path("zero"));
    fs::create_symlink("/dev/urandom", tree.path("random"));
    const std::tuple<const char *, READFILE_NAMES, const char *> cases[] = {
        {"../loop", READFILE_UNREADABLE, "cannot be read (Too many levels of symbolic links)"},
        {"../ten.txt/x", READFILE_UNREADABLE, "cannot be read (Not a directory)"},
        {"../zero", READFILE_TOOLARGE, "is larger than 100000 bytes"},
        {"../random", READFILE_TOOLARGE, "is larger than 100000 bytes"},
    };
    for (const auto &[path, status, reason] : cases) {
        SCOPED_TRACE(path);
        // A lambda in C++17 cannot capture a structured binding by name, so `path` is copied into
        // a capture of its own.
        READFILE file = orb_onOwnThread([path = path] { return readfile_read(path, 100000); });
        EXPECT_EQ(file.myStatus, status);
        EXPECT_TRUE(file.myBytes.empty());
        EXPECT_STREQ(file.reason().buffer(), reason);
    }
    EXPECT_EQ(readfile_probe("../loop").myStatus, READFILE_UNREADABLE);
    // The probe takes no limit, so a device without an end counts as readable.
    EXPECT_EQ(readfile_probe("../zero").myStatus, READFILE_OK);
}

TEST(ReadfilePosixTest, APipeIsReadUpToTheLimitAndAFifoWithoutWriterIsEmpty)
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
    // Once the pipe is full, the non-blocking write fails and the thread sleeps briefly before it
    // tries again. The descriptor is open for reading as well, so a write after the reader has
    // left does not raise SIGPIPE.
    std::thread writer([fd, &done] {
        std::string chunk(4096, 'x');
        while (!done.load())
            if (write(fd, chunk.data(), chunk.size()) < 0)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
    READFILE endless = orb_onOwnThread([] { return readfile_read("../fifo", 1 << 20); });
    done = true;
    // The writer must have stopped before the descriptor is closed, or it could write to a number
    // that has been closed or given to another file.
    writer.join();
    close(fd);
    EXPECT_EQ(endless.myStatus, READFILE_TOOLARGE);
    EXPECT_TRUE(endless.myBytes.empty());
}

TEST(ReadfilePosixTest, AFileThatMayNotBeReadGivesTheSystemsReason)
{
    TMPTREE tree;
    tree.write("secret.txt", "x");
    chmod(tree.path("secret.txt").c_str(), 0);
    // Root reads any file: the check runs as nobody in a child.
    pid_t pid = fork();
    if (pid == 0) {
        // Exit code 2 means that root could not be given up, while 1 means a wrong result from the
        // checks.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        READFILE file = readfile_read("../secret.txt", 10);
        bool denied = file.myStatus == READFILE_UNREADABLE && file.myErrno == EACCES &&
                      !strcmp(file.reason().buffer(), "cannot be read (Permission denied)") &&
                      readfile_probe("../secret.txt").myStatus == READFILE_UNREADABLE;
        // A failed expectation in the child would not reach the parent, so the exit code carries
        // the result. _exit also skips destructors, which leaves the tree's cleanup to the parent.
        _exit(denied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
