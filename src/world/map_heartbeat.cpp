// The game clock's tick after the world has acted.

#include "world/map.h"

#include "core/speed.h"

void
MAP::doHeartbeat()
{
    spd_inctime();
}
