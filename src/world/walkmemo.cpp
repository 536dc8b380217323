#include "world/walkmemo.h"

#include <algorithm>

WALKMEMO::WALKMEMO() : myEntries(std::make_unique<ENTRY[]>(SIZE)) {}

void
WALKMEMO::holdFor(int level, uint64_t topology, const bool *passable, int numPassable)
{
    if (level == myLevel && topology == myTopology && numPassable == myNumPassable &&
        std::equal(passable, passable + numPassable, myPassable))
        return;
    forget();
    myLevel = level;
    myTopology = topology;
    myNumPassable = numPassable;
    std::copy(passable, passable + numPassable, myPassable);
}

void
WALKMEMO::forget()
{
    // A new generation empties every entry; only when the generations run out is the table
    // cleared.
    myCount = 0;
    if (++myGeneration < (1u << GEN_BITS))
        return;
    std::fill(myEntries.get(), myEntries.get() + SIZE, ENTRY{});
    myGeneration = 1;
}

uint64_t
WALKMEMO::key(const SCRPOS_CELL &from, int sx, int sy)
{
    // 16 bits each for the room and the square, 2 for the angle and for each step part.
    return uint64_t(uint16_t(from.myRoomId)) << 38 | uint64_t(uint16_t(from.myX)) << 22 |
           uint64_t(uint16_t(from.myY)) << 6 | uint64_t(from.myAngle & 3) << 4 |
           uint64_t(sx + 1) << 2 | uint64_t(sy + 1);
}

int
WALKMEMO::slot(uint64_t key) const
{
    return int((key * 0x9e3779b97f4a7c15ull) >> (64 - BITS));
}

const SCRPOS_CELL *
WALKMEMO::find(const SCRPOS_CELL &from, int sx, int sy) const
{
    uint64_t k = key(from, sx, sy), tag = k << GEN_BITS | myGeneration;
    for (int i = slot(k);; i = (i + 1) & (SIZE - 1)) {
        const ENTRY &e = myEntries[i];
        if (e.myTag == tag)
            return &e.myCell;
        if ((e.myTag & ((1u << GEN_BITS) - 1)) != myGeneration)
            return nullptr;
    }
}

void
WALKMEMO::keep(const SCRPOS_CELL &from, int sx, int sy, const SCRPOS_CELL &to)
{
    // Three quarters full, the table starts again: probes stay short.
    if (myCount >= SIZE / 4 * 3)
        forget();
    uint64_t k = key(from, sx, sy), tag = k << GEN_BITS | myGeneration;
    int i = slot(k);
    while ((myEntries[i].myTag & ((1u << GEN_BITS) - 1)) == myGeneration) {
        ORB_ASSERT(myEntries[i].myTag != tag);
        i = (i + 1) & (SIZE - 1);
    }
    myEntries[i] = {tag, to};
    myCount++;
}
