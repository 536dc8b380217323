// Distance maps: up to 64 cached breadth-first searches from goal squares, each stored as one
// distance layer in every room, following portals like a walker does.

#include "world/map.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "world/distlayers.h"
#include "world/plainstep.h"
#include "world/room.h"

#include <algorithm>
#include <cstring>
#include <vector>

static_assert(ROOM::NUM_DISTLAYERS == MAP::NUM_DISTMAPS, "a room reads every slot");
static_assert(DISTKEPT::NUM_SLOTS == MAP::NUM_DISTMAPS, "a layer for every slot");
static_assert(DISTINDEX::NUM_KEYS == MAP::NUM_DISTMAPS, "the index covers every slot");

namespace {

// Two counts side by side, compared by one vector instruction.
typedef double DIST_PAIR __attribute__((vector_size(2 * sizeof(double))));

// Per side, the lesser of the two counts at use and of least (least where equal).
DIST_PAIR
dist_lesser(const double *use, DIST_PAIR least)
{
    DIST_PAIR counts;
    memcpy(&counts, use, sizeof(counts));
    return counts < least ? counts : least;
}

// The least of the counts below 1e32 (1e32 when none is), in four pairs of lanes that run
// side by side: each keeps the least of its share of the slots, as one pass would.
double
dist_leastUse(const double (&use)[MAP::NUM_DISTMAPS])
{
    static_assert(MAP::NUM_DISTMAPS % 8 == 0, "whole rows of lanes");
    DIST_PAIR a = {1e32, 1e32}, b = a, c = a, d = a;
    for (int i = 0; i < MAP::NUM_DISTMAPS; i += 8) {
        a = dist_lesser(use + i, a);
        b = dist_lesser(use + i + 2, b);
        c = dist_lesser(use + i + 4, c);
        d = dist_lesser(use + i + 6, d);
    }
    a = a < b ? a : b;
    c = c < d ? c : d;
    a = a < c ? a : c;
    return a[0] < a[1] ? a[0] : a[1];
}

} // namespace

int
MAP::searchDistKeys(const POS &goal) const
{
    for (int i = 0; i < NUM_DISTMAPS; i++)
        if (DISTINDEX::matches(myDistKey[i], goal))
            return i;
    return -1;
}

int
MAP::allocDistMap(POS goal)
{
    int slot = -1;
    // A key turns unusable only with a change of the topology, or when it is emptied.
    bool usable = myDistKeysUsable && myDistKeysUsableAt == myTopology;
    for (int i = 0; i < NUM_DISTMAPS && slot < 0 && !usable; i++)
        if (!myDistKey[i].valid())
            slot = i;
    if (slot < 0) {
        myDistKeysUsable = true;
        myDistKeysUsableAt = myTopology;
        // The lowest slot of the least count: the least first, in a pass without branches.
        double least = dist_leastUse(myDistUse);
        for (int i = 0; i < NUM_DISTMAPS && slot < 0; i++)
            if (myDistUse[i] == least && least < 1e32)
                slot = i;
    }
    myDistUse[slot] = 1;
    myDistIndex.rekey(myDistKey, slot, goal);
    myDistKey[slot] = goal;
    // Every square of the slot reads -1 until its fill, unless its new layer holds the
    // goal's map as a fill would make it.
    if (!myDistKept.bind(slot, goal, myTopology))
        clearDistMap(slot);
    return slot;
}

void
MAP::clearDistMap(int slot)
{
    for (int i = 0; i < myRooms.entries(); i++)
        myRooms(i)->clearDistMap(slot);
}

void
MAP::clearAllDistKeys()
{
    for (int i = 0; i < NUM_DISTMAPS; i++) {
        myDistKey[i] = POS();
        myDistUse[i] = 0;
    }
    myDistIndex.forget();
    myDistKept.forget();
    myDistKeysUsable = false;
}

void
MAP::dropDistKey(int slot)
{
    myDistIndex.rekey(myDistKey, slot, POS());
    myDistKey[slot] = POS();
    myDistKeysUsable = false;
}

namespace {

// One breadth-first search into one slot. It visits the squares in the order, and with the
// frames, of a queue of walkers that each try the eight angles through POS::delta: a step
// that stays on plain squares of its room (no portal entry on it or beside a diagonal's path,
// no outside square beside a diagonal) ends where delta would end it, so only the others are
// walked. The slot was just cleared, so every square reads -1 until the search reaches it.
class DISTFILL
{
public:
    DISTFILL(MAP &map, int layer) : myMap(map), myLayer(layer), myValues(map.myRooms.entries())
    {
        std::fill_n(myPassable, 256, -1);
    }

    void run(POS goal)
    {
        ORB_ASSERT(goal.map() == &myMap);
        int area = 0;
        for (int i = 0; i < myMap.myRooms.entries(); i++)
            area += myMap.myRooms(i) ? myMap.myRooms(i)->width() * myMap.myRooms(i)->height() : 0;
        myQueue.reserve(size_t(area));
        // The goal itself counts whatever its tile, as a walker's first square.
        mark(goal.room(), goal.roomId(), goal.x(), goal.y(), goal.angle(), 0);
        for (size_t head = 0; head < myQueue.size(); head++)
            spread(myQueue[head]);
    }

private:
    // A square reached: where it is and the frame of the walker that reached it first.
    struct WALKER
    {
        int room, x, y, angle;
    };

    bool passable(u8 tile)
    {
        signed char &known = myPassable[tile];
        if (known < 0)
            known = tile != TILE_OUTSIDE && GAMEDEF::tiledef(tile)->ispassable;
        return known;
    }

    int read(int room, int index) const { return myValues[room] ? myValues[room][index] : -1; }

    // A passable, unreached square (x, y) of room r: marked at distance d and queued with the
    // walker's frame.
    void reach(ROOM *r, int room, int x, int y, int angle, int d)
    {
        if (r && passable(u8(r->getTile(x, y))) && read(room, y * r->width() + x) < 0)
            mark(r, room, x, y, angle, d);
    }

    void mark(ROOM *r, int room, int x, int y, int angle, int d)
    {
        int *&values = myValues[room];
        if (!values) {
            r->myDists = DISTLAYERS::own(r->myDists);
            values = r->myDists->values(myLayer, r->width() * r->height());
        }
        values[y * r->width() + x] = d;
        myQueue.push_back({room, x, y, angle});
    }

    void spread(WALKER w)
    {
        ROOM *r = myMap.myRooms(w.room);
        int d = myValues[w.room][w.y * r->width() + w.x] + 1;
        const PLAINSTEP *steps = plain_steps(w.angle);
        bool open = plain_around(r, w.x, w.y);
        for (int angle = 0; angle < 8; angle++) {
            const PLAINSTEP &s = steps[angle];
            int tx = w.x + s.ax + s.bx, ty = w.y + s.ay + s.by;
            if (open || plain_step(r, w.x, w.y, s)) {
                reach(r, w.room, tx, ty, w.angle, d);
            } else if (s.diagonal || r->inside(tx, ty)) {
                POS from;
                from.myRoomId = w.room;
                from.myMap = &myMap;
                from.myX = w.x;
                from.myY = w.y;
                from.myAngle = w.angle;
                int dx, dy;
                rand_angletodir(angle, dx, dy);
                POS n = from.delta(dx, dy);
                reach(n.room(), n.roomId(), n.x(), n.y(), n.angle(), d);
            }
            // Else off the grid with no portal there: delta ends nowhere.
        }
    }

    MAP &myMap;
    int myLayer;
    // Per room, the slot's writable values once the search has reached the room.
    std::vector<int *> myValues;
    std::vector<WALKER> myQueue;
    // Per tile: -1 not asked yet, else whether a walker may stand there.
    signed char myPassable[256];
};

// The search into the layer, out of line: most slots handed out take a kept map instead,
// and need none of its working space.
[[gnu::noinline]] void
dist_fill(MAP &map, int layer, const POS &goal)
{
    DISTFILL(map, layer).run(goal);
}

} // namespace

int
MAP::fillDistMap(const POS &goal)
{
    // A fill needs a valid goal; a look-up only finds keys that were one. A kept map was
    // filled for the goal on this topology, so its goal is valid without a look at it.
    int slot = allocDistMap(goal);
    if (!myDistKept.holdsMap(slot)) {
        ORB_ASSERT(goal.valid());
        dist_fill(*this, distLayer(slot), goal);
        myDistKept.filled(slot, goal, myTopology);
    }
    return slot;
}

int
POS::getDistance(int slot) const
{
    const ROOM *r = room();
    return r ? r->getDistance(slot, myX, myY) : -1;
}

void
POS::setDistance(int slot, int dist) const
{
    if (ROOM *r = room())
        r->setDistance(slot, myX, myY, dist);
}

// A slot's layer: the level's choice, the same number in a room of no level.
int
ROOM::distLayer(int slot) const
{
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    return myMap ? myMap->distLayer(slot) : slot;
}

int
ROOM::getDistance(int slot, int x, int y) const
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    return myDists ? myDists->get(distLayer(slot), y * width() + x) : -1;
}

void
ROOM::setDistance(int slot, int x, int y, int value)
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    int layer = distLayer(slot);
    if (myMap)
        myMap->myDistKept.spoil(slot);
    myDists = DISTLAYERS::own(myDists);
    myDists->set(layer, y * width() + x, value, width() * height());
}

void
ROOM::clearDistMap(int slot)
{
    int layer = distLayer(slot);
    if (myMap)
        myMap->myDistKept.spoil(slot);
    // A missing layer reads -1 already; a copy shares the rest.
    if (!myDists || !myDists->has(layer))
        return;
    myDists = DISTLAYERS::own(myDists);
    myDists->clear(layer);
}
