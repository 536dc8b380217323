// The screen layout around a centre square, ring by ring through POS::delta, and the search
// for the cell that holds a square.

#include "world/map.h"

#include "core/thread.h"
#include "defs/gamedef.h"

#include <algorithm>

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
    int w = myHalfWidth, h = myHalfHeight;
    readPassability();
    set(0, 0, centre);
    // Every cell is one step from a cell of the ring inside it: straight along the axes,
    // diagonal on the diagonals, so a step through a portal carries its turn outward. Each
    // cell but the centre is written once per layout, after its source.
    auto grow = [this, w, h](int tx, int ty, int sx, int sy) {
        POS *target = scrpos_cell(myCells, w, h, tx, ty);
        if (!target)
            return;
        // A step from no room stays where it is: the delta need not be asked.
        const POS *source = scrpos_cell(myCells, w, h, tx - sx, ty - sy);
        if (!source)
            *target = POS();
        else if (source->roomId() < 0)
            *target = *source;
        else
            *target = step(*source, sx, sy);
    };
    int rings = std::max(w, h);
    for (int i = 1; i <= rings; i++) {
        for (int k = -i; k <= i; k++) {
            int s = scrpos_sign(k);
            grow(i, k, 1, s);
            grow(-i, k, -1, s);
            grow(k, i, s, 1);
            grow(k, -i, s, -1);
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
