// The saved game of the world being played, "../save/<world>.sav".

#include "world/map.h"

#include "defs/worldname.h"

bool
MAP::save() const
{
    return save(worldname_path(".sav").buffer());
}

MAP *
MAP::load()
{
    return load(worldname_path(".sav").buffer());
}
