// The screen layout around a centre square, ring by ring with the unit steps of POS::delta
// (taken from the room grids here, and through step where only delta can decide), and the
// search for the cell that holds a square.

#include "world/map.h"

#include "defs/gamedef.h"
#include "world/room.h"
#include "world/walkmemo.h"

#include <algorithm>
#include <bit>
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

// POS::rotateByAngle as a matrix per angle: (dx, dy) turns into (m0 dx + m1 dy, m2 dx + m3 dy).
static constexpr int SCRPOS_ROTATE[4][4] = {
    {1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};

// The unit steps of POS::delta, taken by a layout on cells, which carry their tiles. A
// straight unit step (dx, dy in the walker's frame), through a portal where one is entered;
// false for a portal into another level, which only step decides.
static inline bool
scrpos_cellStep(const MAP *map, const SCRPOS_CELL &from, int dx, int dy, SCRPOS_CELL &to)
{
    // A walk from the outside or from no room does not start.
    if (from.myTile == TILE_OUTSIDE) {
        to = from;
        return true;
    }
    const ROOM *r = map->myRooms(from.myRoomId);
    const int *m = SCRPOS_ROTATE[from.myAngle & 3];
    int x = from.myX + m[0] * dx + m[1] * dy, y = from.myY + m[2] * dx + m[3] * dy;
    const PORTAL *portal = (r->getFlag(x, y) & MAPFLAG_PORTAL) ? r->getPortal(x, y) : nullptr;
    if (!portal) {
        to = {int16_t(r->inside(x, y) ? from.myRoomId : -1), int16_t(x), int16_t(y), from.myAngle,
              u8(r->getTile(x, y))};
        return true;
    }
    const POS &dst = portal->myDst;
    if (dst.myMap != map)
        return false;
    to = {int16_t(dst.myRoomId), int16_t(dst.myX), int16_t(dst.myY),
          u8((dst.myAngle + from.myAngle) & 3), u8(dst.tile())};
    return true;
}

// The walker-frame unit step (sx, sy) from a cell, as delta takes it: a diagonal goes x
// first, unless that ends outside or impassable and y first does better.
template <typename PASSABLE>
static bool
scrpos_cellDelta(const MAP *map, const SCRPOS_CELL &start, int sx, int sy, const PASSABLE &passable,
                 SCRPOS_CELL &to)
{
    if (!sx || !sy)
        return scrpos_cellStep(map, start, sx, sy, to);
    SCRPOS_CELL mid, end, yFirst;
    if (!scrpos_cellStep(map, start, sx, 0, mid) || !scrpos_cellStep(map, mid, 0, sy, end))
        return false;
    if (end.myTile != TILE_OUTSIDE && passable(TILE_NAMES(end.myTile))) {
        to = end;
        return true;
    }
    if (!scrpos_cellStep(map, start, 0, sy, mid) || !scrpos_cellStep(map, mid, sx, 0, yFirst))
        return false;
    to = end.myTile == TILE_OUTSIDE || yFirst.myTile != TILE_OUTSIDE ? yFirst : end;
    return true;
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
// the way, read off the grid as scrpos_cellDelta walks it. Both paths of a diagonal end on the
// square across, unless the path through b (y first) stops on b, outside, and the other
// ends outside too (stopped on a, or across): then that path is the one taken, whatever is
// passable. False where a portal may decide.
template <typename GRID>
static inline bool
scrpos_gridStep(const GRID &g, const SCRPOS_CELL &from, int sx, int sy, SCRPOS_CELL &to)
{
    int x = from.myX, y = from.myY;
    const int *m = SCRPOS_ROTATE[from.myAngle & 3];
    int ax = x + m[0] * sx, ay = y + m[2] * sx, bx = x + m[1] * sy, by = y + m[3] * sy;
    int nx = ax + bx - x, ny = ay + by - y;
    if (g.flag(nx, ny) & MAPFLAG_PORTAL)
        return false;
    if (sx && sy) {
        if ((g.flag(ax, ay) | g.flag(bx, by)) & MAPFLAG_PORTAL)
            return false;
        if (g.tile(bx, by) == TILE_OUTSIDE &&
            (g.tile(ax, ay) == TILE_OUTSIDE || g.tile(nx, ny) == TILE_OUTSIDE)) {
            nx = bx;
            ny = by;
        }
    }
    // Squares off the grid have no flags: a step there leaves the room. The grid is far
    // smaller than a cell's coordinates allow, one square beyond it included.
    to.myRoomId = g.inside(nx, ny) ? from.myRoomId : -1;
    to.myX = int16_t(nx);
    to.myY = int16_t(ny);
    to.myAngle = from.myAngle;
    to.myTile = u8(g.tile(nx, ny));
    return true;
}

static inline bool
scrpos_plainStep(const ROOM *r, const SCRPOS_CELL &from, int sx, int sy, SCRPOS_CELL &to)
{
    if (unsigned(from.myX - 1) < unsigned(r->myW - 2) &&
        unsigned(from.myY - 1) < unsigned(r->myH - 2))
        return scrpos_gridStep(SCRPOS_GRID<true>{r}, from, sx, sy, to);
    return scrpos_gridStep(SCRPOS_GRID<false>{r}, from, sx, sy, to);
}

SCRPOS::SCRPOS(POS centre, int w, int h) : SCRPOS(w, h)
{
    layout(centre);
}

SCRPOS::~SCRPOS() = default;

SCRPOS::SCRPOS(int w, int h) : myHalfWidth(w), myHalfHeight(h)
{
    ORB_ASSERT(w >= 0 && h >= 0);
    myFirsts = std::make_unique_for_overwrite<int[]>(area());
    myOpenWords = (2 * w + 1 + 63) / 64;
    myOpenRows = std::make_unique_for_overwrite<uint64_t[]>(3 * myOpenWords);
    SCRPOS_CELL *cells = writeCells(false);
    std::fill(cells, cells + area(), SCRPOS_CELL::nowhere());
}

void
SCRPOS::adopt(std::shared_ptr<const SCRPOS_CELL[]> cells, MAP *map)
{
    ORB_ASSERT(cells);
    myCells = std::move(cells);
    myMap = map;
    myNumFirsts = 0;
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

// Calls f(c) for every set bit c of a row of bits within [lo, hi], in increasing order.
template <typename F>
static inline void
scrpos_eachSet(const uint64_t *bits, int lo, int hi, const F &f)
{
    for (int word = lo >> 6; lo <= hi && word <= hi >> 6; word++) {
        uint64_t b = bits[word];
        if (word == lo >> 6)
            b &= ~0ull << (lo & 63);
        if (word == hi >> 6)
            b &= ~0ull >> (63 - (hi & 63));
        for (; b; b &= b - 1)
            f(word * 64 + std::countr_zero(b));
    }
}

void
SCRPOS::walkStep(const SCRPOS_CELL &source, int sx, int sy, SCRPOS_CELL &target) const
{
    if (const SCRPOS_CELL *kept = myWalks ? myWalks->find(source, sx, sy) : nullptr) {
        target = *kept;
        return;
    }
    auto passable = [this](TILE_NAMES tile) { return this->passable(tile); };
    if (!scrpos_cellDelta(myMap, source, sx, sy, passable, target))
        target = toCell(step(toPos(source), sx, sy));
    if (myWalks)
        myWalks->keep(source, sx, sy, target);
}

void
SCRPOS::layout(POS centre)
{
    int w = myHalfWidth, h = myHalfHeight, stride = 2 * w + 1;
    readPassability();
    // Every cell derives from the centre: all are of its level.
    myMap = centre.myMap;
    // A table laid out once (a screen's) has no walks to keep for later.
    if (myLaidOut && !myWalks)
        myWalks = std::make_unique<WALKMEMO>();
    myLaidOut = true;
    if (myWalks)
        myWalks->holdFor(myMap ? myMap->myId : -1, myMap ? myMap->myTopology : 0, myPassable,
                         myNumPassable);
    SCRPOS_CELL *cells = writeCells(false), *origin = cells + w + h * stride;
    *origin = toCell(centre);
    int *firsts = myFirsts.get(), numFirsts = 0;
    firsts[numFirsts] = int(origin - cells);
    numFirsts += origin->myRoomId >= 0;
    // Every cell (dx, dy) is one step (sx, sy), the signs of dx and dy, from the cell
    // (dx - sx, dy - sy) of the ring inside it: straight along the axes, diagonal elsewhere,
    // so a step through a portal carries its turn outward. A step from no room, or from the
    // outside, stays where it is (most cells of a window): the cell repeats its source. So
    // the table is grown row by row from the centre row outward, each row a copy of the row
    // before it, shifted by the diagonal step, in which the cells whose source is open (a
    // square of a room, not the outside: a set bit of that row) take their step.
    int words = myOpenWords, middle = int(origin - cells);
    uint64_t *centreBits = myOpenRows.get(), *rowA = centreBits + words, *rowB = rowA + words;
    // Every open cell names a room of the level (a centre of no level is not open).
    ROOM *const *rooms = myMap ? myMap->myRooms.myArray + myMap->myRooms.myStart : nullptr;
    auto take = [&](int source, int sx, int sy, int target, uint64_t *bits, int column) {
        if (!scrpos_plainStep(rooms[cells[source].myRoomId], cells[source], sx, sy, cells[target]))
            walkStep(cells[source], sx, sy, cells[target]);
        // A step off the grid reaches no square of a room.
        firsts[numFirsts] = target;
        numFirsts += cells[target].myRoomId >= 0;
        if (cells[target].myTile != TILE_OUTSIDE)
            bits[column >> 6] |= 1ull << (column & 63);
    };
    std::fill(centreBits, centreBits + words, 0);
    centreBits[w >> 6] = uint64_t(origin->myTile != TILE_OUTSIDE) << (w & 63);
    // The centre row: each cell from its neighbour towards the centre, while that is open.
    for (int sx = 1; sx >= -1; sx -= 2) {
        int dx = 1;
        for (; dx <= w && origin[(dx - 1) * sx].myTile != TILE_OUTSIDE; dx++)
            take(middle + (dx - 1) * sx, sx, 0, middle + dx * sx, centreBits, w + dx * sx);
        for (; dx <= w; dx++)
            origin[dx * sx] = origin[(dx - 1) * sx];
    }
    for (int sy = 1; sy >= -1; sy -= 2) {
        const uint64_t *last = centreBits;
        uint64_t *bits = rowA;
        for (int j = 1; j <= h; j++) {
            // Cells of the row and of the one before it, from their left end.
            int row = middle + sy * j * stride - w, before = row - sy * stride;
            std::copy(cells + before + 1, cells + before + w + 1, cells + row);
            cells[row + w] = cells[before + w];
            std::copy(cells + before + w, cells + before + 2 * w, cells + row + w + 1);
            std::fill(bits, bits + words, 0);
            scrpos_eachSet(last, 1, w,
                           [&](int c) { take(before + c, -1, sy, row + c - 1, bits, c - 1); });
            scrpos_eachSet(last, w, w, [&](int c) { take(before + c, 0, sy, row + c, bits, c); });
            scrpos_eachSet(last, w, 2 * w - 1,
                           [&](int c) { take(before + c, 1, sy, row + c + 1, bits, c + 1); });
            last = bits;
            bits = bits == rowA ? rowB : rowA;
        }
    }
    myNumFirsts = numFirsts;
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
    if (!scrpos_cell(cells(), myHalfWidth, myHalfHeight, dx, dy))
        return;
    myNumFirsts = 0;
    writeCells(true)[(dx + myHalfWidth) + (dy + myHalfHeight) * (2 * myHalfWidth + 1)] = toCell(p);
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
