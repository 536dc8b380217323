// INSTANCELOCK over flock(2) on the folder: the lock belongs to the open file description, so
// it ends with the descriptor, and the system closes that when the process ends.

#include "platform/instancelock.h"

#include "core/assert.h"
#include "core/notice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder replaced between the open and the lock leaves the lock on the old one: the
// take starts again, a few times at most.
constexpr int TAKE_TRIES = 3;

bool
isAtPath(int fd, const char *path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

INSTANCELOCK_NAMES
fail(const char *what, const char *path, const char *why)
{
    notice_say("orbelline: cannot %s \"%s\": %s", what, path, why);
    return INSTANCELOCK_FAILED;
}
} // namespace

INSTANCELOCK::~INSTANCELOCK()
{
    if (isTaken())
        close(int(myHandle));
}

INSTANCELOCK_NAMES
INSTANCELOCK::take(const char *folder)
{
    ORB_ASSERT(!isTaken());
    myPath = folder;
    for (int tries = 0; tries < TAKE_TRIES; tries++) {
        // Not inherited by programs the game might start: they must not keep the lock alive.
        int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return fail("open the folder", folder, strerror(errno));
        int result;
        do
            result = flock(fd, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        int err = errno;
        if (result == 0 && isAtPath(fd, folder)) {
            myHandle = fd;
            return INSTANCELOCK_TAKEN;
        }
        close(fd);
        if (result != 0)
            return err == EWOULDBLOCK ? INSTANCELOCK_HELD : fail("lock", folder, strerror(err));
    }
    return fail("lock", folder, "it is replaced again and again");
}
