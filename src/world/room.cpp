// Rooms: the grids, the creature and item lists with their placement rules, copies, portal
// lookup and the square searches.

#include "world/room.h"

#include "core/assert.h"
#include "core/rand.h"
#include "core/thread.h"
#include "defs/gamedef.h"
#include "sim/copylist.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/distlayers.h"
#include "world/map.h"

#include <algorithm>
#include <cstring>

// Stores a room's grids and contents and answers questions about its squares. Creatures and items
// sit in flat lists and are found by comparing their own positions with the square asked for, so
// those positions have to be right before an add. Changes to tiles, portals or grid size pass
// through bumpTopology to the level the room is bound to. A copied room is bound to no level, and
// setMap has to follow before its contents can be used in one.
ROOM::ROOM(const ROOM &src)
{
    *this = src;
}

// Overwrites the room in place: grids of the same size, creatures, items and the portal list
// are reused, so that copying a level into an older copy of it allocates next to nothing.
ROOM &
ROOM::operator=(const ROOM &src)
{
    if (this == &src)
        return *this;
    myFragment = src.myFragment;
    // Kept in a local until the grids are settled: allocGrids goes through freeGrids, which
    // releases and nulls myDists, so a share stored there earlier would be lost.
    DISTLAYERS *dists = DISTLAYERS::share(src.myDists);
    if (!myTiles || myW != src.myW || myH != src.myH)
        allocGrids(src.myW, src.myH);
    int area = myW * myH;
    std::copy_n(src.myTiles, area, myTiles);
    std::copy_n(src.myFlags, area, myFlags);
    // Still the old layers when the grids were reused; already null when allocGrids ran.
    DISTLAYERS::release(myDists);
    myDists = dists;
    std::copy(src.mySpareMatrix, src.mySpareMatrix + 4, mySpareMatrix);
    copy_listInto(myMobs, src.myMobs);
    copy_listInto(myItems, src.myItems);
    myPortals.refill(src.myPortals);
    myId = src.myId;
    myType = src.myType;
    myDepth = src.myDepth;
    mySymbol = src.mySymbol;
    myMap = nullptr;
    return *this;
}

ROOM::~ROOM()
{
    // The cleanup ends by notifying myMap, so a bound room has to be destroyed while its level
    // still exists.
    deleteContents();
}

void
ROOM::setTile(int x, int y, TILE_NAMES tile)
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    myTiles[x + y * myW] = u8(tile);
    bumpTopology();
}

void
ROOM::setFlag(int x, int y, int bits, bool on)
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    u8 &flags = myFlags[x + y * myW];
    flags = on ? (flags | bits) : (flags & ~bits);
    // Walkers step through portals where the flag is set.
    if (bits & MAPFLAG_PORTAL)
        bumpTopology();
}

void
ROOM::bumpTopology()
{
    if (myMap)
        myMap->bumpTopology();
}

POS
ROOM::buildPos(int x, int y) const
{
    POS p;
    p.myRoomId = myId;
    p.myMap = myMap;
    p.myX = x;
    p.myY = y;
    return p;
}

// Creatures, items and portals are left alone and keep their old coordinates, even those beyond
// the new size.
void
ROOM::resize(int w, int h)
{
    allocGrids(w, h);
    int area = w * h;
    std::fill_n(myTiles, area, 0);
    std::fill_n(myFlags, area, 0);
    bumpTopology();
}

void
ROOM::allocGrids(int w, int h)
{
    freeGrids();
    ORB_ASSERT(w >= 0 && h >= 0);
    myW = w;
    myH = h;
    int area = w * h;
    // One block for both grids: a level copy allocates them for every room.
    myTiles = new u8[2 * area];
    // A 10 by 6 room gets 120 bytes: tiles at 0 to 59, flags at 60 to 119.
    myFlags = myTiles + area;
}

void
ROOM::freeGrids()
{
    // This frees the flags too, since myFlags points into the same block.
    delete[] myTiles;
    DISTLAYERS::release(myDists);
    myTiles = nullptr;
    myFlags = nullptr;
    myDists = nullptr;
    myW = 0;
    myH = 0;
}

MOB *
ROOM::getMob(int x, int y) const
{
    for (int i = 0; i < myMobs.entries(); i++) {
        MOB *mob = myMobs(i);
        if (mob->myPos.x() == x && mob->myPos.y() == y && !mob->isSwallowed())
            return mob;
    }
    return nullptr;
}

void
ROOM::getAllMobs(int x, int y, PTRLIST<MOB *> &list) const
{
    for (int i = 0; i < myMobs.entries(); i++) {
        MOB *mob = myMobs(i);
        if (mob->myPos.x() == x && mob->myPos.y() == y)
            list.append(mob);
    }
}

// The coordinates are ignored: getMob and getAllMobs match on the creature's own position.
void
ROOM::addMob(int, int, MOB *mob)
{
    if (myMap)
        myMap->myMobCount.indexAnywhere(mob->getDefinition())++;
    myMobs.append(mob);
}

void
ROOM::removeMob(MOB *mob)
{
    if (myMap) {
        // The creature must have been counted in this level, by addMob or setMap, before it can be
        // taken off.
        ORB_ASSERT(myMap->myMobCount.entries() > mob->getDefinition());
        myMap->myMobCount(mob->getDefinition())--;
    }
    myMobs.removePtr(mob);
}

ITEM *
ROOM::getItem(int x, int y) const
{
    ITEM *corpse = nullptr;
    for (int i = 0; i < myItems.entries(); i++) {
        ITEM *item = myItems(i);
        if (item->myPos.x() != x || item->myPos.y() != y)
            continue;
        if (item->getDefinition() != ITEM_CORPSE)
            return item;
        corpse = item;
    }
    return corpse;
}

void
ROOM::getAllItems(int x, int y, PTRLIST<ITEM *> &list) const
{
    for (int i = 0; i < myItems.entries(); i++) {
        ITEM *item = myItems(i);
        if (item->myPos.x() == x && item->myPos.y() == y)
            list.append(item);
    }
}

ITEM *
ROOM::addItem(int x, int y, ITEM *item)
{
    for (int i = 0; i < myItems.entries(); i++) {
        ITEM *lying = myItems(i);
        if (lying->myPos.x() != x || lying->myPos.y() != y || !item->canStackWith(lying))
            continue;
        // The first stack in list order that accepts the item wins. The item was not yet in
        // myItems, so nothing has to be removed from the list.
        lying->combineItem(item);
        item->clearAllPos();
        delete item;
        return lying;
    }
    myItems.append(item);
    return item;
}

void
ROOM::removeItem(ITEM *item)
{
    myItems.removePtr(item);
}

void
ROOM::deleteAllItems()
{
    // Detached first, so that no destructor walks the list being emptied.
    for (int i = myItems.entries() - 1; i >= 0; i--) {
        myItems(i)->clearAllPos();
        delete myItems(i);
    }
    myItems.clear();
}

void
ROOM::deleteContents()
{
    for (int i = myMobs.entries() - 1; i >= 0; i--) {
        myMobs(i)->clearAllPos();
        delete myMobs(i);
    }
    myMobs.clear();
    deleteAllItems();
    myPortals.clear();
    freeGrids();
    bumpTopology();
}

// A position's level is rebound; without a level it names nothing.
static void
room_rebind(POS &p, MAP *map)
{
    // Room id, square and angle stay as they are, which works for a copied level because copied
    // rooms keep their ids.
    if (map)
        p.myMap = map;
    else
        p = POS();
}

// Each call with a level adds the room's creatures to that level's count and subtracts nothing
// from a former one, so binding twice to the same level counts them twice.
void
ROOM::setMap(MAP *map)
{
    myMap = map;
    for (int i = 0; i < myMobs.entries(); i++) {
        MOB *mob = myMobs(i);
        mob->setMap(map);
        if (map)
            map->myMobCount.indexAnywhere(mob->getDefinition())++;
    }
    // Binding to null cannot be undone for items and portals: their positions fall back to room
    // -1, and a later call restores the level but not the room or square.
    for (int i = 0; i < myItems.entries(); i++)
        room_rebind(myItems(i)->myPos, map);
    for (int i = 0; i < myPortals.entries(); i++) {
        room_rebind(myPortals(i).mySrc, map);
        room_rebind(myPortals(i).myDst, map);
    }
    bumpTopology();
}

const PORTAL *
ROOM::getPortal(int x, int y) const
{
    // getFlag gives 0 off the grid, so such squares end here as well.
    if (!(getFlag(x, y) & MAPFLAG_PORTAL))
        return nullptr;
    // The list's const access gives copies; the result must be the element itself.
    PTRLIST<PORTAL> &portals = const_cast<PTRLIST<PORTAL> &>(myPortals);
    for (int i = 0; i < portals.entries(); i++) {
        const PORTAL &p = portals(i);
        if (p.mySrc.x() == x && p.mySrc.y() == y)
            return &p;
    }
    return nullptr;
}

// The flag on the entry square is not set here; until MAPFLAG_PORTAL is set there, getPortal does
// not find the new portal.
void
ROOM::addPortal(POS src, POS dst)
{
    PORTAL p;
    p.mySrc = src;
    p.myDst = dst;
    myPortals.append(p);
    bumpTopology();
}

POS
ROOM::spiralSearch(POS centre, int radius, bool avoidMob) const
{
    int cx = centre.x(), cy = centre.y();
    auto qualifies = [&](int x, int y) {
        return GAMEDEF::tiledef(getTile(x, y))->ispassable && !(avoidMob && getMob(x, y));
    };
    // From a centre inside the room the farthest square lies at most max(myW, myH) - 1 rings away,
    // so these rings cover the whole grid.
    int limit = std::max(myW, myH) + 1;
    for (int r = radius; r < limit; r++) {
        for (int i = -r; i <= r; i++) {
            // Rings are square and are scanned from the corners: around (4, 4) ring 1 starts with
            // (3, 5), (3, 3), (5, 3). A diagonal neighbour can therefore be chosen before an
            // orthogonal one.
            const int ring[4][2] = {
                {cx + i, cy + r}, {cx + i, cy - r}, {cx + r, cy + i}, {cx - r, cy + i}};
            for (const auto &sq : ring)
                if (qualifies(sq[0], sq[1]))
                    return buildPos(sq[0], sq[1]);
        }
    }
    ORB_ASSERT(!"No valid squares in a room.");
    return POS();
}

POS
ROOM::findCentralPos() const
{
    // Halves round down, so a 5 by 4 room starts at (2, 2). Creatures are not avoided, and the
    // result may be occupied.
    return spiralSearch(buildPos(myW / 2, myH / 2), 0, false);
}

template <typename TEST>
POS
ROOM::randomSquare(TEST test, POS fallback, int *count) const
{
    int local = 1;
    int &counter = count ? *count : local;
    // One angle is drawn per call, before the scan, even if no square passes; a returned fallback
    // keeps its own angle.
    int angle = rand_choice(4);
    POS choice = fallback;
    for (int y = 0; y < myH; y++) {
        for (int x = 0; x < myW; x++) {
            if (!test(x, y))
                continue;
            // The n-th match replaces the choice with chance 1/n, which makes all matches equally
            // likely: of three, the second is taken with 1/2 and survives the third with 2/3,
            // giving 1/3. To pick fairly over several rooms, pass the same count on and hand each
            // result to the next room as its fallback.
            if (rand_choice(counter) == 0) {
                choice = buildPos(x, y);
                choice.setAngle(angle);
            }
            counter++;
        }
    }
    return choice;
}

POS
ROOM::getRandomTile(TILE_NAMES tile, POS fallback, int *count) const
{
    return randomSquare([&](int x, int y) { return getTile(x, y) == tile; }, fallback, count);
}

POS
ROOM::getRandomPos(POS fallback, int *count) const
{
    auto open = [&](int x, int y) {
        // A square holding only swallowed creatures still counts as free, because getMob skips
        // them.
        return GAMEDEF::tiledef(getTile(x, y))->ispassable && !getMob(x, y);
    };
    return randomSquare(open, fallback, count);
}
