// The distance-map index: look-ups through it find what a search of every key finds, while
// slots are recycled, and in copies of the level.

#include "world/fixture.h"

#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The first slot whose key is the square, as a search of every key finds it.
int
distindex_search(const MAP &map, const POS &goal)
{
    for (int i = 0; i < MAP::NUM_DISTMAPS; i++)
        if (DISTINDEX::matches(map.myDistKey[i], goal))
            return i;
    return -1;
}

class DistIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(5);
        myMap = fix_emptyLevel();
        // Two open rooms of 200 squares each: many more goals than slots, so slots are
        // recycled and keys share cells of the index.
        std::vector<std::string> rows(10, std::string(20, '.'));
        for (ROOM *&room : myRooms)
            room = fix_room(myMap, rows);
    }
    void TearDown() override { delete myMap; }

    // A square of one of the two rooms, on the level or on a copy of it.
    POS randomGoal(MAP *map = nullptr)
    {
        int room = myRooms[myDraw() % 2]->getId();
        return (map ? map : myMap)->myRooms(room)->buildPos(int(myDraw() % 20), int(myDraw() % 10));
    }

    // Every square of both rooms answers on the level as the search answers.
    void expectAllAsSearch(MAP &map)
    {
        for (ROOM *room : myRooms)
            for (int y = 0; y < 10; y++)
                for (int x = 0; x < 20; x++) {
                    POS goal = map.myRooms(room->getId())->buildPos(x, y);
                    int expect = distindex_search(map, goal);
                    ASSERT_EQ(map.lookupDistMap(goal), expect) << x << "," << y;
                }
    }

    MAP *myMap = nullptr;
    ROOM *myRooms[2] = {};
    std::mt19937 myDraw{7};
};

TEST_F(DistIndexTest, LookupsFindWhatTheSearchFindsAsSlotsAreRecycled)
{
    for (int step = 0; step < 3000; step++) {
        POS goal = randomGoal();
        int expect = distindex_search(*myMap, goal);
        int slot = myMap->buildDistMap(goal);
        if (expect >= 0)
            ASSERT_EQ(slot, expect) << "step " << step;
        else
            ASSERT_EQ(distindex_search(*myMap, goal), slot) << "step " << step;
        if (step % 500 == 0)
            expectAllAsSearch(*myMap);
    }
    expectAllAsSearch(*myMap);
}

TEST_F(DistIndexTest, ACopyAndAnOlderCopyFindTheirOwnKeys)
{
    for (int step = 0; step < 200; step++)
        myMap->buildDistMap(randomGoal());
    MAP copy(*myMap);
    expectAllAsSearch(copy);
    for (int step = 0; step < 200; step++)
        copy.buildDistMap(randomGoal(&copy));
    // The older copy takes the source's keys again, over the ones it had indexed.
    copy = *myMap;
    expectAllAsSearch(copy);
    for (int step = 0; step < 200; step++) {
        POS goal = randomGoal(&copy);
        int expect = distindex_search(copy, goal);
        int slot = copy.buildDistMap(goal);
        ASSERT_TRUE(expect < 0 || slot == expect) << "step " << step;
        ASSERT_EQ(distindex_search(copy, goal), slot) << "step " << step;
    }
}

TEST_F(DistIndexTest, EmptiedKeysAreNotFound)
{
    for (int step = 0; step < 100; step++)
        myMap->buildDistMap(randomGoal());
    myMap->clearAllDistKeys();
    for (int step = 0; step < 50; step++)
        ASSERT_EQ(myMap->lookupDistMap(randomGoal()), -1);
    POS goal = randomGoal();
    EXPECT_EQ(myMap->buildDistMap(goal), 0);
    EXPECT_EQ(myMap->lookupDistMap(goal), 0);
}

} // namespace
