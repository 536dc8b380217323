// The portals inside a face: finding a room's opening on a side, pairing two openings square
// by square, and the colour-blind wall glyphs of the faces.

#include "world/map.h"

#include "core/rand.h"
#include "world/fragment.h"
#include "world/room.h"

#include <algorithm>
#include <cstdio>

// One step of a four-way direction (0 south, 1 east, 2 north, 3 west), taken modulo 4.
static POS
map_step(POS p, int dir)
{
    int dx, dy;
    rand_getdirection(dir & 3, dx, dy);
    return p.delta(dx, dy);
}

static POS
map_withAngle(POS p, int angle)
{
    p.setAngle(angle);
    return p;
}

POS
ROOM::findProtoPortal(int dir) const
{
    return findOpening(dir, {TILE_PROTOPORTAL, TILE_MOUNTAIN}, {TILE_FLOOR, TILE_GRASS});
}

POS
ROOM::findOpening(int dir, std::initializer_list<TILE_NAMES> openings,
                  std::initializer_list<TILE_NAMES> inside) const
{
    auto isOneOf = [](TILE_NAMES tile, std::initializer_list<TILE_NAMES> tiles) {
        return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
    };
    int dx, dy;
    rand_getdirection(dir & 3, dx, dy);
    POS choice;
    int count = 0;
    for (int y = 0; y < height(); y++) {
        for (int x = 0; x < width(); x++) {
            if (!isOneOf(getTile(x, y), openings) || getTile(x + dx, y + dy) != TILE_OUTSIDE)
                continue;
            if (!isOneOf(getTile(x - dx, y - dy), inside))
                continue;
            if (rand_choice(++count) == 0)
                choice = buildPos(x, y);
        }
    }
    if (!count) {
        fprintf(stderr, "Failed to locate on map Damn so that is what my fragment was used "
                        "for!!!\n");
        if (myFragment) {
            if (myFragment->name())
                fprintf(stderr, "%s\n", myFragment->name());
            fprintf(stderr, "Direction was %d type is %s\n", dir, glb_roomtypedefs[myType].name);
        }
    }
    return choice;
}

bool
ROOM::buildPortal(POS a, int dirA, POS b, int dirB, bool setTiles)
{
    if (a.tile() == TILE_OUTSIDE || b.tile() == TILE_OUTSIDE)
        return false;
    POS aOut = map_step(a, dirA);
    POS bOut = map_step(b, dirB);
    if (setTiles) {
        aOut.setTile(TILE_PORTALWALL);
        bOut.setTile(TILE_PORTALWALL);
        a.setTile(TILE_FLOOR);
        b.setTile(TILE_FLOOR);
    }
    b.setFlag(MAPFLAG_PORTAL, true);
    aOut.setFlag(MAPFLAG_PORTAL, true);
    a.setFlag(MAPFLAG_PORTAL, true);
    bOut.setFlag(MAPFLAG_PORTAL, true);
    a.room()->addPortal(map_withAngle(aOut, 0), map_withAngle(b, dirA - dirB + 2));
    b.room()->addPortal(map_withAngle(bOut, 0), map_withAngle(a, dirB - dirA + 2));
    return true;
}

// Moves p along dir while the next square there is a proto-portal.
static POS
map_slideToEnd(POS p, int dir)
{
    for (POS next = map_step(p, dir); next.tile() == TILE_PROTOPORTAL; next = map_step(p, dir))
        p = next;
    return p;
}

// The length of the run of proto-portal squares from p along dir, p included.
static int
map_runLength(POS p, int dir)
{
    int n = 0;
    for (; p.tile() == TILE_PROTOPORTAL; p = map_step(p, dir))
        n++;
    return n;
}

// Pairs the squares of two runs from the seeds outward, one step at a time.
static void
map_pairRuns(POS pA, int dirA, int stepA, POS pB, int dirB, int stepB)
{
    pA = map_step(pA, stepA);
    pB = map_step(pB, stepB);
    while (pA.tile() == TILE_PROTOPORTAL && pB.tile() == TILE_PROTOPORTAL) {
        ROOM::buildPortal(pA, dirA, pB, dirB, true);
        pA = map_step(pA, stepA);
        pB = map_step(pB, stepB);
    }
}

bool
ROOM::link(ROOM *a, int dirA, ROOM *b, int dirB)
{
    POS aseed = a->findProtoPortal(dirA);
    POS bseed = b->findProtoPortal(dirB);
    if (aseed.tile() == TILE_OUTSIDE || bseed.tile() == TILE_OUTSIDE)
        return false;
    // For facing sides both slides run the same way in the world: both seeds end at the
    // same end of their runs.
    aseed = map_slideToEnd(aseed, dirA + 1);
    bseed = map_slideToEnd(bseed, dirB - 1);
    int cntA = map_runLength(aseed, dirA - 1);
    int cntB = map_runLength(bseed, dirB + 1);
    // The shorter run lies inside the longer one, at a random offset.
    for (int n = cntA > cntB ? rand_choice(cntA - cntB) : 0; n > 0; n--) {
        aseed = map_step(aseed, dirA - 1);
        ORB_ASSERT(aseed.tile() == TILE_PROTOPORTAL);
    }
    for (int n = cntB > cntA ? rand_choice(cntB - cntA) : 0; n > 0; n--) {
        bseed = map_step(bseed, dirB + 1);
        ORB_ASSERT(bseed.tile() == TILE_PROTOPORTAL);
    }
    buildPortal(aseed, dirA, bseed, dirB, true);
    map_pairRuns(aseed, dirA, dirA + 1, bseed, dirB, dirB - 1);
    map_pairRuns(aseed, dirA, dirA - 1, bseed, dirB, dirB + 1);
    return true;
}

u8
POS::colorblind_symbol(u8 symbol) const
{
    if (symbol != '#' || !room())
        return symbol;
    static const char wallsym[] = "#%&*O+";
    int depth = room()->myDepth;
    return wallsym[depth < 0 ? 0 : depth > 5 ? 5 : depth];
}
