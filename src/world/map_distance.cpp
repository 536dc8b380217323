// Distance maps: up to 64 cached breadth-first searches from goal squares, each stored as one
// distance layer in every room, following portals like a walker does.

#include "world/map.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "world/room.h"

#include <algorithm>

static_assert(ROOM::NUM_DISTLAYERS == MAP::NUM_DISTMAPS, "one layer per cached map");

// A key matches a goal on room, x and y; the level and the angle do not count.
static bool
map_keyMatches(const POS &key, const POS &goal)
{
    return key.roomId() == goal.roomId() && key.x() == goal.x() && key.y() == goal.y();
}

int
MAP::lookupDistMap(POS goal)
{
    for (int slot = 0; slot < NUM_DISTMAPS; slot++) {
        if (map_keyMatches(myDistKey[slot], goal)) {
            myDistUse[slot] += 1;
            return slot;
        }
    }
    return -1;
}

int
MAP::allocDistMap(POS goal)
{
    int slot = -1;
    for (int i = 0; i < NUM_DISTMAPS && slot < 0; i++)
        if (!myDistKey[i].valid())
            slot = i;
    if (slot < 0) {
        double least = 1e32;
        for (int i = 0; i < NUM_DISTMAPS; i++) {
            if (myDistUse[i] < least) {
                least = myDistUse[i];
                slot = i;
            }
        }
    }
    myDistUse[slot] = 1;
    myDistKey[slot] = goal;
    clearDistMap(slot);
    return slot;
}

uint64_t
MAP::keyedLayers() const
{
    // A lookup matches on the key's room id, and every goal names a room: a slot whose key
    // has room id -1 is never read before allocDistMap clears it.
    uint64_t layers = 0;
    for (int slot = 0; slot < NUM_DISTMAPS; slot++)
        if (myDistKey[slot].roomId() >= 0)
            layers |= uint64_t(1) << slot;
    return layers;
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
}

int
MAP::buildDistMap(POS goal)
{
    ORB_ASSERT(goal.valid());
    int slot = lookupDistMap(goal);
    if (slot >= 0)
        return slot;
    slot = allocDistMap(goal);
    goal.setDistance(slot, 0);
    PTRLIST<POS> queue;
    queue.append(goal);
    while (queue.entries()) {
        POS p = queue.removeFirst();
        int d = p.getDistance(slot) + 1;
        for (int angle = 0; angle < 8; angle++) {
            int dx, dy;
            rand_angletodir(angle, dx, dy);
            POS n = p.delta(dx, dy);
            if (!n.valid() || !n.defn()->ispassable || n.getDistance(slot) >= 0)
                continue;
            n.setDistance(slot, d);
            queue.append(n);
        }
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

int
ROOM::getDistance(int slot, int x, int y) const
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    return myDists[slot * width() * height() + y * width() + x];
}

void
ROOM::setDistance(int slot, int x, int y, int value)
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    myDists[slot * width() * height() + y * width() + x] = value;
}

void
ROOM::clearDistMap(int slot)
{
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    int area = width() * height();
    std::fill(myDists + slot * area, myDists + (slot + 1) * area, -1);
}
