// The room operations of slice turns: turning a whole room about its centre and restoring
// its proto-portal openings.

#include "world/map.h"

#include "sim/item.h"
#include "sim/mob.h"
#include "world/distlayers.h"
#include "world/room.h"

#include <vector>

// Square (x, y) of an n by n room turned by q quarter turns; one quarter turn carries east
// to south as seen on the screen.
static void
room_turnSquare(int &x, int &y, int n, int q)
{
    int ox = x, oy = y;
    switch (q & 3) {
    case 1:
        x = n - 1 - oy;
        y = ox;
        break;
    case 2:
        x = n - 1 - ox;
        y = n - 1 - oy;
        break;
    case 3:
        x = oy;
        y = n - 1 - ox;
        break;
    }
}

void
ROOM::rotateEntireRoom(int q)
{
    ORB_ASSERT(width() & 1);
    ORB_ASSERT(height() & 1);
    ORB_ASSERT(width() == height());
    int n = width(), area = n * n;
    // One block for both grids, as ROOM::allocGrids makes them.
    u8 *tiles = new u8[2 * area];
    u8 *flags = tiles + area;
    std::vector<int> moves(area);
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            int tx = x, ty = y;
            room_turnSquare(tx, ty, n, q);
            int from = x + y * n, to = tx + ty * n;
            tiles[to] = myTiles[from];
            flags[to] = myFlags[from];
            moves[from] = to;
        }
    }
    delete[] myTiles;
    myTiles = tiles;
    myFlags = flags;
    if (myDists) {
        myDists = DISTLAYERS::own(myDists);
        myDists->permute(moves.data(), area);
    }
    bumpTopology();

    for (int i = 0; i < myItems.entries(); i++) {
        ITEM *item = myItems(i);
        int x = item->myPos.x(), y = item->myPos.y();
        room_turnSquare(x, y, n, q);
        item->myPos = buildPos(x, y);
    }
    for (int i = 0; i < myMobs.entries(); i++) {
        MOB *mob = myMobs(i);
        int x = mob->myPos.x(), y = mob->myPos.y();
        room_turnSquare(x, y, n, q);
        int angle = mob->myPos.angle() + q;
        mob->myPos = buildPos(x, y);
        mob->myPos.setAngle(angle);
    }
}

void
ROOM::revertToProtoPortal()
{
    for (int y = 0; y < height(); y++) {
        for (int x = 0; x < width(); x++) {
            if (!(getFlag(x, y) & MAPFLAG_PORTAL))
                continue;
            if (getTile(x, y) == TILE_FLOOR)
                setTile(x, y, TILE_PROTOPORTAL);
            else if (getTile(x, y) == TILE_PORTALWALL)
                setTile(x, y, TILE_OUTSIDE);
            setFlag(x, y, MAPFLAG_PORTAL, false);
        }
    }
    removeAllPortals();
}
