// Rooms: grids, the item and creature rules of a square, portal lookup, searches, copies
// bound to another level, and destruction.

#include "world/room.h"

#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// level and the creature counts and room lists seen in one test cannot come from another.
class RoomTest : public ::testing::Test
{
protected:
    RoomTest()
    {
        fix_init();
        myLevel.reset(fix_emptyLevel());
    }

    // The creature kind is set before the move, so the corpse arrives on the square complete. The
    // pointer is returned because the tests compare it with what getItem gives.
    ITEM *corpse(ROOM *room, int x, int y, MOB_NAMES kind)
    {
        ITEM *item = ITEM::create(ITEM_CORPSE, 0);
        item->setCorpseMob(kind);
        item->move(room->buildPos(x, y));
        return item;
    }

    std::unique_ptr<MAP> myLevel;
};

TEST_F(RoomTest, GridsReadZeroOutsideAndStartCleared)
{
    // This room belongs to no level: the tile, flag and distance grids work from resize alone.
    ROOM room;
    room.resize(3, 2);
    EXPECT_EQ(room.getTile(1, 1), TILE_OUTSIDE);
    room.setTile(2, 1, TILE_WATER);
    // Two bits are set in one call and one of them is cleared in the next, which shows that
    // setFlag changes just the bits it is given.
    room.setFlag(2, 1, MAPFLAG_PORTAL | MAPFLAG_TRAP, true);
    room.setFlag(2, 1, MAPFLAG_TRAP, false);
    EXPECT_EQ(room.getTile(2, 1), TILE_WATER);
    EXPECT_EQ(room.getFlag(2, 1), MAPFLAG_PORTAL);
    // With width 3 the first column outside is x = 3. Reads out there answer zero values, while
    // writes stop the program, as RoomDeathTest checks.
    EXPECT_EQ(room.getTile(3, 1), TILE_OUTSIDE);
    EXPECT_EQ(room.getFlag(-1, 0), 0);
    // The index i runs over the 3 * 2 squares as x = i % 3 and y = i / 3, so i = 5 is (2, 1).
    for (int s = 0; s < ROOM::NUM_DISTLAYERS; s++)
        for (int i = 0; i < 6; i++)
            ASSERT_EQ(room.getDistance(s, i % 3, i / 3), -1) << s;
    // The last square of the last layer is the far end of the distance data, the part a copy that
    // is too short would miss.
    ROOM copy(room);
    EXPECT_EQ(copy.getDistance(ROOM::NUM_DISTLAYERS - 1, 2, 1), -1);
    EXPECT_EQ(copy.getTile(2, 1), TILE_WATER);
}

TEST_F(RoomTest, DeleteContentsZeroesTheSize)
{
    ROOM *room = fix_room(myLevel.get(), {"m.$", "..."});
    // The room object itself stays alive. With its size at 0 by 0 even (0, 0) is outside, so the
    // lookups below answer as for any square beyond the edge.
    room->deleteContents();
    EXPECT_EQ(room->width(), 0);
    EXPECT_EQ(room->height(), 0);
    EXPECT_EQ(room->myMobs.entries(), 0);
    EXPECT_EQ(room->myItems.entries(), 0);
    EXPECT_EQ(room->getTile(0, 0), TILE_OUTSIDE);
    EXPECT_EQ(room->getMob(0, 0), nullptr);
}

// The rule has two parts. A thing that is no corpse is shown before a corpse whichever came first
// (squares 0 and 1), and between two corpses the later one is shown (square 2).
TEST_F(RoomTest, ItemShownForASquare)
{
    ROOM *room = fix_room(myLevel.get(), {"....."});
    ITEM *gold = fix_item(room, 0, 0, ITEM_GOLD);
    corpse(room, 0, 0, MOB_ONE);
    EXPECT_EQ(room->getItem(0, 0), gold);
    corpse(room, 1, 0, MOB_ONE);
    ITEM *later = fix_item(room, 1, 0, ITEM_GOLD);
    EXPECT_EQ(room->getItem(1, 0), later);
    corpse(room, 2, 0, MOB_ONE);
    ITEM *second = corpse(room, 2, 0, MOB_TWO);
    EXPECT_EQ(room->getItem(2, 0), second);
    EXPECT_EQ(room->getItem(3, 0), nullptr);
    EXPECT_EQ(room->buildPos(2, 0).item(), second);
}

TEST_F(RoomTest, AddItemGivesTheSurvivingStack)
{
    ROOM *room = fix_room(myLevel.get(), {"..."});
    ITEM *lying = fix_item(room, 1, 0, ITEM_GOLD, 3);
    ITEM *dropped = ITEM::create(ITEM_GOLD, 0);
    dropped->setStackCount(4);
    POS square = room->buildPos(1, 0);
    // addItem is called directly here rather than through move, so the item's own position is set
    // by hand first.
    dropped->myPos = square;
    // The gold joins the stack already on the square, 3 + 4 = 7, and the result is the old item. A
    // caller must go on with the returned pointer, not with the one it passed in.
    EXPECT_EQ(square.addItem(dropped), lying);
    EXPECT_EQ(lying->getStackCount(), 7);
    PTRLIST<ITEM *> items;
    EXPECT_EQ(square.allItems(items), 1);

    ITEM *apart = ITEM::create(ITEM_GOLD, 0);
    apart->myPos = room->buildPos(2, 0);
    // With nothing to join on square 2, the item handed in is itself the survivor.
    EXPECT_EQ(apart->myPos.addItem(apart), apart);
    EXPECT_EQ(room->myItems.entries(), 2);
    EXPECT_EQ(POS().addItem(lying), nullptr);
}

TEST_F(RoomTest, SwallowedCreaturesAreHiddenFromGetMob)
{
    ROOM *room = fix_room(myLevel.get(), {"..."});
    MOB *swallowed = fix_mob(room, 1, 0, MOB_ONE);
    // A swallowed creature shares the square with another, so getMob passes it over, while
    // getAllMobs still lists it, here in order of arrival.
    swallowed->mySwallowed = true;
    EXPECT_EQ(room->getMob(1, 0), nullptr);
    MOB *outer = fix_mob(room, 1, 0, MOB_TWO);
    EXPECT_EQ(room->getMob(1, 0), outer);
    PTRLIST<MOB *> all;
    EXPECT_EQ(room->buildPos(1, 0).getAllMobs(all), 2);
    EXPECT_EQ(all(0), swallowed);
}

TEST_F(RoomTest, MobCountsFollowArrivalAndDeparture)
{
    ROOM *room = fix_room(myLevel.get(), {"..."});
    MOB *mob = fix_mob(room, 0, 0, MOB_THREE);
    // The count table is indexed by kind, so it must reach past MOB_THREE before the entry is
    // read. ASSERT ends the test if it does not.
    ASSERT_GT(myLevel->myMobCount.entries(), MOB_THREE);
    EXPECT_EQ(myLevel->myMobCount(MOB_THREE), 1);
    EXPECT_EQ(myLevel->myMobCount(MOB_TWO), 0);
    // removeMob takes the creature off the room's list and out of the level's count but does not
    // free it, so the test clears its positions and deletes it itself.
    room->removeMob(mob);
    EXPECT_EQ(myLevel->myMobCount(MOB_THREE), 0);
    EXPECT_EQ(room->myMobs.entries(), 0);
    mob->clearAllPos();
    delete mob;
}

TEST_F(RoomTest, GetPortalNeedsBothFlagAndEntry)
{
    ROOM *a = fix_room(myLevel.get(), {" . ", "   "});
    ROOM *b = fix_room(myLevel.get(), {" . ", "   "});
    // Direction 0 is south, so leaving floor square (1, 0) leads to the entry square (1, 1), and
    // that is where getPortal finds the portal.
    ASSERT_TRUE(fix_portal(a, 1, 0, 0, b, 1, 0, 0));
    ASSERT_NE(a->getPortal(1, 1), nullptr);
    EXPECT_EQ(a->getPortal(1, 1), &a->myPortals(0));
    EXPECT_EQ(a->getPortal(1, 1)->myDst.roomId(), b->getId());
    // First the entry stays and the flag goes, then square (0, 1) gets a flag without an entry.
    // Neither half alone makes a portal.
    a->setFlag(1, 1, MAPFLAG_PORTAL, false);
    EXPECT_EQ(a->getPortal(1, 1), nullptr);
    a->setFlag(0, 1, MAPFLAG_PORTAL, true);
    EXPECT_EQ(a->getPortal(0, 1), nullptr);
    EXPECT_EQ(a->getPortal(5, 5), nullptr);
}

TEST_F(RoomTest, SpiralSearchRingOrder)
{
    ROOM *room = fix_room(myLevel.get(), {"#####", "#...#", "#...#", "#...#", "#####"});
    POS centre = room->buildPos(2, 2);
    // Ring 0 is the centre square alone.
    POS p = room->spiralSearch(centre, 0, false);
    EXPECT_EQ(p.x(), 2);
    EXPECT_EQ(p.y(), 2);
    // Ring 1 starts with (cx - 1, cy + 1).
    p = room->spiralSearch(centre, 1, false);
    EXPECT_EQ(p.x(), 1);
    EXPECT_EQ(p.y(), 3);
    fix_mob(room, 1, 3, MOB_ONE);
    // With the last argument true, a square with a creature on it is skipped and the search goes
    // on round the ring. With false the occupied (1, 3) is given again.
    p = room->spiralSearch(centre, 1, true);
    EXPECT_EQ(p.x(), 1); // then (cx - 1, cy - 1)
    EXPECT_EQ(p.y(), 1);
    p = room->spiralSearch(centre, 1, false);
    EXPECT_EQ(p.y(), 3);
}

TEST_F(RoomTest, RandomSearchesKeepTheFallbackWhenNothingMatches)
{
    ROOM *room = fix_room(myLevel.get(), {"...", ".m."});
    // The unusual angle 3 tells the fallback itself from a position built anew for the same
    // square.
    POS fallback = room->buildPos(2, 1).rotate(3);
    POS p = room->getRandomTile(TILE_WATER, fallback, nullptr);
    EXPECT_EQ(p.x(), 2);
    EXPECT_EQ(p.y(), 1);
    EXPECT_EQ(p.angle(), 3);
    // A shared counter makes one pick over several rooms: it counts every candidate.
    int count = 1;
    for (int i = 0; i < 2; i++)
        room->getRandomPos(POS(), &count);
    // Five of the six squares are free of creatures, so two passes over the room raise the counter
    // from 1 to 11.
    EXPECT_EQ(count, 1 + 2 * 5);
    p = room->getRandomPos(POS(), nullptr);
    EXPECT_TRUE(p.valid());
    EXPECT_EQ(p.mob(), nullptr);
}

// A room copy owns its own creatures and items and names no level until it is bound; binding
// counts its creatures in the new level and points everything at it.
TEST_F(RoomTest, CopyBoundWithSetMapCountsItsKinds)
{
    ROOM *src = fix_room(myLevel.get(), {"m.m", ".$.", "   "});
    fix_mob(src, 1, 0, MOB_FOUR);
    ROOM *other = fix_room(myLevel.get(), {" . ", "   "});
    ASSERT_TRUE(fix_portal(src, 1, 1, 0, other, 1, 0, 0));
    ASSERT_EQ(src->getPortal(1, 2), &src->myPortals(0));
    src->mySymbol = 'K';
    src->myDepth = 4;

    std::unique_ptr<MAP> level(fix_emptyLevel());
    ROOM *copy = new ROOM(*src);
    EXPECT_EQ(copy->getMap(), nullptr);
    // Until the copy is bound, its portals still point into the level it was copied from.
    EXPECT_EQ(copy->myPortals(0).myDst.map(), myLevel.get());
    level->myRooms.append(copy);
    // Appending a room to the list counts nothing; the counting is done by setMap.
    EXPECT_EQ(level->myMobCount.entries(), 0);
    copy->setMap(level.get());

    ASSERT_GT(level->myMobCount.entries(), MOB_FOUR);
    EXPECT_EQ(level->myMobCount(MOB_ONE), 2);
    EXPECT_EQ(level->myMobCount(MOB_FOUR), 1);
    EXPECT_EQ(myLevel->myMobCount(MOB_ONE), 2);
    EXPECT_EQ(copy->myMobs.entries(), 3);
    EXPECT_NE(copy->myMobs(0), src->myMobs(0));
    EXPECT_EQ(copy->myMobs(0)->getMap(), level.get());
    EXPECT_NE(copy->myItems(0), src->myItems(0));
    EXPECT_EQ(copy->myItems(0)->myPos.map(), level.get());
    EXPECT_EQ(copy->myPortals(0).mySrc.map(), level.get());
    EXPECT_EQ(copy->myPortals(0).myDst.map(), level.get());
    EXPECT_EQ(copy->mySymbol, 'K');
    EXPECT_EQ(copy->myDepth, 4);
    EXPECT_EQ(copy->getId(), src->getId());
    // The floor square in front of the entry carries the portal flag too, and the copy takes it
    // over.
    EXPECT_EQ(copy->getFlag(1, 1), MAPFLAG_PORTAL);

    // Unbinding turns the positions of items and portals into nowhere. Binding again restores a
    // level for them before the level is destroyed.
    copy->setMap(nullptr);
    EXPECT_EQ(copy->myItems(0)->myPos.roomId(), -1);
    EXPECT_EQ(copy->myPortals(0).myDst.roomId(), -1);
    copy->setMap(level.get());
}

TEST_F(RoomTest, SelfAssignmentKeepsTheRoom)
{
    ROOM *room = fix_room(myLevel.get(), {"m$"});
    // The alias avoids a literal self-assignment, which compilers warn about. An assignment that
    // emptied its target before copying would lose the creature and the item here.
    ROOM &same = *room;
    *room = same;
    EXPECT_EQ(room->myMobs.entries(), 1);
    EXPECT_EQ(room->width(), 2);
}

TEST(RoomDeathTest, WritesOutsideTheRoomAreProgrammingErrors)
{
    fix_init();
    ROOM room;
    room.resize(2, 2);
    // EXPECT_DEATH runs the statement in a child process and matches its error output against a
    // regular expression, hence the escaped brackets. In a room of width 2, x = 2 is the first bad
    // column.
    EXPECT_DEATH(room.setTile(2, 0, TILE_FLOOR), "x >= 0 && x < width\\(\\)");
    EXPECT_DEATH(room.setFlag(0, -1, MAPFLAG_TRAP, true), "y >= 0 && y < height\\(\\)");
    // A freshly sized room has outside tiles throughout, so the search has no square it could ever
    // return.
    EXPECT_DEATH(room.spiralSearch(room.buildPos(0, 0), 0, false), "No valid squares in a room.");
}

} // namespace
