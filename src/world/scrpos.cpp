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

// A room's grid as a plain step reads it, with the walker's frame at an angle there: from
// an interior square (every square next to it on the grid) a step needs no checks.
struct SCRPOS_GRID
{
    int myW = 0, myH = 0;
    const u8 *myFlags = nullptr, *myTiles = nullptr;
    const int *myM = SCRPOS_ROTATE[0];

    SCRPOS_GRID() = default;
    SCRPOS_GRID(const ROOM *r, int angle)
        : myW(r->myW), myH(r->myH), myFlags(r->myFlags), myTiles(r->myTiles),
          myM(SCRPOS_ROTATE[angle & 3])
    {
    }
    bool interior(int x, int y) const
    {
        return unsigned(x - 1) < unsigned(myW - 2) && unsigned(y - 1) < unsigned(myH - 2);
    }
    bool inside(int x, int y) const
    {
        return unsigned(x) < unsigned(myW) && unsigned(y) < unsigned(myH);
    }
    template <bool CHECKED> int flag(int x, int y) const
    {
        return !CHECKED || inside(x, y) ? myFlags[x + y * myW] : 0;
    }
    template <bool CHECKED> TILE_NAMES tile(int x, int y) const
    {
        return !CHECKED || inside(x, y) ? TILE_NAMES(myTiles[x + y * myW]) : TILE_OUTSIDE;
    }
};

// The unit step (sx, sy) from a square of a room (not the outside) where no portal starts on
// the way, read off the grid as scrpos_cellDelta walks it; CHECKED unless the square is
// interior. Both paths of a diagonal end on the square across, unless the path through b
// (y first) stops on b, outside, and the other ends outside too (stopped on a, or across):
// then that path is the one taken, whatever is passable. False where a portal may decide.
template <bool CHECKED>
static inline bool
scrpos_gridStep(const SCRPOS_GRID &g, const SCRPOS_CELL &from, int sx, int sy, SCRPOS_CELL &to)
{
    int x = from.myX, y = from.myY;
    const int *m = g.myM;
    int ax = x + m[0] * sx, ay = y + m[2] * sx, bx = x + m[1] * sy, by = y + m[3] * sy;
    int nx = ax + bx - x, ny = ay + by - y;
    if (g.flag<CHECKED>(nx, ny) & MAPFLAG_PORTAL)
        return false;
    if (sx && sy) {
        if ((g.flag<CHECKED>(ax, ay) | g.flag<CHECKED>(bx, by)) & MAPFLAG_PORTAL)
            return false;
        if (g.tile<CHECKED>(bx, by) == TILE_OUTSIDE &&
            (g.tile<CHECKED>(ax, ay) == TILE_OUTSIDE || g.tile<CHECKED>(nx, ny) == TILE_OUTSIDE)) {
            nx = bx;
            ny = by;
        }
    }
    // Squares off the grid have no flags: a step there leaves the room. The grid is far
    // smaller than a cell's coordinates allow, one square beyond it included.
    to = {int16_t(!CHECKED || g.inside(nx, ny) ? from.myRoomId : -1), int16_t(nx), int16_t(ny),
          from.myAngle, u8(g.tile<CHECKED>(nx, ny))};
    return true;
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
    myFirstCells = std::make_unique_for_overwrite<SCRPOS_CELL[]>(area());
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

// The cells of the centre row towards SX from the centre: each from its neighbour towards the
// centre, while that is open; `take` steps from an open cell and marks the target's bit when
// it is open. A closed cell repeats its neighbour.
template <int SX, typename TAKE>
static void
scrpos_growCentreRow(SCRPOS_CELL *origin, int middle, int w, uint64_t *centreBits, const TAKE &take)
{
    int dx = 1;
    for (; dx <= w && origin[(dx - 1) * SX].myTile != TILE_OUTSIDE; dx++)
        take.template operator()<SX, 0>(middle + (dx - 1) * SX, middle + dx * SX, centreBits,
                                        w + dx * SX);
    for (; dx <= w; dx++)
        origin[dx * SX] = origin[(dx - 1) * SX];
}

// The rows below the centre row (SY 1) or above it (SY -1), outward: each a copy of the row
// before it, shifted by the diagonal step, in which the cells whose source is open (a set bit
// of the row before) take their step. `bits`: the centre row's open cells, then two rows of
// scratch, `words` words each.
template <int SY, typename TAKE>
static void
scrpos_growRows(SCRPOS_CELL *cells, int middle, int w, int h, uint64_t *bits, int words,
                const TAKE &take)
{
    int stride = 2 * w + 1;
    const uint64_t *last = bits;
    uint64_t *rowA = bits + words, *rowB = rowA + words, *open = rowA;
    for (int j = 1; j <= h; j++) {
        // Cells of the row and of the one before it, from their left end.
        int row = middle + SY * j * stride - w, before = row - SY * stride;
        std::copy(cells + before + 1, cells + before + w + 1, cells + row);
        cells[row + w] = cells[before + w];
        std::copy(cells + before + w, cells + before + 2 * w, cells + row + w + 1);
        std::fill(open, open + words, 0);
        scrpos_eachSet(last, 1, w, [&](int c) {
            take.template operator()<-1, SY>(before + c, row + c - 1, open, c - 1);
        });
        scrpos_eachSet(last, w, w, [&](int c) {
            take.template operator()<0, SY>(before + c, row + c, open, c);
        });
        scrpos_eachSet(last, w, 2 * w - 1, [&](int c) {
            take.template operator()<1, SY>(before + c, row + c + 1, open, c + 1);
        });
        last = open;
        open = open == rowA ? rowB : rowA;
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
    SCRPOS_CELL *firstCells = myFirstCells.get();
    firsts[numFirsts] = int(origin - cells);
    firstCells[numFirsts] = *origin;
    numFirsts += origin->myRoomId >= 0;
    // Every cell (dx, dy) is one step (sx, sy), the signs of dx and dy, from the cell
    // (dx - sx, dy - sy) of the ring inside it: straight along the axes, diagonal elsewhere,
    // so a step through a portal carries its turn outward. A step from no room, or from the
    // outside, stays where it is (most cells of a window): the cell repeats its source. So
    // the table is grown from the centre row outward, and only the cells whose source is open
    // (a square of a room, not the outside) take their step.
    int words = myOpenWords, middle = int(origin - cells);
    uint64_t *centreBits = myOpenRows.get();
    // Every open cell names a room of the level (a centre of no level is not open).
    ROOM *const *rooms = myMap ? myMap->myRooms.myArray + myMap->myRooms.myStart : nullptr;
    // The grid of the last open cell's room, at its angle: open cells come in runs of one.
    SCRPOS_GRID grid;
    int gridRoom = -1, gridAngle = -1;
    // From a square next to the grid's edge, or (interior) next to a portal.
    auto edgeStep = [&](int source, int sx, int sy, int target, bool interior)
        __attribute__((noinline))
    {
        if (interior || !scrpos_gridStep<true>(grid, cells[source], sx, sy, cells[target]))
            walkStep(cells[source], sx, sy, cells[target]);
    };
    // Inline, with the step as constants, in each of the loops below.
    auto take = [&]<int sx, int sy>(int source, int target, uint64_t *bits, int column)
        __attribute__((always_inline))
    {
        const SCRPOS_CELL &from = cells[source];
        if (from.myRoomId != gridRoom || from.myAngle != gridAngle)
            grid = SCRPOS_GRID(rooms[gridRoom = from.myRoomId], gridAngle = from.myAngle);
        bool interior = grid.interior(from.myX, from.myY);
        if (!interior || !scrpos_gridStep<false>(grid, from, sx, sy, cells[target]))
            edgeStep(source, sx, sy, target, interior);
        // A step off the grid reaches no square of a room.
        firsts[numFirsts] = target;
        firstCells[numFirsts] = cells[target];
        numFirsts += cells[target].myRoomId >= 0;
        if (cells[target].myTile != TILE_OUTSIDE)
            bits[column >> 6] |= 1ull << (column & 63);
    };
    std::fill(centreBits, centreBits + words, 0);
    centreBits[w >> 6] = uint64_t(origin->myTile != TILE_OUTSIDE) << (w & 63);
    scrpos_growCentreRow<1>(origin, middle, w, centreBits, take);
    scrpos_growCentreRow<-1>(origin, middle, w, centreBits, take);
    scrpos_growRows<1>(cells, middle, w, h, centreBits, words, take);
    scrpos_growRows<-1>(cells, middle, w, h, centreBits, words, take);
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
