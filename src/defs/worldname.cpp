/*
 * Paths are rebuilt from glbWorldName on each call, so a changed name takes effect at once.
 */
#include "defs/worldname.h"

static char theDefaultWorld[] = "Default";
char *glbWorldName = theDefaultWorld;

BUF
worldname_path(const char *extension)
{
    BUF name;
    name.strcpy(glbWorldName);
    name.makeFileSafe();
    BUF path;
    path.sprintf("../save/%s%s", name.buffer(), extension);
    return path;
}
