// INSTANCELOCK over flock(2): the lock belongs to the open file description, so it ends with
// the descriptor, and the system closes that when the process ends.

#include "platform/instancelock.h"

#include "core/assert.h"
#include "core/notice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

INSTANCELOCK::~INSTANCELOCK()
{
    if (isTaken())
        close(int(myHandle));
}

INSTANCELOCK_NAMES
INSTANCELOCK::take(const char *path)
{
    ORB_ASSERT(!isTaken());
    // Not inherited by programs the game might start: they must not keep the lock alive.
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        notice_say("orbelline: cannot open the lock file \"%s\": %s", path, strerror(errno));
        return INSTANCELOCK_FAILED;
    }
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK)
            return INSTANCELOCK_HELD;
        notice_say("orbelline: cannot lock \"%s\": %s", path, strerror(err));
        return INSTANCELOCK_FAILED;
    }
    myHandle = fd;
    return INSTANCELOCK_TAKEN;
}
