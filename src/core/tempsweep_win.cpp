// The temporary names of the Win32 atomic writer: "<file>.orbtmp-<process>-<number>".

#include "core/tempsweep.h"

#include "core/atomicfile.h"

#include <cctype>
#include <cstring>
#include <windows.h>

namespace {
// Skips a run of decimal digits ending in `end`; null when there is none.
const char *
skipNumber(const char *s, char end)
{
    const char *start = s;
    while (isdigit((unsigned char)*s))
        s++;
    return s > start && *s == end ? s + 1 : nullptr;
}
} // namespace

bool
tempsweep_isTemporaryOf(const char *name, const char *file)
{
    size_t len = strlen(file), mark = strlen(ATOMICFILE_MARK);
    if (strncmp(name, file, len) != 0 || strncmp(name + len, ATOMICFILE_MARK, mark) != 0)
        return false;
    const char *rest = skipNumber(name + len + mark, '-');
    return rest && skipNumber(rest, '\0');
}

bool
tempsweep_isPlainFile(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}
