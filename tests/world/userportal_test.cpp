// User portals, portal removal and the spare level operations.

#include "world/fixture.h"

#include "core/rand.h"
#include "sim/mob.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A floor below a wall two squares thick: a portal can open on row 1.
const std::initializer_list<const char *> CHAMBER = {
    "#######", //
    "#######", //
    "#.....#", //
    "#.....#", //
    "#######", //
};

// Each test starts from a fresh level with two unconnected rooms and one creature. The map is the
// only thing the fixture owns: the room and creature pointers are plain handles into the level, so
// they must not be used once myMap is reset.
class UserPortalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(7);
        myMap.reset(fix_emptyLevel());
        // The first room has a row of rock below it, for the reflexive portal's far side.
        myA = fix_room(myMap.get(),
                       {"#######", "#######", "#.....#", "#.....#", "#######", "       "});
        myB = fix_room(myMap.get(), CHAMBER);
        // Both rooms share a type so that each test can make one differ. The type decides what a
        // closed portal turns back into, and which portals count as foreign.
        myA->myType = myB->myType = ROOMTYPE_X;
        // The shooter stands in B but also opens portals in A: the position passed in picks the
        // wall, not the place where the creature stands.
        myShooter = fix_mob(myB, 2, 3, MOB_ONE);
    }

    // Compares room and square but not angle, because a walker who comes through a portal may have
    // been turned.
    static bool same(POS a, POS b)
    {
        return a.roomId() == b.roomId() && a.x() == b.x() && a.y() == b.y();
    }

    std::unique_ptr<MAP> myMap;
    ROOM *myA = nullptr;
    ROOM *myB = nullptr;
    MOB *myShooter = nullptr;
};

TEST_F(UserPortalTest, PairIsWalkedThroughBothWays)
{
    // The last argument is the portal number: 1 is orange and 0 is blue. The wall square (3, 1)
    // has floor to its south and a second wall square, (3, 0), behind it.
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myB->buildPos(3, 1), 1));
    EXPECT_EQ(myB->getTile(3, 1), TILE_ORANGEPORTAL);
    // The first room has no mountain for a reflexive portal: portal 1 stays where it is.
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myA->buildPos(3, 1), 0));
    EXPECT_EQ(myA->getTile(3, 1), TILE_BLUEPORTAL);
    // The direction points from the portal square into the wall, away from the floor. Both portals
    // have floor to the south, so both hold 2, north.
    EXPECT_EQ(myMap->myUserPortalDir[0], 2);
    EXPECT_EQ(myMap->myUserPortalDir[1], 2);

    // North from the floor of A: onto the blue portal, then through to the orange one,
    // turned about, so that walking on leads back out into B.
    POS walker = myA->buildPos(3, 2).delta(0, -1);
    EXPECT_TRUE(same(walker, myA->buildPos(3, 1)));
    walker = walker.delta(0, -1);
    EXPECT_TRUE(same(walker, myB->buildPos(3, 1)));
    // The step is still (0, -1) in the walker's own frame, but two quarter turns make it south in
    // B's axes: from (3, 1) to (3, 2).
    EXPECT_TRUE(same(walker.delta(0, -1), myB->buildPos(3, 2)));

    walker = myB->buildPos(3, 2).delta(0, -1).delta(0, -1);
    EXPECT_TRUE(same(walker, myA->buildPos(3, 1)));
    EXPECT_TRUE(same(walker.delta(0, -1), myA->buildPos(3, 2)));
    fix_expectPortalInvariants(*myMap);
}

TEST_F(UserPortalTest, ReplacingPortalOneRestoresTheWallAndRepairs)
{
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myB->buildPos(3, 1), 1));
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myA->buildPos(3, 1), 0));
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myB->buildPos(5, 1), 1));
    EXPECT_EQ(myB->getTile(3, 1), TILE_WALL);
    EXPECT_EQ(myB->getTile(5, 1), TILE_ORANGEPORTAL);
    // The portal flag sits on the square behind the opening, so for the old portal at (3, 1) the
    // one to check is (3, 0).
    EXPECT_FALSE(myB->getFlag(3, 0) & MAPFLAG_PORTAL);
    // Blue was not shot again, so replacing orange alone must relink both ends.
    EXPECT_TRUE(same(myA->buildPos(3, 1).delta4Direction(2), myB->buildPos(5, 1)));
    EXPECT_TRUE(same(myB->buildPos(5, 1).delta4Direction(2), myA->buildPos(3, 1)));
    fix_expectPortalInvariants(*myMap);

    // In a village the old square becomes mountain again.
    myB->myType = ROOMTYPE_VILLAGE;
    // The portal at (5, 1) was opened while B was still ROOMTYPE_X. It closes as mountain, so the
    // restored tile follows the room's type at the time of removal.
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myB->buildPos(2, 1), 1));
    EXPECT_EQ(myB->getTile(5, 1), TILE_VILLAGEMOUNTAIN);
}

TEST_F(UserPortalTest, BluePortalPullsTheOrangeOneIntoTheFirstRoom)
{
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myB->buildPos(3, 1), 1));
    // The mountain has to be in place before the blue shot, which looks for it; without one,
    // orange would stay in B. The blank row 5 of the room lies behind it.
    myA->setTile(3, 4, TILE_VILLAGEMOUNTAIN); // faces south, floor to the north
    ASSERT_TRUE(myShooter->buildPortalAtLocation(myA->buildPos(3, 1), 0));
    EXPECT_EQ(myB->getTile(3, 1), TILE_WALL);
    EXPECT_EQ(myA->getTile(3, 4), TILE_ORANGEPORTAL);
    // Here the floor is to the north, so the direction into the wall is 0, south. It is opposite
    // to blue's 2, and a walker therefore passes through without being turned.
    EXPECT_EQ(myMap->myUserPortalDir[1], 0);
    // Into the north wall, out of the south wall, still walking north.
    POS walker = myA->buildPos(3, 2).delta(0, -1).delta(0, -1);
    EXPECT_TRUE(same(walker, myA->buildPos(3, 4)));
    EXPECT_TRUE(same(walker.delta(0, -1), myA->buildPos(3, 3)));
    walker = myA->buildPos(3, 3).delta(0, 1).delta(0, 1);
    EXPECT_TRUE(same(walker, myA->buildPos(3, 1)));
    EXPECT_TRUE(same(walker.delta(0, 1), myA->buildPos(3, 2)));
    EXPECT_FALSE(myB->getFlag(3, 1) & MAPFLAG_PORTAL);
    fix_expectPortalInvariants(*myMap);
}

TEST_F(UserPortalTest, UnfitWallsAreRefusedUntouched)
{
    ROOM *thin = fix_room(myMap.get(), {
                                           "#######", //
                                           "#.....#", //
                                           "###.###", //
                                           "#.....#", //
                                           "#######", //
                                       });
    // Floor on two sides; a square on the border; a square beside floor with floor behind.
    EXPECT_FALSE(myShooter->buildPortalAtLocation(thin->buildPos(2, 2), 0));
    EXPECT_FALSE(myShooter->buildPortalAtLocation(thin->buildPos(3, 0), 1));
    EXPECT_FALSE(myShooter->buildPortalAtLocation(myA->buildPos(3, 3), 1));
    // A refusal must leave no half-made state: the tile is unchanged and neither portal slot has
    // been filled.
    EXPECT_EQ(thin->getTile(2, 2), TILE_WALL);
    EXPECT_FALSE(myMap->myUserPortal[0].valid());
    EXPECT_FALSE(myMap->myUserPortal[1].valid());
}

TEST_F(UserPortalTest, PortalRemovalByDestinationAndType)
{
    ROOM *c = fix_room(myMap.get(), CHAMBER);
    ASSERT_TRUE(fix_portal(myA, 1, 2, 3, myB, 5, 2, 1));
    ASSERT_TRUE(fix_portal(myA, 5, 3, 1, c, 1, 3, 3));
    c->myType = ROOMTYPE_MAZE;

    // A portal does lead into B, but it ends at (5, 2). Removal matches the exact destination
    // square, not just the room.
    myA->removePortal(myB->buildPos(1, 1)); // nothing leads there
    EXPECT_EQ(myA->myPortals.entries(), 2);

    // Foreign means leading to a room of another type. C is now a maze while A and B are
    // ROOMTYPE_X, so only the portal to C goes and the one to B becomes entry 0.
    EXPECT_EQ(myA->removeAllForeignPortals(), 1);
    EXPECT_TRUE(same(myA->myPortals(0).myDst, myB->buildPos(5, 2)));
    EXPECT_FALSE(myA->getFlag(6, 3) & MAPFLAG_PORTAL);

    myA->removeAllPortalsTo(ROOMTYPE_X);
    EXPECT_EQ(myA->myPortals.entries(), 0);
    EXPECT_FALSE(myA->getFlag(0, 2) & MAPFLAG_PORTAL);
    EXPECT_FALSE(myB->getFlag(5, 2) & MAPFLAG_PORTAL);
}

TEST_F(UserPortalTest, FindRoomOfTypeAndFrameMatrix)
{
    // No room is a maze yet, so the result is an invalid position that callers must test before
    // use.
    EXPECT_FALSE(myMap->findRoomOfType(ROOMTYPE_MAZE).valid());
    myB->myType = ROOMTYPE_MAZE;
    POS p = myMap->findRoomOfType(ROOMTYPE_MAZE);
    EXPECT_EQ(p.roomId(), myB->getId());
    EXPECT_EQ(myB->getTile(p.x(), p.y()), TILE_FLOOR);

    myB->mySpareMatrix[0] = 1;
    myB->mySpareMatrix[1] = 2;
    myB->mySpareMatrix[2] = 3;
    myB->mySpareMatrix[3] = 4;
    POS q = myB->buildPos(2, 2);
    // Each quarter turn moves the last pair to the front and puts the negated first pair behind
    // it: {1, 2, 3, 4} becomes {3, 4, -1, -2}. Two turns negate everything, and a fourth would
    // restore the start.
    const int expected[4][4] = {{1, 2, 3, 4}, {3, 4, -1, -2}, {-1, -2, -3, -4}, {-3, -4, 1, 2}};
    for (int angle = 0; angle < 4; angle++) {
        q.setAngle(angle);
        POS::MATRIX m = q.frameMatrix();
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(m.m[i], expected[angle][i]) << "angle " << angle;
    }
    EXPECT_EQ(POS().frameMatrix().m[0], 0);
}

TEST_F(UserPortalTest, SquareOfRoomsNamesAnExitOnItsRim)
{
    std::unique_ptr<MAP> cube(fix_newCube(false));
    for (int seed = 1; seed <= 30; seed++) {
        rand_setseed(seed);
        // The same level is used for every seed and grows by six rooms a pass, so the start of the
        // new block is read again each time.
        int before = cube->myRooms.entries();
        ROOM *exitRoom = nullptr;
        int exitDir = -1;
        ROOM *entry = cube->myRooms(0);
        // The call fills in exitRoom and exitDir. Their starting values, null and -1, would fail
        // the checks below if it left them alone.
        cube->buildSquare(ROOMTYPE_CUBE, entry, 0, exitRoom, exitDir, 3, 2);
        ASSERT_EQ(cube->myRooms.entries(), before + 6);
        int index = -1;
        for (int i = before; i < before + 6; i++)
            if (cube->myRooms(i) == exitRoom)
                index = i - before;
        ASSERT_GE(index, 0);
        // The 3 by 2 block is numbered row by row, so index 5 is row 1, column 2. An exit must lie
        // on the rim it faces and never in column 0; direction 3 fails the last branch.
        int row = index / 3, col = index % 3;
        if (exitDir == 0)
            EXPECT_TRUE(row == 0 && col >= 1);
        else if (exitDir == 2)
            EXPECT_TRUE(row == 1 && col >= 1);
        else
            EXPECT_TRUE(exitDir == 1 && col == 2);
        // Inside, each room links to its grid neighbours.
        PTRLIST<ROOM *> next;
        // The first room is a corner with two grid neighbours, indexes 1 and 3, so two links is
        // the least it can have.
        cube->myRooms(before)->getConnectedRooms(next);
        EXPECT_GE(next.entries(), 2);
    }
}

} // namespace
