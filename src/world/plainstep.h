#pragma once
// Squares with nothing special around them: every unit step from such a square stays on
// plain squares of its room (no portal entry, nothing outside, nothing off the grid), where
// POS::delta ends the step at the step's own offset in the room, in the walker's frame.

#include "world/room.h"

// A unit step in a walker's frame as offsets in its room's own grid: A is the step's x part,
// B its y part (one of them is zero for an orthogonal step), so the square reached is A + B.
struct PLAINSTEP
{
    int ax, ay, bx, by;
    bool diagonal;
};

// The steps of the eight angles, in the order of the angles, in the frame of `angle`.
const PLAINSTEP *plain_steps(int angle);

// Inside the room and no portal entry.
inline bool
plain_square(const ROOM *r, int x, int y)
{
    return r->inside(x, y) && !(r->myFlags[x + y * r->myW] & MAPFLAG_PORTAL);
}

// From (x, y), a square of the room that is not outside, the step ends on (x, y) + A + B:
// its end is plain and, for a diagonal, so are both squares beside its path and neither is
// outside.
inline bool
plain_step(const ROOM *r, int x, int y, const PLAINSTEP &s)
{
    if (!plain_square(r, x + s.ax + s.bx, y + s.ay + s.by))
        return false;
    return !s.diagonal ||
           (plain_square(r, x + s.ax, y + s.ay) && plain_square(r, x + s.bx, y + s.by) &&
            r->getTile(x + s.ax, y + s.ay) != TILE_OUTSIDE &&
            r->getTile(x + s.bx, y + s.by) != TILE_OUTSIDE);
}

// No square of the three by three around (x, y), itself included, is off the grid, outside
// or a portal entry: every step from it is plain.
inline bool
plain_around(const ROOM *r, int x, int y)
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
