// The temporary names of the POSIX atomic writer: mkstemp on "<file>.orbtmp-XXXXXX".

#include "core/tempsweep.h"

#include "core/atomicfile.h"

#include <cstring>
#include <sys/stat.h>

bool
tempsweep_isTemporaryOf(const char *name, const char *file)
{
    size_t len = strlen(file), mark = strlen(ATOMICFILE_MARK);
    if (strncmp(name, file, len) != 0 || strncmp(name + len, ATOMICFILE_MARK, mark) != 0)
        return false;
    const char *unique = name + len + mark;
    // mkstemp draws from the letters and digits of ASCII only.
    return strlen(unique) == 6 &&
           strspn(unique, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == 6;
}

bool
tempsweep_isPlainFile(const char *path)
{
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}
