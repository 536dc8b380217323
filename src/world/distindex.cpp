// The key index: open addressing with linear probing over the keys' squares.

#include "world/distindex.h"

#include "core/assert.h"
#include "world/distkept.h"

#include <algorithm>

template <int KEYS>
void
KEYINDEX<KEYS>::rekey(const POS (&keys)[NUM_KEYS], int slot, const POS &goal)
{
    if (!myFresh)
        return;
    if (keys[slot].roomId() >= 0) {
        int cell = probe(keys, keys[slot]);
        ORB_ASSERT(myCells[cell] == slot);
        erase(keys, cell);
    }
    if (goal.roomId() >= 0) {
        int cell = probe(keys, goal);
        ORB_ASSERT(myCells[cell] < 0);
        myCells[cell] = short(slot);
    }
}

template <int KEYS>
void
KEYINDEX<KEYS>::insert(const POS (&keys)[NUM_KEYS], int slot)
{
    int cell = probe(keys, keys[slot]);
    // Keys are unique; were two alike, the first slot is the one a search finds.
    if (myCells[cell] < 0)
        myCells[cell] = short(slot);
}

// Empties the cell and moves back the later cells of the run that may no longer be reached
// past it.
template <int KEYS>
void
KEYINDEX<KEYS>::erase(const POS (&keys)[NUM_KEYS], int cell)
{
    int next = cell;
    for (;;) {
        next = (next + 1) & (NUM_CELLS - 1);
        if (myCells[next] < 0)
            break;
        int want = home(keys[myCells[next]]);
        // The entry at next stays when its home lies cyclically in (cell, next].
        bool stays = cell <= next ? (want > cell && want <= next) : (want > cell || want <= next);
        if (!stays) {
            myCells[cell] = myCells[next];
            cell = next;
        }
    }
    myCells[cell] = -1;
}

template <int KEYS>
void
KEYINDEX<KEYS>::rebuild(const POS (&keys)[NUM_KEYS])
{
    std::fill_n(myCells, NUM_CELLS, short(-1));
    for (int slot = 0; slot < NUM_KEYS; slot++)
        if (keys[slot].roomId() >= 0)
            insert(keys, slot);
    myFresh = true;
}

template class KEYINDEX<DISTINDEX::NUM_KEYS>;
template class KEYINDEX<DISTKEPT::NUM_LAYERS>;
