// The distance fill against the plain search it stands for: a queue of walkers, each trying
// the eight angles through POS::delta, the first walker to reach a square marking it. The
// layers must match square for square, whatever the goal's frame, on whole cubes (portals in
// every frame) and on a goal that is not passable itself.

#include "world/fixture.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <tuple>

namespace {
typedef std::tuple<int, int, int> SQUARE;

SQUARE
square(const POS &p)
{
    return std::make_tuple(p.roomId(), p.x(), p.y());
}

std::map<SQUARE, int>
walkerSearch(POS goal)
{
    std::map<SQUARE, int> dist;
    std::deque<POS> queue;
    dist[square(goal)] = 0;
    queue.push_back(goal);
    while (!queue.empty()) {
        POS p = queue.front();
        queue.pop_front();
        int d = dist[square(p)] + 1;
        for (int angle = 0; angle < 8; angle++) {
            int dx, dy;
            rand_angletodir(angle, dx, dy);
            POS n = p.delta(dx, dy);
            if (!n.valid() || !n.defn()->ispassable || dist.count(square(n)))
                continue;
            dist[square(n)] = d;
            queue.push_back(n);
        }
    }
    return dist;
}

// Every square of every room: the layer reads the plain search's distance, -1 where it
// never came.
void
expectLayerIs(const MAP &map, int slot, const std::map<SQUARE, int> &expect)
{
    int mismatches = 0;
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        for (int y = 0; y < room->height(); y++) {
            for (int x = 0; x < room->width(); x++) {
                auto it = expect.find(std::make_tuple(r, x, y));
                int want = it == expect.end() ? -1 : it->second;
                if (room->getDistance(slot, x, y) != want && mismatches++ < 5)
                    ADD_FAILURE() << "room " << r << " " << x << "," << y << ": "
                                  << room->getDistance(slot, x, y) << " not " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DistanceFillTest, MatchesTheWalkerSearchInEveryFrame)
{
    for (long seed : {5L, 17L, 40L}) {
        fix_init(seed);
        MAP *map = fix_newCube();
        for (int goals = 0; goals < 4; goals++) {
            POS goal = map->getRandomTile(TILE_FLOOR);
            ASSERT_TRUE(goal.valid());
            for (int frame = 0; frame < 4; frame++) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " frame " << frame);
                POS turned = goal.rotate(frame);
                std::map<SQUARE, int> expect = walkerSearch(turned);
                // A new key each time: the slot is filled anew, not looked up.
                map->clearAllDistKeys();
                int slot = map->buildDistMap(turned);
                expectLayerIs(*map, slot, expect);
            }
        }
        delete map;
    }
}

TEST(DistanceFillTest, AnImpassableGoalStillSpreads)
{
    fix_init(3);
    MAP *map = fix_emptyLevel();
    ROOM *room = fix_room(map, {"#####", "#...#", "#.#.#", "#...#", "#####"});
    POS goal = room->buildPos(2, 2);
    ASSERT_FALSE(goal.defn()->ispassable);
    int slot = map->buildDistMap(goal);
    expectLayerIs(*map, slot, walkerSearch(goal));
    EXPECT_EQ(room->getDistance(slot, 2, 2), 0);
    EXPECT_EQ(room->getDistance(slot, 1, 1), 1);
    delete map;
}

// A fill writes only the live level's layers; a copy taken before keeps what it had.
TEST(DistanceFillTest, ACopyKeepsItsLayers)
{
    fix_init(8);
    MAP *map = fix_newCube();
    POS goal = map->getRandomTile(TILE_FLOOR);
    int slot = map->buildDistMap(goal);
    MAP *copy = new MAP(*map);
    std::map<SQUARE, int> before = walkerSearch(goal);
    map->clearAllDistKeys();
    POS other = map->getRandomTile(TILE_FLOOR);
    ASSERT_EQ(map->buildDistMap(other), slot);
    expectLayerIs(*map, slot, walkerSearch(other));
    expectLayerIs(*copy, slot, before);
    delete copy;
    delete map;
}
} // namespace
