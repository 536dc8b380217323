// The temporary names of the Win32 atomic writer: "<file>.<process>.<number>.tmp".

#include "core/tempsweep.h"

#include <cctype>
#include <cstring>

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
    size_t len = strlen(file);
    if (strncmp(name, file, len) != 0 || name[len] != '.')
        return false;
    const char *rest = skipNumber(name + len + 1, '.');
    rest = rest ? skipNumber(rest, '.') : nullptr;
    return rest && strcmp(rest, "tmp") == 0;
}
