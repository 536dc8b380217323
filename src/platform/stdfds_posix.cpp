// The standard descriptors, POSIX form.

#include "platform/stdfds.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void
stdfds_fill()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is `fd` itself when those below it are open, as they are by
        // now; dup2 makes sure of it.
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || null == fd)
            continue;
        dup2(null, fd);
        close(null);
    }
}
