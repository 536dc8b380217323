// Distance maps: up to 64 cached breadth-first searches from goal squares, each stored as one
// distance layer in every room, following portals like a walker does.

#include "world/map.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "world/distlayers.h"
#include "world/room.h"

#include <algorithm>
#include <new>

static_assert(ROOM::NUM_DISTLAYERS == MAP::NUM_DISTMAPS, "one layer per cached map");
static_assert(DISTLAYERS::NUM_LAYERS == ROOM::NUM_DISTLAYERS, "one table entry per layer");

DISTLAYERS::LAYER *
DISTLAYERS::newLayer(int area)
{
    void *block = ::operator new(sizeof(LAYER) + sizeof(int) * size_t(area));
    LAYER *layer = new (block) LAYER;
    layer->myArea = area;
    return layer;
}

void
DISTLAYERS::releaseLayer(LAYER *layer)
{
    // The releasing thread must see every write of the other holders before it frees.
    if (layer && layer->myRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        layer->~LAYER();
        ::operator delete(layer);
    }
}

DISTLAYERS::~DISTLAYERS()
{
    for (LAYER *layer : myLayers)
        releaseLayer(layer);
}

DISTLAYERS *
DISTLAYERS::share(DISTLAYERS *table)
{
    if (table)
        table->myRefs.fetch_add(1, std::memory_order_relaxed);
    return table;
}

void
DISTLAYERS::release(DISTLAYERS *table)
{
    if (table && table->myRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete table;
}

DISTLAYERS *
DISTLAYERS::own(DISTLAYERS *table)
{
    if (!table)
        return new DISTLAYERS;
    // Acquire: the other holders' last reads come before this holder's writes.
    if (table->myRefs.load(std::memory_order_acquire) == 1)
        return table;
    DISTLAYERS *copy = new DISTLAYERS;
    for (int slot = 0; slot < NUM_LAYERS; slot++) {
        copy->myLayers[slot] = table->myLayers[slot];
        if (LAYER *layer = copy->myLayers[slot])
            layer->myRefs.fetch_add(1, std::memory_order_relaxed);
    }
    release(table);
    return copy;
}

void
DISTLAYERS::set(int slot, int index, int value, int area)
{
    LAYER *&layer = myLayers[slot];
    if (!layer) {
        layer = newLayer(area);
        std::fill_n(layer->values(), area, -1);
    } else if (layer->myRefs.load(std::memory_order_acquire) != 1) {
        LAYER *copy = newLayer(layer->myArea);
        std::copy_n(layer->values(), layer->myArea, copy->values());
        releaseLayer(layer);
        layer = copy;
    }
    ORB_ASSERT(index >= 0 && index < layer->myArea);
    layer->values()[index] = value;
}

void
DISTLAYERS::clear(int slot)
{
    releaseLayer(myLayers[slot]);
    myLayers[slot] = nullptr;
}

void
DISTLAYERS::permute(const int *to, int area)
{
    for (LAYER *&layer : myLayers) {
        if (!layer)
            continue;
        ORB_ASSERT(layer->myArea == area);
        LAYER *moved = newLayer(area);
        for (int i = 0; i < area; i++)
            moved->values()[to[i]] = layer->values()[i];
        releaseLayer(layer);
        layer = moved;
    }
}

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
    return myDists ? myDists->get(slot, y * width() + x) : -1;
}

void
ROOM::setDistance(int slot, int x, int y, int value)
{
    ORB_ASSERT(x >= 0 && x < width() && y >= 0 && y < height());
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    myDists = DISTLAYERS::own(myDists);
    myDists->set(slot, y * width() + x, value, width() * height());
}

void
ROOM::clearDistMap(int slot)
{
    ORB_ASSERT(slot >= 0 && slot < NUM_DISTLAYERS);
    // A missing layer reads -1 already; a copy shares the rest.
    if (!myDists || !myDists->has(slot))
        return;
    myDists = DISTLAYERS::own(myDists);
    myDists->clear(slot);
}
