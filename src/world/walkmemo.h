#pragma once
// WALKMEMO: the cells a window's layouts reached by walking (the unit steps next to portals,
// which only a walk through them decides), kept from layout to layout of the window: every
// layout that sees a portal walks the same squares next to it. A walk depends on the level's
// rooms (tiles, portal flags, portals) and on which tiles are passable. The rooms are those of
// a level id at a topology generation: a copy of a level takes both with the rooms, and only
// one copy goes on changing (the engine's live level, whose copies it publishes). So what is
// kept holds while the level id, the topology generation and the passability are the ones it
// was kept for, also in a copy of the level that laid it out.

#include "world/map.h"

#include <cstdint>
#include <memory>

class WALKMEMO
{
public:
    WALKMEMO();

    // Forgets every walk unless all were kept on this level id, at this topology generation,
    // with this passability of the tiles.
    void holdFor(int level, uint64_t topology, const bool *passable, int numPassable);
    // The cell that the unit step (sx, sy) from `from` reached, or null.
    const SCRPOS_CELL *find(const SCRPOS_CELL &from, int sx, int sy) const;
    void keep(const SCRPOS_CELL &from, int sx, int sy, const SCRPOS_CELL &to);

private:
    // Forgets every walk.
    void forget();

    static constexpr int BITS = 14, SIZE = 1 << BITS;
    // An entry's key and the generation it was written in (empty in any other), in one word.
    static constexpr int GEN_BITS = 10;
    struct ENTRY
    {
        uint64_t myTag;
        SCRPOS_CELL myCell;
    };

    static uint64_t key(const SCRPOS_CELL &from, int sx, int sy);
    int slot(uint64_t key) const;

    std::unique_ptr<ENTRY[]> myEntries;
    uint64_t myGeneration = 1;
    int myCount = 0;
    int myLevel = -1;
    uint64_t myTopology = 0;
    int myNumPassable = -1;
    bool myPassable[256] = {};
};
