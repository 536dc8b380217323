#pragma once
// KEYINDEX: slots by the square of their key, so that a look-up, found or not, costs a probe
// or two instead of a search of every key. It holds slots only and reads the keys themselves;
// it covers the keys of squares of rooms (room id 0 or more), which are unique. A forgotten
// index is rebuilt from the keys on its next use: so an owner whose keys were copied or
// emptied only has to forget it. DISTINDEX indexes a level's distance-map slots by their
// goals; DISTKEPT indexes the rooms' distance layers by the goals they were filled for.

#include "world/pos.h"

template <int KEYS> class KEYINDEX
{
public:
    static constexpr int NUM_KEYS = KEYS;

    // The slot whose key matches the square (room, x and y) of goal, a square of a room;
    // -1 when none does.
    int find(const POS (&keys)[NUM_KEYS], const POS &goal)
    {
        if (!myFresh)
            rebuild(keys);
        return myCells[probe(keys, goal)];
    }
    // Called just before keys[slot] becomes goal, when no other key matches goal.
    void rekey(const POS (&keys)[NUM_KEYS], int slot, const POS &goal);
    void forget() { myFresh = false; }

    // A key matches a square on room, x and y; the level and the angle do not count.
    static bool matches(const POS &key, const POS &square)
    {
        return key.roomId() == square.roomId() && key.x() == square.x() && key.y() == square.y();
    }

private:
    // At least four cells a key, so that probes stay short.
    static constexpr int CELL_BITS = NUM_KEYS <= 64 ? 9 : NUM_KEYS <= 256 ? 10 : 12;
    static constexpr int NUM_CELLS = 1 << CELL_BITS;
    static_assert(NUM_CELLS >= 4 * NUM_KEYS, "short probes");
    static_assert(NUM_KEYS <= 32767, "a cell holds a slot");

    static int home(const POS &square)
    {
        // Multiply-shift: the top bits of the product mix every bit of the square.
        unsigned h = (unsigned(square.roomId()) * 40503u + unsigned(square.y())) * 65599u +
                     unsigned(square.x());
        return int((h * 2654435769u) >> (32 - CELL_BITS));
    }
    // The cell holding a key matching square, or the empty cell where its probe ends.
    int probe(const POS (&keys)[NUM_KEYS], const POS &square) const
    {
        int cell = home(square);
        while (myCells[cell] >= 0 && !matches(keys[myCells[cell]], square))
            cell = (cell + 1) & (NUM_CELLS - 1);
        return cell;
    }
    void insert(const POS (&keys)[NUM_KEYS], int slot);
    void erase(const POS (&keys)[NUM_KEYS], int cell);
    void rebuild(const POS (&keys)[NUM_KEYS]);

    bool myFresh = false;
    // Linear probing; -1 is an empty cell.
    short myCells[NUM_CELLS];
};

typedef KEYINDEX<64> DISTINDEX;
extern template class KEYINDEX<64>;
