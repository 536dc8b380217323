// The one-copy lock between processes: another process is refused while a holder lives, and
// the system releases the lock when the holder is killed; the lock is on the folder itself,
// whatever path leads to it.

#include "platform/instancelock.h"

#include "support/tmptree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char *const LOCK_PATH = "../save";

// A child that takes the lock, says so on the pipe and waits to be killed; its pid, or -1
// when it did not report in time.
pid_t
spawnHolder()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        INSTANCELOCK lock;
        char taken = lock.take(LOCK_PATH) == INSTANCELOCK_TAKEN ? 'y' : 'n';
        if (write(fds[1], &taken, 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    close(fds[1]);
    struct pollfd pfd = {fds[0], POLLIN, 0};
    char taken = 0;
    bool said = pid > 0 && poll(&pfd, 1, 10000) == 1 && read(fds[0], &taken, 1) == 1;
    close(fds[0]);
    if (said && taken == 'y')
        return pid;
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return -1;
}
} // namespace

TEST(InstanceLockPosixTest, KilledHolderReleasesTheLock)
{
    TMPTREE tree;
    tree.mkdir("save");
    pid_t holder = spawnHolder();
    ASSERT_GT(holder, 0) << "the child did not take the lock";
    {
        INSTANCELOCK lock;
        EXPECT_EQ(lock.take(LOCK_PATH), INSTANCELOCK_HELD);
    }
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    INSTANCELOCK lock;
    EXPECT_EQ(lock.take(LOCK_PATH), INSTANCELOCK_TAKEN);
}

TEST(InstanceLockPosixTest, TheFolderIsLockedThroughEveryPathToIt)
{
    TMPTREE tree;
    tree.mkdir("save");
    std::filesystem::create_directory_symlink("save", tree.path("alias"));
    pid_t holder = spawnHolder();
    ASSERT_GT(holder, 0) << "the child did not take the lock";
    {
        INSTANCELOCK lock;
        EXPECT_EQ(lock.take("../alias"), INSTANCELOCK_HELD);
    }
    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
}

TEST(InstanceLockPosixTest, ChildProgramsDoNotInheritTheLock)
{
    TMPTREE tree;
    tree.mkdir("save");
    INSTANCELOCK lock;
    ASSERT_EQ(lock.take(LOCK_PATH), INSTANCELOCK_TAKEN);
    // The descriptor is closed on exec: a program started from the game holds nothing.
    ASSERT_GE(lock.myHandle, 0);
    int flags = fcntl(int(lock.myHandle), F_GETFD);
    EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC));
}
