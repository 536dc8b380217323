/*
 * Prints the failed check, flushing stderr because abort need not do so.
 */
#include "core/assert.h"

#include <cstdio>
#include <cstdlib>

void
orb_assertFailed(const char *file, int line, const char *condition)
{
    fprintf(stderr, "%s:%d: Assertion failed: %s\n", file, line, condition);
    fflush(stderr);
    abort();
}
