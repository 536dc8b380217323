// A program started with its standard descriptors closed: once they are filled, its own files
// get other numbers, and what it prints on stderr goes nowhere.

#include "platform/stdfds.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool
isDevNull(int fd)
{
    struct stat held, null;
    return fstat(fd, &held) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(held.st_mode) &&
           held.st_rdev == null.st_rdev;
}

// In a child, which may close its own descriptors: the exit status is the number of the
// first check that failed, 0 when all held.
int
childStatus(bool closeAll)
{
    pid_t pid = fork();
    if (pid == 0) {
        for (int fd = closeAll ? 0 : 1; fd <= 2; fd++)
            close(fd);
        stdfds_fill();
        for (int fd = 0; fd <= 2; fd++)
            if (!isDevNull(fd))
                _exit(10 + fd);
        int file = open("../save.txt", O_RDWR | O_CREAT, 0644);
        if (file <= 2)
            _exit(20);
        if (write(2, "lost\n", 5) != 5)
            _exit(21);
        close(file);
        struct stat st;
        _exit(stat("../save.txt", &st) == 0 && st.st_size == 0 ? 0 : 22);
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

TEST(StdfdsPosixTest, ClosedDescriptorsBecomeDevNullBeforeAnyFileIsOpened)
{
    TMPTREE tree;
    EXPECT_EQ(childStatus(true), 0) << "0, 1 and 2 all closed";
    EXPECT_EQ(childStatus(false), 0) << "1 and 2 closed, 0 open";
}

TEST(StdfdsPosixTest, OpenDescriptorsAreLeftAlone)
{
    int before = fcntl(2, F_GETFD);
    struct stat was;
    ASSERT_EQ(fstat(2, &was), 0);
    stdfds_fill();
    struct stat now;
    ASSERT_EQ(fstat(2, &now), 0);
    EXPECT_EQ(fcntl(2, F_GETFD), before);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_dev, was.st_dev);
}
