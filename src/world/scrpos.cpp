// The screen layout around a centre square, ring by ring with the unit steps of POS::delta
// (taken from the room grids here, and through step where only delta can decide), and the
// search for the cell that holds a square.

#include "world/map.h"

#include "defs/gamedef.h"
#include "world/room.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

// The cell of an offset; null outside the table.
static inline const SCRPOS_CELL *
scrpos_cell(const SCRPOS_CELL *cells, int w, int h, int dx, int dy)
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

// A room's grid as a plain step reads it; INTERIOR when every square next to the walker's is
// on the grid, which then needs no checks.
template <bool INTERIOR> struct SCRPOS_GRID
{
    const ROOM *myRoom;

    bool inside(int x, int y) const { return INTERIOR || myRoom->inside(x, y); }
    int flag(int x, int y) const
    {
        return INTERIOR ? myRoom->myFlags[x + y * myRoom->myW] : myRoom->getFlag(x, y);
    }
    TILE_NAMES tile(int x, int y) const
    {
        return INTERIOR ? TILE_NAMES(myRoom->myTiles[x + y * myRoom->myW]) : myRoom->getTile(x, y);
    }
};

// The unit step (sx, sy) from a square of a room (not the outside) where no portal starts on
// the way, read off the grid as scrpos_walkDelta walks it: a path of two steps stays on its
// first square when that is outside, and a diagonal picks its path as delta does. False
// where a portal may decide.
template <typename GRID, typename PASSABLE>
static inline bool
scrpos_gridStep(const GRID &g, const SCRPOS_CELL &from, int sx, int sy, const PASSABLE &passable,
                SCRPOS_CELL &to)
{
    int x = from.myX, y = from.myY;
    const int *m = SCRPOS_ROTATE[from.myAngle & 3];
    int ax = x + m[0] * sx, ay = y + m[2] * sx, bx = x + m[1] * sy, by = y + m[3] * sy;
    int nx = ax + bx - x, ny = ay + by - y;
    // Squares off the grid have no flags: a step there leaves the room. The grid is far
    // smaller than a cell's coordinates allow, one square beyond it included.
    auto land = [&](int qx, int qy) {
        to.myRoomId = g.inside(qx, qy) ? from.myRoomId : -1;
        to.myX = int16_t(qx);
        to.myY = int16_t(qy);
        to.myAngle = from.myAngle;
        to.myTile = u8(g.tile(qx, qy));
        return true;
    };
    if (g.flag(nx, ny) & MAPFLAG_PORTAL)
        return false;
    if (!sx || !sy)
        return land(nx, ny);
    if ((g.flag(ax, ay) | g.flag(bx, by)) & MAPFLAG_PORTAL)
        return false;
    TILE_NAMES across = g.tile(nx, ny);
    bool aOut = g.tile(ax, ay) == TILE_OUTSIDE, bOut = g.tile(bx, by) == TILE_OUTSIDE;
    // x first ends across, or (its first square outside) stays there.
    bool endOut = aOut || across == TILE_OUTSIDE;
    if (!endOut && passable(across))
        return land(nx, ny);
    // y first, taken when x first ends outside or y first does not.
    if (endOut || (!bOut && across != TILE_OUTSIDE))
        return bOut ? land(bx, by) : land(nx, ny);
    return aOut ? land(ax, ay) : land(nx, ny);
}

template <typename PASSABLE>
static inline bool
scrpos_plainStep(const ROOM *r, const SCRPOS_CELL &from, int sx, int sy, const PASSABLE &passable,
                 SCRPOS_CELL &to)
{
    if (unsigned(from.myX - 1) < unsigned(r->myW - 2) &&
        unsigned(from.myY - 1) < unsigned(r->myH - 2))
        return scrpos_gridStep(SCRPOS_GRID<true>{r}, from, sx, sy, passable, to);
    return scrpos_gridStep(SCRPOS_GRID<false>{r}, from, sx, sy, passable, to);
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
    SCRPOS_CELL *cells = writeCells(false);
    std::fill(cells, cells + area(), SCRPOS_CELL::nowhere());
}

void
SCRPOS::adopt(std::shared_ptr<const SCRPOS_CELL[]> cells, MAP *map)
{
    ORB_ASSERT(cells);
    myCells = std::move(cells);
    myMap = map;
}

SCRPOS_CELL *
SCRPOS::writeCells(bool keep)
{
    // Held by this table alone (once more when it reads it), the storage may be written.
    bool reading = myCells == myOwn;
    if (!myOwn || myOwn.use_count() != 1 + reading)
        myOwn = std::make_shared_for_overwrite<SCRPOS_CELL[]>(area());
    if (keep && myCells != myOwn)
        std::copy(myCells.get(), myCells.get() + area(), myOwn.get());
    myCells = myOwn;
    return myOwn.get();
}

POS
SCRPOS::toPos(const SCRPOS_CELL &cell) const
{
    POS p;
    p.myRoomId = cell.myRoomId;
    p.myMap = myMap;
    p.myX = cell.myX;
    p.myY = cell.myY;
    p.myAngle = cell.myAngle;
    return p;
}

SCRPOS_CELL
SCRPOS::toCell(const POS &p)
{
    SCRPOS_CELL cell;
    cell.myRoomId = int16_t(p.myRoomId);
    cell.myX = int16_t(p.myX);
    cell.myY = int16_t(p.myY);
    cell.myAngle = u8(p.myAngle);
    cell.myTile = u8(p.tile());
    ORB_ASSERT(cell.myRoomId == p.myRoomId && cell.myX == p.myX && cell.myY == p.myY &&
               cell.myAngle == p.myAngle);
    return cell;
}

void
SCRPOS::layout(POS centre)
{
    int w = myHalfWidth, h = myHalfHeight, stride = 2 * w + 1;
    readPassability();
    // Every cell derives from the centre: all are of its level.
    myMap = centre.myMap;
    SCRPOS_CELL *origin = writeCells(false) + w + h * stride;
    *origin = toCell(centre);
    // Every cell (dx, dy) is one step (sx, sy), the signs of dx and dy, from the cell
    // (dx - sx, dy - sy) of the ring inside it: straight along the axes, diagonal elsewhere,
    // so a step through a portal carries its turn outward. A step depends on its source cell
    // alone, so the table is grown row by row from the centre row outward, each row from the
    // row before it (in memory order, with the same cells as ring by ring), a run of cells
    // with one step at a time.
    auto passable = [this](TILE_NAMES tile) { return this->passable(tile); };
    auto run = [this, stride, &passable](SCRPOS_CELL *target, int along, int count, int sx,
                                         int sy) {
        int back = sx + sy * stride;
        for (; count > 0; count--, target += along) {
            const SCRPOS_CELL &source = target[-back];
            // A step from no room, or from the outside, stays where it is (most cells of a
            // window): the delta need not be asked.
            if (source.myTile == TILE_OUTSIDE) {
                *target = source;
                continue;
            }
            if (scrpos_plainStep(myMap->myRooms(source.myRoomId), source, sx, sy, passable,
                                 *target))
                continue;
            POS from = toPos(source), to;
            if (!scrpos_unitDelta(from, sx, sy, passable, to))
                to = step(from, sx, sy);
            *target = toCell(to);
        }
    };
    run(origin + 1, 1, w, 1, 0);
    run(origin - 1, -1, w, -1, 0);
    for (int sy = 1; sy >= -1; sy -= 2) {
        for (int j = 1; j <= h; j++) {
            SCRPOS_CELL *axis = origin + sy * j * stride;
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
    const SCRPOS_CELL *cell = scrpos_cell(cells(), myHalfWidth, myHalfHeight, dx, dy);
    return cell ? toPos(*cell) : POS();
}

void
SCRPOS::set(int dx, int dy, POS p)
{
    ORB_ASSERT(p.myMap == myMap);
    if (scrpos_cell(cells(), myHalfWidth, myHalfHeight, dx, dy))
        writeCells(true)[(dx + myHalfWidth) + (dy + myHalfHeight) * (2 * myHalfWidth + 1)] =
            toCell(p);
}

bool
SCRPOS::find(POS p, int &dx, int &dy) const
{
    const SCRPOS_CELL *cells = this->cells();
    int w = myHalfWidth, h = myHalfHeight;
    auto holds = [&](int cx, int cy) {
        // Outside the table, the invalid position that lookup gives.
        const SCRPOS_CELL *cell = scrpos_cell(cells, w, h, cx, cy);
        SCRPOS_CELL c = cell ? *cell : SCRPOS_CELL::nowhere();
        if (c.myRoomId != p.myRoomId || c.myX != p.myX || c.myY != p.myY)
            return false;
        dx = cx;
        dy = cy;
        return true;
    };
    int rings = std::max(w, h);
    for (int e = 0; e <= rings; e++)
        for (int j = -e; j <= e; j++)
            if (holds(e, j) || holds(-e, j) || holds(j, e) || holds(j, -e))
                return true;
    return false;
}
