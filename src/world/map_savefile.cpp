// The saved game of the world being played, "../save/<world>.sav".

#include "world/map.h"

#include "core/buf.h"

// The world whose files are used; it belongs to the program's start-up.
extern char *glbWorldName;

static BUF
map_savePath()
{
    BUF name;
    name.strcpy(glbWorldName);
    name.makeFileSafe();
    BUF path;
    path.sprintf("../save/%s.sav", name.buffer());
    return path;
}

bool
MAP::save() const
{
    return save(map_savePath().buffer());
}

MAP *
MAP::load()
{
    return load(map_savePath().buffer());
}
