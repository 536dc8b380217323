// Opening a file for the bounded read, Win32 form.

#include "core/readfile.h"

#include <cerrno>
#include <sys/stat.h>

FILE *
readfile_open(const char *path, int &err)
{
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        err = errno;
        // The C library refuses a folder as "Permission denied".
        struct stat st;
        if (stat(path, &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR)
            err = EISDIR;
    }
    return fp;
}
