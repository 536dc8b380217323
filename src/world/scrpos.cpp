// The screen layout around a centre square, ring by ring with the unit steps of POS::delta
// (taken from the room grids here, and through step where only delta can decide), and the
// search for the cell that holds a square.

#include "world/map.h"

#include "defs/gamedef.h"
#include "world/room.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The cell of an offset; null outside the table.
static inline POS *
scrpos_cell(POS *cells, int w, int h, int dx, int dy)
{
    if (dx < -w || dx > w || dy < -h || dy > h)
        return nullptr;
    return &cells[(dx + w) + (dy + h) * (2 * w + 1)];
}

// The unit steps of POS::delta, taken by a layout from the grids directly. A walk is four
// integers passed by value: a position rebuilt field by field in memory and read back whole
// would stall on the stores.
struct SCRPOS_WALK
{
    int id, x, y, angle;
};

// POS::rotateByAngle as a matrix per angle: (dx, dy) turns into (m0 dx + m1 dy, m2 dx + m3 dy).
static constexpr int SCRPOS_ROTATE[4][4] = {
    {1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};

// The id of a walk that met what only step decides: a portal into another level, which delta
// reports.
constexpr int SCRPOS_DEFER = INT_MIN;

static inline const ROOM *
scrpos_room(const MAP *map, int id)
{
    return id < 0 ? nullptr : map->myRooms(id);
}

static inline TILE_NAMES
scrpos_tile(const MAP *map, SCRPOS_WALK p)
{
    const ROOM *r = scrpos_room(map, p.id);
    return r ? r->getTile(p.x, p.y) : TILE_OUTSIDE;
}

// The landing of the portal entered at (x, y) of the walk's room, or the plain square (x, y)
// when no portal starts there.
static SCRPOS_WALK
scrpos_portalStep(const MAP *map, SCRPOS_WALK from, int x, int y)
{
    const ROOM *r = scrpos_room(map, from.id);
    const PORTAL *portal = r->getPortal(x, y);
    if (!portal)
        return {r->inside(x, y) ? from.id : -1, x, y, from.angle};
    const POS &dst = portal->myDst;
    if (dst.myMap != map)
        return {SCRPOS_DEFER, 0, 0, 0};
    return {dst.myRoomId, dst.myX, dst.myY, (dst.myAngle + from.angle) & 3};
}

// A straight unit step (dx, dy in the walker's frame), through a portal where one is entered.
static inline SCRPOS_WALK
scrpos_unitStep(const MAP *map, SCRPOS_WALK from, int dx, int dy)
{
    const ROOM *r = scrpos_room(map, from.id);
    // A walk from the outside or from no room does not start.
    if (!r || r->getTile(from.x, from.y) == TILE_OUTSIDE)
        return from;
    const int *m = SCRPOS_ROTATE[from.angle & 3];
    int x = from.x + m[0] * dx + m[1] * dy, y = from.y + m[2] * dx + m[3] * dy;
    if (r->getFlag(x, y) & MAPFLAG_PORTAL)
        return scrpos_portalStep(map, from, x, y);
    return {r->inside(x, y) ? from.id : -1, x, y, from.angle};
}

// Two straight steps; a deferred walk stays deferred.
static inline SCRPOS_WALK
scrpos_twoSteps(const MAP *map, SCRPOS_WALK from, int dx1, int dy1, int dx2, int dy2)
{
    SCRPOS_WALK mid = scrpos_unitStep(map, from, dx1, dy1);
    return mid.id == SCRPOS_DEFER ? mid : scrpos_unitStep(map, mid, dx2, dy2);
}

// The walker-frame unit step (sx, sy) from a square of a room, as delta takes it: a diagonal
// goes x first, unless that ends outside or impassable and y first does better.
template <typename PASSABLE>
static SCRPOS_WALK
scrpos_walkDelta(const MAP *map, SCRPOS_WALK start, int sx, int sy, const PASSABLE &passable)
{
    if (!sx || !sy || scrpos_tile(map, start) == TILE_OUTSIDE)
        return scrpos_unitStep(map, start, sx, sy);
    SCRPOS_WALK end = scrpos_twoSteps(map, start, sx, 0, 0, sy);
    if (end.id == SCRPOS_DEFER)
        return end;
    TILE_NAMES endTile = scrpos_tile(map, end);
    if (endTile != TILE_OUTSIDE && passable(endTile))
        return end;
    SCRPOS_WALK yFirst = scrpos_twoSteps(map, start, 0, sy, sx, 0);
    if (yFirst.id == SCRPOS_DEFER || endTile == TILE_OUTSIDE ||
        scrpos_tile(map, yFirst) != TILE_OUTSIDE)
        return yFirst;
    return end;
}

// The unit step (sx, sy) from a square of room r (not the outside) that meets no portal and,
// for a diagonal, nothing outside on its way: then both paths of a diagonal end on the square
// across, as delta's own shortcut knows, and the step is read off the grids. False otherwise.
static inline bool
scrpos_plainStep(const ROOM *r, const POS &from, int sx, int sy, POS &to)
{
    int x = from.myX, y = from.myY, w = r->myW;
    const u8 *tiles = r->myTiles, *flags = r->myFlags;
    const int *m = SCRPOS_ROTATE[from.myAngle & 3];
    int ax = m[0] * sx, ay = m[2] * sx, bx = m[1] * sy, by = m[3] * sy;
    int nx = x + ax + bx, ny = y + ay + by;
    bool in = r->inside(nx, ny);
    if (in && (flags[nx + ny * w] & MAPFLAG_PORTAL))
        return false;
    if (sx && sy) {
        // The squares beside the path lie between the two, inside the room.
        int a = (x + ax) + (y + ay) * w, b = (x + bx) + (y + by) * w;
        if (!in || ((flags[a] | flags[b]) & MAPFLAG_PORTAL) || tiles[a] == TILE_OUTSIDE ||
            tiles[b] == TILE_OUTSIDE)
            return false;
    }
    // A straight step off the grid meets no portal there: it leaves the room.
    to.myRoomId = in ? from.myRoomId : -1;
    to.myMap = from.myMap;
    to.myX = nx;
    to.myY = ny;
    to.myAngle = from.myAngle;
    return true;
}

// The same from a position into a position by the walk, false where step must decide.
template <typename PASSABLE>
static bool
scrpos_unitDelta(const POS &from, int sx, int sy, const PASSABLE &passable, POS &to)
{
    SCRPOS_WALK end = scrpos_walkDelta(
        from.myMap, {from.myRoomId, from.myX, from.myY, from.myAngle}, sx, sy, passable);
    if (end.id == SCRPOS_DEFER)
        return false;
    to.myRoomId = end.id;
    to.myMap = from.myMap;
    to.myX = end.x;
    to.myY = end.y;
    to.myAngle = end.angle;
    return true;
}

SCRPOS::SCRPOS(POS centre, int w, int h) : SCRPOS(w, h)
{
    layout(centre);
}

SCRPOS::SCRPOS(int w, int h) : myHalfWidth(w), myHalfHeight(h)
{
    ORB_ASSERT(w >= 0 && h >= 0);
    myCells = new POS[(2 * w + 1) * (2 * h + 1)];
}

SCRPOS::SCRPOS(const POS *cells, int w, int h, MAP *map) : SCRPOS(w, h)
{
    assign(cells, map);
}

void
SCRPOS::assign(const POS *cells, MAP *map)
{
    int area = (2 * myHalfWidth + 1) * (2 * myHalfHeight + 1);
    for (int i = 0; i < area; i++) {
        myCells[i] = cells[i];
        if (cells[i].myMap)
            myCells[i].myMap = map;
    }
}

void
SCRPOS::layout(POS centre)
{
    int w = myHalfWidth, h = myHalfHeight, stride = 2 * w + 1;
    readPassability();
    POS *origin = myCells + w + h * stride;
    *origin = centre;
    // Every cell (dx, dy) is one step (sx, sy), the signs of dx and dy, from the cell
    // (dx - sx, dy - sy) of the ring inside it: straight along the axes, diagonal elsewhere,
    // so a step through a portal carries its turn outward. A step depends on its source cell
    // alone, so the table is grown row by row from the centre row outward, each row from the
    // row before it (in memory order, with the same cells as ring by ring), a run of cells
    // with one step at a time.
    auto passable = [this](TILE_NAMES tile) { return this->passable(tile); };
    auto run = [this, stride, &passable](POS *target, int along, int count, int sx, int sy) {
        int back = sx + sy * stride;
        for (; count > 0; count--, target += along) {
            const POS *source = target - back;
            // A step from no room, or from the outside, stays where it is (most cells of a
            // window): the delta need not be asked.
            const ROOM *r =
                source->myRoomId < 0 ? nullptr : scrpos_room(source->myMap, source->myRoomId);
            if (!r || r->getTile(source->myX, source->myY) == TILE_OUTSIDE) {
                *target = *source;
                continue;
            }
            if (scrpos_plainStep(r, *source, sx, sy, *target))
                continue;
            if (!scrpos_unitDelta(*source, sx, sy, passable, *target))
                *target = step(*source, sx, sy);
        }
    };
    run(origin + 1, 1, w, 1, 0);
    run(origin - 1, -1, w, -1, 0);
    for (int sy = 1; sy >= -1; sy -= 2) {
        for (int j = 1; j <= h; j++) {
            POS *axis = origin + sy * j * stride;
            run(axis - w, 1, w, -1, sy);
            run(axis, 1, 1, 0, sy);
            run(axis + 1, 1, w, 1, sy);
        }
    }
}

void
SCRPOS::readPassability()
{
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
