// The screen layout around a centre square, ring by ring through POS::delta, and the search
// for the cell that holds a square.

#include "world/map.h"

#include "core/thread.h"
#include "defs/gamedef.h"
#include "world/room.h"

#include <algorithm>
#include <cstdlib>

static int
scrpos_sign(int v)
{
    return (v > 0) - (v < 0);
}

// The cell of an offset; null outside the table.
static inline POS *
scrpos_cell(POS *cells, int w, int h, int dx, int dy)
{
    if (dx < -w || dx > w || dy < -h || dy > h)
        return nullptr;
    return &cells[(dx + w) + (dy + h) * (2 * w + 1)];
}

// The walk of POS::delta within one room, for the steps of a layout that meet no portal: the
// room and the walker's frame stay, and a step off the grid leaves every room. The walk is
// kept in plain integers: a position rebuilt field by field and read back whole at once
// would stall on the stores.
struct SCRPOS_WALK
{
    int x, y;
    bool inRoom;
};

static inline TILE_NAMES
scrpos_tile(const ROOM *r, const SCRPOS_WALK &p)
{
    return p.inRoom ? r->getTile(p.x, p.y) : TILE_OUTSIDE;
}

// A unit step (rx, ry in the room's frame); false where it enters a portal's square.
static inline bool
scrpos_unitStep(const ROOM *r, const SCRPOS_WALK &from, int rx, int ry, SCRPOS_WALK &to)
{
    to = from;
    // A walk from the outside or from no room does not start.
    if (scrpos_tile(r, from) == TILE_OUTSIDE)
        return true;
    int x = from.x + rx, y = from.y + ry;
    if (r->getFlag(x, y) & MAPFLAG_PORTAL)
        return false;
    to = {x, y, r->inside(x, y)};
    return true;
}

// The walker-frame unit step (sx, sy) from a square of a room, as delta takes it: a diagonal
// goes x first, unless that ends outside or impassable and y first does better. False where
// a portal lies on a path: step decides those.
template <typename PASSABLE>
static inline bool
scrpos_plainStep(const POS &from, int sx, int sy, const PASSABLE &passable, POS &to)
{
    const ROOM *r = from.myMap->myRooms(from.myRoomId);
    if (!r) {
        to = from;
        return true;
    }
    // The room-frame steps of the walker's (sx, 0) and (0, sy): POS::rotateByAngle.
    static constexpr int ROT[4][4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    const int *m = ROT[from.myAngle & 3];
    int ax = m[0] * sx, ay = m[2] * sx, bx = m[1] * sy, by = m[3] * sy;
    SCRPOS_WALK start = {from.myX, from.myY, true}, end;
    if (!sx || !sy) {
        if (!scrpos_unitStep(r, start, ax + bx, ay + by, end))
            return false;
    } else if (scrpos_tile(r, start) == TILE_OUTSIDE) {
        end = start;
    } else {
        SCRPOS_WALK side, yFirst;
        if (!scrpos_unitStep(r, start, ax, ay, side) || !scrpos_unitStep(r, side, bx, by, end))
            return false;
        TILE_NAMES endTile = scrpos_tile(r, end);
        if (endTile == TILE_OUTSIDE || !passable(endTile)) {
            if (!scrpos_unitStep(r, start, bx, by, side) ||
                !scrpos_unitStep(r, side, ax, ay, yFirst))
                return false;
            if (endTile == TILE_OUTSIDE || scrpos_tile(r, yFirst) != TILE_OUTSIDE)
                end = yFirst;
        }
    }
    to.myRoomId = end.inRoom ? from.myRoomId : -1;
    to.myMap = from.myMap;
    to.myX = end.x;
    to.myY = end.y;
    to.myAngle = from.myAngle;
    return true;
}

SCRPOS::SCRPOS(POS centre, int w, int h) : myHalfWidth(w), myHalfHeight(h)
{
    ORB_ASSERT(w >= 0 && h >= 0);
    myCells = new POS[(2 * w + 1) * (2 * h + 1)];
    layout(centre);
}

SCRPOS::SCRPOS(const POS *cells, int w, int h, MAP *map) : myHalfWidth(w), myHalfHeight(h)
{
    int area = (2 * w + 1) * (2 * h + 1);
    myCells = new POS[area];
    std::copy_n(cells, area, myCells);
    for (int i = 0; i < area; i++)
        if (myCells[i].myMap)
            myCells[i].myMap = map;
}

void
SCRPOS::layout(POS centre)
{
    int w = myHalfWidth, h = myHalfHeight, stride = 2 * w + 1;
    readPassability();
    POS *origin = myCells + w + h * stride;
    *origin = centre;
    // Every cell is one step from a cell of the ring inside it: straight along the axes,
    // diagonal on the diagonals, so a step through a portal carries its turn outward. Each
    // cell but the centre is written once per layout, after its source.
    auto passable = [this](TILE_NAMES tile) { return this->passable(tile); };
    auto grow = [this, origin, stride, &passable](int tx, int ty, int sx, int sy) {
        POS *target = origin + tx + ty * stride;
        const POS *source = target - sx - sy * stride;
        // A step from no room stays where it is: the delta need not be asked.
        if (source->myRoomId < 0)
            *target = *source;
        else if (!scrpos_plainStep(*source, sx, sy, passable, *target))
            *target = step(*source, sx, sy);
    };
    int rings = std::max(w, h);
    for (int i = 1; i <= rings; i++) {
        for (int k = -i; k <= i; k++) {
            int s = scrpos_sign(k);
            if (i <= w && std::abs(k) <= h) {
                grow(i, k, 1, s);
                grow(-i, k, -1, s);
            }
            if (i <= h && std::abs(k) <= w) {
                grow(k, i, s, 1);
                grow(k, -i, s, -1);
            }
        }
    }
}

void
SCRPOS::readPassability()
{
    AUTOLOCK hold(glbGamedefLock);
    myNumPassable = std::min(GAMEDEF::getNumTile(), MAX_PASSABLE);
    for (int tile = 0; tile < myNumPassable; tile++)
        myPassable[tile] = GAMEDEF::tiledef(tile)->ispassable;
}

bool
SCRPOS::passable(int tile) const
{
    // A tile beyond the table is asked as delta would (and fails as it would).
    return tile < myNumPassable ? myPassable[tile] : GAMEDEF::tiledef(tile)->ispassable;
}

POS
SCRPOS::lookup(int dx, int dy) const
{
    const POS *cell = scrpos_cell(myCells, myHalfWidth, myHalfHeight, dx, dy);
    return cell ? *cell : POS();
}

void
SCRPOS::set(int dx, int dy, POS p)
{
    if (POS *cell = scrpos_cell(myCells, myHalfWidth, myHalfHeight, dx, dy))
        *cell = p;
}

bool
SCRPOS::find(POS p, int &dx, int &dy) const
{
    auto holds = [&](int cx, int cy) {
        POS c = lookup(cx, cy);
        if (c.roomId() != p.roomId() || c.x() != p.x() || c.y() != p.y())
            return false;
        dx = cx;
        dy = cy;
        return true;
    };
    int rings = std::max(myHalfWidth, myHalfHeight);
    for (int e = 0; e <= rings; e++)
        for (int j = -e; j <= e; j++)
            if (holds(e, j) || holds(-e, j) || holds(j, e) || holds(j, -e))
                return true;
    return false;
}
