// Distance maps: the choice of slots, and the breadth-first values through rooms and portals.

#include "world/fixture.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace {
class DistanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(21);
        myMap = fix_emptyLevel();
        // An open room: every square passable, walled in.
        myRoom = fix_room(myMap, {"#########", "#.......#", "#.......#", "#.......#", "#.......#",
                                  "#.......#", "#########"});
    }
    void TearDown() override { delete myMap; }

    MAP *myMap = nullptr;
    ROOM *myRoom = nullptr;
};

TEST_F(DistanceTest, SlotsAreHandedOutInOrderAndReused)
{
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(myMap->buildDistMap(myRoom->buildPos(1 + i, 1)), i);
    POS goal = myRoom->buildPos(3, 1);
    EXPECT_DOUBLE_EQ(myMap->myDistUse[2], 1);
    // A hit neither refills nor moves: mark a square and see it survive.
    myRoom->setDistance(2, 7, 5, 99);
    EXPECT_EQ(myMap->buildDistMap(goal), 2);
    EXPECT_EQ(myRoom->getDistance(2, 7, 5), 99);
    EXPECT_DOUBLE_EQ(myMap->myDistUse[2], 2);
    // The angle does not count.
    EXPECT_EQ(myMap->buildDistMap(goal.rotate(3)), 2);
    EXPECT_EQ(myMap->lookupDistMap(goal), 2);
    EXPECT_DOUBLE_EQ(myMap->myDistUse[2], 4);
    EXPECT_EQ(myMap->lookupDistMap(myRoom->buildPos(7, 5)), -1);
}

TEST_F(DistanceTest, LeastUsedSlotIsRecycled)
{
    MAP *map = fix_emptyLevel();
    ROOM *big = fix_room(map, {"..........", "..........", "..........", "..........", "..........",
                               "..........", ".........."});
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(map->buildDistMap(big->buildPos(i % 10, i / 10)), i);
    for (int i = 0; i < 64; i++)
        map->myDistUse[i] = 3;
    map->myDistUse[17] = 2;
    map->myDistUse[40] = 2;
    POS fresh = big->buildPos(9, 6);
    EXPECT_EQ(map->buildDistMap(fresh), 17);
    EXPECT_EQ(map->myDistKey[17].x(), 9);
    EXPECT_DOUBLE_EQ(map->myDistUse[17], 1);
    // The old goal of slot 17 is gone from the cache.
    EXPECT_EQ(map->lookupDistMap(big->buildPos(7, 1)), -1);
    EXPECT_EQ(fresh.getDistance(17), 0);
    // An unusable key (its square turned to tile 0) is taken before any usable one.
    big->setTile(3, 2, TILE_OUTSIDE);
    EXPECT_EQ(map->buildDistMap(big->buildPos(8, 6)), 23);
    delete map;
}

// The least count is sought over all 64 slots at once: wherever the least and its equals
// lie, the lowest slot holding it is the one recycled.
TEST_F(DistanceTest, TheLowestSlotOfTheLeastCountIsRecycledWhereverItLies)
{
    struct CASE
    {
        std::vector<std::pair<int, double>> counts; // over a count of 5 everywhere
        int recycled;
    };
    const CASE cases[] = {
        {{}, 0},
        {{{63, 4}}, 63},
        {{{7, 2}, {6, 2}, {1, 3}}, 6},
        {{{62, 0.75}, {9, 0.75}, {33, 0.5625}}, 33},
        {{{57, 4.5}, {58, 4.5}, {3, 4.75}}, 57},
        {{{12, 1e32}, {11, 0}}, 11},
        {{{45, 1}, {44, 1}}, 44},
        {{{29, 2}, {21, 2}}, 21},
    };
    for (const CASE &c : cases) {
        MAP *map = fix_emptyLevel();
        ROOM *big = fix_room(map, {"..........", "..........", "..........", "..........",
                                   "..........", "..........", ".........."});
        for (int i = 0; i < 64; i++)
            ASSERT_EQ(map->buildDistMap(big->buildPos(i % 10, i / 10)), i);
        std::fill_n(map->myDistUse, 64, 5.0);
        for (const auto &[slot, count] : c.counts)
            map->myDistUse[slot] = count;
        EXPECT_EQ(map->buildDistMap(big->buildPos(9, 6)), c.recycled) << c.recycled;
        delete map;
    }
}

// Whether the slot holds, in every square of the room, what a fill of the goal on a copy of
// the level as it is now gives.
static bool
holdsAFreshFill(MAP *map, ROOM *room, int slot, POS goal)
{
    MAP now(*map);
    now.clearAllDistKeys();
    ROOM *same = now.myRooms(room->getId());
    int fresh = now.buildDistMap(same->buildPos(goal.x(), goal.y()));
    for (int y = 0; y < room->height(); y++)
        for (int x = 0; x < room->width(); x++)
            if (room->getDistance(slot, x, y) != same->getDistance(fresh, x, y))
                return false;
    return true;
}

// A map whose slot was recycled is kept, and a later fill of its goal takes it back only
// while the level is as it was; a slot still keyed answers with its map as it was filled,
// whatever changed since.
TEST_F(DistanceTest, ARecycledMapComesBackOnlyWhileTheLevelIsUnchanged)
{
    MAP *map = fix_emptyLevel();
    ROOM *big = fix_room(map, {"..........", "..........", "..........", "..........", "..........",
                               "..........", ".........."});
    auto goal = [&](int i) { return big->buildPos(i % 10, i / 10); };
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(map->buildDistMap(goal(i)), i);
    // The slots are recycled from the lowest count up: 0, then 1, then 2.
    for (int i = 0; i < 64; i++)
        map->myDistUse[i] = 10 + i;
    EXPECT_EQ(map->buildDistMap(goal(64)), 0);
    map->myDistUse[0] = 1000;
    EXPECT_EQ(map->buildDistMap(goal(0)), 1);
    EXPECT_TRUE(holdsAFreshFill(map, big, 1, goal(0)));
    // A wall down the room but for its last row: slot 1 keeps its map, now stale.
    for (int y = 0; y < 6; y++)
        big->setTile(5, y, TILE_WALL);
    EXPECT_EQ(map->buildDistMap(goal(0)), 1);
    EXPECT_EQ(big->getDistance(1, 9, 0), 9);
    EXPECT_FALSE(holdsAFreshFill(map, big, 1, goal(0)));
    // Recycled and asked for again, goal 0 is filled for the level with the wall.
    map->myDistUse[1] = 0;
    EXPECT_EQ(map->buildDistMap(goal(65)), 1);
    map->myDistUse[1] = 1000;
    EXPECT_EQ(map->buildDistMap(goal(0)), 2);
    EXPECT_EQ(big->getDistance(2, 9, 0), 12);
    EXPECT_TRUE(holdsAFreshFill(map, big, 2, goal(0)));
    delete map;
}

TEST_F(DistanceTest, AnOpenRoomHoldsChebyshevDistances)
{
    POS goal = myRoom->buildPos(3, 2);
    int slot = myMap->buildDistMap(goal);
    for (int y = 0; y < myRoom->height(); y++) {
        for (int x = 0; x < myRoom->width(); x++) {
            bool wall = myRoom->getTile(x, y) == TILE_WALL;
            int expect = wall ? -1 : std::max(std::abs(x - 3), std::abs(y - 2));
            EXPECT_EQ(myRoom->getDistance(slot, x, y), expect) << x << "," << y;
        }
    }
}

TEST_F(DistanceTest, WallsBlockAndTheGoalIsZeroWhateverItsTile)
{
    MAP *map = fix_emptyLevel();
    ROOM *room = fix_room(map, {"#######", "#..#..#", "#..#..#", "#..#..#", "#######"});
    POS goal = room->buildPos(3, 2); // on the wall itself
    int slot = map->buildDistMap(goal);
    EXPECT_EQ(goal.getDistance(slot), 0);
    EXPECT_EQ(room->getDistance(slot, 2, 2), 1);
    EXPECT_EQ(room->getDistance(slot, 4, 1), 1);
    MAP *sealed = fix_emptyLevel();
    ROOM *two = fix_room(sealed, {"#######", "#..#..#", "#..#..#", "#######"});
    slot = sealed->buildDistMap(two->buildPos(1, 1));
    EXPECT_EQ(two->getDistance(slot, 2, 2), 1);
    EXPECT_EQ(two->getDistance(slot, 4, 1), -1);
    EXPECT_EQ(two->getDistance(slot, 5, 2), -1);
    delete sealed;
    delete map;
}

TEST_F(DistanceTest, APortalIsOneStep)
{
    ROOM *other = fix_room(myMap, {"#####", "#...#", "#...#", "#####"});
    // Stepping east from (7, 3) of the open room lands on (1, 2) of the other.
    ASSERT_TRUE(fix_portal(myRoom, 7, 3, 1, other, 1, 2, 3));
    int slot = myMap->buildDistMap(myRoom->buildPos(7, 3));
    EXPECT_EQ(other->getDistance(slot, 1, 2), 1);
    EXPECT_EQ(other->getDistance(slot, 3, 2), 3);
    // The portal's entry square is never stood on.
    EXPECT_EQ(myRoom->getDistance(slot, 8, 3), -1);
}

TEST_F(DistanceTest, APositionWithoutARoomReadsMinusOne)
{
    EXPECT_EQ(POS().getDistance(0), -1);
    POS().setDistance(0, 5);
}

// On a real cube: every reached square with value v > 0 is one step (as a walker steps,
// through portals) from a square of value v - 1, and no step from a reached square reaches
// a passable square more than one further away.
TEST(CubeDistanceTest, ValuesDescendStepByStep)
{
    fix_init(33);
    MAP *map = fix_newCube();
    POS goal = map->myAvatar->getPos();
    int slot = map->buildDistMap(goal);
    std::map<std::tuple<int, int, int>, int> nearestFrom;
    int reached = 0, far = 0;
    for (int r = 0; r < map->myRooms.entries(); r++) {
        ROOM *room = map->myRooms(r);
        for (int y = 0; y < room->height(); y++) {
            for (int x = 0; x < room->width(); x++) {
                POS p = room->buildPos(x, y);
                int v = p.getDistance(slot);
                if (v < 0)
                    continue;
                reached++;
                far = std::max(far, v);
                for (int angle = 0; angle < 8; angle++) {
                    int dx, dy;
                    rand_angletodir(angle, dx, dy);
                    POS n = p.delta(dx, dy);
                    if (!n.valid() || !n.defn()->ispassable)
                        continue;
                    int nv = n.getDistance(slot);
                    EXPECT_GE(nv, 0);
                    EXPECT_LE(nv, v + 1);
                    auto key = std::make_tuple(n.roomId(), n.x(), n.y());
                    auto it = nearestFrom.find(key);
                    if (it == nearestFrom.end() || it->second > v)
                        nearestFrom[key] = v;
                }
            }
        }
    }
    for (int r = 0; r < map->myRooms.entries(); r++) {
        ROOM *room = map->myRooms(r);
        for (int y = 0; y < room->height(); y++) {
            for (int x = 0; x < room->width(); x++) {
                int v = room->getDistance(slot, x, y);
                if (v <= 0)
                    continue;
                auto it = nearestFrom.find(std::make_tuple(r, x, y));
                ASSERT_NE(it, nearestFrom.end());
                EXPECT_EQ(it->second, v - 1) << "room " << r << " " << x << "," << y;
            }
        }
    }
    // The avatar's face is reachable through its portals: nine rooms of open floor.
    EXPECT_GT(reached, 9 * 40);
    EXPECT_GE(far, 12);
    delete map;
}
} // namespace
