// The distance layers kept beyond the slots: a recycled slot takes the layer of a map filled
// for its goal on the same topology, else a layer to fill.

#include "world/distkept.h"

#include "core/assert.h"

DISTKEPT::DISTKEPT()
{
    for (int layer = 0; layer < NUM_LAYERS; layer++)
        myUse[layer] = LAYER_USE{0, 0, layer < NUM_SLOTS ? layer : -1};
    for (int slot = 0; slot < NUM_SLOTS; slot++)
        mySlotLayer[slot] = slot;
}

bool
DISTKEPT::bind(int slot, const POS &goal, uint64_t topology)
{
    int old = mySlotLayer[slot];
    myUse[old].holder = -1;
    myUse[old].released = ++myClock;
    int kept = goal.roomId() >= 0 ? myIndex.find(myGoal, goal) : -1;
    if (kept >= 0 && myUse[kept].holder < 0 && myUse[kept].topology == topology &&
        myGoal[kept].angle() == goal.angle()) {
        myUse[kept].holder = slot;
        mySlotLayer[slot] = kept;
        return true;
    }
    // A map of the goal's square from another topology or frame is superseded by the fill.
    if (kept >= 0)
        setGoal(kept, POS());
    int layer = freeLayer(slot);
    setGoal(layer, POS());
    myUse[layer].holder = slot;
    mySlotLayer[slot] = layer;
    return false;
}

int
DISTKEPT::freeLayer(int slot) const
{
    int own = mySlotLayer[slot];
    if (myGoal[own].roomId() < 0)
        return own;
    int oldest = -1;
    for (int layer = 0; layer < NUM_LAYERS; layer++) {
        if (myUse[layer].holder >= 0)
            continue;
        if (myGoal[layer].roomId() < 0)
            return layer;
        if (oldest < 0 || myUse[layer].released < myUse[oldest].released)
            oldest = layer;
    }
    ORB_ASSERT(oldest >= 0);
    return oldest;
}

void
DISTKEPT::filled(int slot, const POS &goal, uint64_t topology)
{
    int layer = mySlotLayer[slot];
    setGoal(layer, goal);
    myUse[layer].topology = topology;
}

void
DISTKEPT::spoil(int slot)
{
    setGoal(mySlotLayer[slot], POS());
}

void
DISTKEPT::forget()
{
    for (int layer = 0; layer < NUM_LAYERS; layer++)
        myGoal[layer] = POS();
    myIndex.forget();
}

void
DISTKEPT::setGoal(int layer, const POS &goal)
{
    myIndex.rekey(myGoal, layer, goal);
    myGoal[layer] = goal;
}
