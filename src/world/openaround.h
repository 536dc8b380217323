#pragma once
// Squares with nothing special around them: every unit step from such a square stays on
// plain squares of its room (no portal entry, nothing outside, nothing off the grid), where
// POS::delta ends the step at the step's own offset in the room, in the walker's frame.

#include "world/room.h"

// No square of the three by three around (x, y), itself included, is off the grid, outside
// or a portal entry.
inline bool
room_openAround(const ROOM *r, int x, int y)
{
    if (x < 1 || y < 1 || x + 1 >= r->myW || y + 1 >= r->myH)
        return false;
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            int i = x + dx + (y + dy) * r->myW;
            if (r->myTiles[i] == TILE_OUTSIDE || (r->myFlags[i] & MAPFLAG_PORTAL))
                return false;
        }
    }
    return true;
}
