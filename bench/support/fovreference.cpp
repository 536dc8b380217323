/*
 * Runs libtcod's field of view over a copy of a window's squares and compares what it saw with the
 * flags set in the level. time() fills myMap and casts from its centre; check() reads the same
 * myMap, so it must come after time() and be given the same window.
 */
#include "support/fovreference.h"

#include "defs/gamedef.h"
#include "world/map.h"
#include "world/room.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

namespace {
// Gives 81 by 51 cells with the viewer at (40, 25); the size the constructor gives myMap must
// match.
constexpr int HALF_W = 40, HALF_H = 25;
} // namespace

double
FOVREFERENCE::time(const SCRPOS &window)
{
    for (int j = 0; j < 2 * HALF_H + 1; j++) {
        for (int i = 0; i < 2 * HALF_W + 1; i++) {
            int dx = i - HALF_W, dy = j - HALF_H;
            const TILE_DEF *def = window.lookup(dx, dy).defn();
            // The viewer's square is open; so is a semi-transparent square next to it.
            bool near = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            // A semi-transparent square at offset (1, -1) counts as open; at (2, 0) its own
            // definition decides.
            bool open = (!dx && !dy) || (near && def->semitransparent);
            myMap.setProperties(i, j, open || def->istransparent, open || def->ispassable);
        }
    }
    double start = fovref_now();
    myMap.computeFov(HALF_W, HALF_H, 0, true, FOV_BASIC);
    return fovref_now() - start;
}

void
FOVREFERENCE::check(const MAP &map, const SCRPOS &window) const
{
    // Sets, so that a square shown by several cells counts once. The comparison relies on roomId()
    // being the room's index in myRooms.
    std::set<std::tuple<int, int, int>> seen, marked;
    for (int j = 0; j < 2 * HALF_H + 1; j++) {
        for (int i = 0; i < 2 * HALF_W + 1; i++) {
            POS p = window.lookup(i - HALF_W, j - HALF_H);
            if (p.room() && myMap.isInFov(i, j))
                seen.insert({p.roomId(), p.x(), p.y()});
        }
    }
    for (int id = 0; id < map.myRooms.entries(); id++) {
        const ROOM *room = map.myRooms(id);
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                if (room->getFlag(x, y) & MAPFLAG_FOV)
                    marked.insert({id, x, y});
    }
    if (seen != marked) {
        fprintf(stderr, "benchmark: the pass and libtcod alone saw different squares\n");
        exit(1);
    }
}
