#pragma once
// DISTKEPT: which of the rooms' distance layers holds each of a level's 64 distance-map slots,
// and the maps the other layers still hold, filled earlier for slots recycled since. A map
// is a function of its goal (square and frame) and of the level's topology, so a kept map
// whose goal is asked for again while the topology is the one it was filled on is the map a
// fresh fill would give: the new slot takes its layer instead of filling one. Which slot
// holds which goal, and the use counts that recycle them, stay the level's (MAP::allocDistMap);
// the layers only save the work, so every map a monster reads is the one it read before.

#include "world/distindex.h"
#include "world/distlayers.h"

#include <cstdint>

class DISTKEPT
{
public:
    static constexpr int NUM_SLOTS = DISTINDEX::NUM_KEYS;
    static constexpr int NUM_LAYERS = DISTLAYERS::NUM_LAYERS;
    static_assert(NUM_LAYERS >= 2 * NUM_SLOTS, "room for maps besides the slots'");

    // Slot s in layer s; no layer holds a map to reuse.
    DISTKEPT();

    int layer(int slot) const { return mySlotLayer[slot]; }
    // Whether the slot's layer holds the map of a goal (as filled, not written since).
    bool holdsMap(int slot) const { return myGoal[mySlotLayer[slot]].roomId() >= 0; }
    // A recycled slot's new layer for goal at topology: true when it already holds goal's map,
    // false when it is to be cleared and filled (then `filled`).
    bool bind(int slot, const POS &goal, uint64_t topology);
    void filled(int slot, const POS &goal, uint64_t topology);
    // The slot's layer was written or cleared other than by a fill: its map is reused no more.
    void spoil(int slot);
    // No layer's map is reused any more; each slot keeps its layer.
    void forget();

private:
    // The layer that a slot's fill takes: its own when that holds nothing to reuse, else
    // one that holds nothing, else the one whose slot let go of it longest ago.
    int freeLayer(int slot) const;
    void setGoal(int layer, const POS &goal);

    // Per layer, side by side as a slot's hand-over reads them: the slot holding it (-1
    // none), the topology it was filled on, and when its last slot let go of it.
    struct LAYER_USE
    {
        uint64_t topology;
        uint64_t released;
        int holder;
    };

    int mySlotLayer[NUM_SLOTS];
    LAYER_USE myUse[NUM_LAYERS];
    // Per layer, the goal it was filled for (room id -1 when it holds nothing to reuse).
    POS myGoal[NUM_LAYERS];
    uint64_t myClock = 0;
    KEYINDEX<NUM_LAYERS> myIndex;
};
extern template class KEYINDEX<DISTKEPT::NUM_LAYERS>;
