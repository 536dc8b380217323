// The temporary names of the POSIX atomic writer: mkstemp on "<file>.XXXXXX".

#include "core/tempsweep.h"

#include <cstring>

bool
tempsweep_isTemporaryOf(const char *name, const char *file)
{
    size_t len = strlen(file);
    if (strncmp(name, file, len) != 0 || name[len] != '.' || strlen(name + len + 1) != 6)
        return false;
    // mkstemp draws from the letters and digits of ASCII only.
    for (const char *c = name + len + 1; *c; c++)
        if (!strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", *c))
            return false;
    return true;
}
