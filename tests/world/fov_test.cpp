// The field-of-view pass and the measures through its window: what is in view, letters of
// monoliths, rest broken by foes, and computeDelta, dist and dirTo across a turned portal.

#include "world/fixture.h"

#include "console/panel.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class FovTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(11);
        map.reset(fix_emptyLevel());
        msg_registerpanel(nullptr);
    }
    void TearDown() override { msg_registerpanel(nullptr); }

    bool inView(const ROOM *room, int x, int y) const { return room->getFlag(x, y) & MAPFLAG_FOV; }

    std::unique_ptr<MAP> map;
};

const std::initializer_list<const char *> theHall = {
    "#############", //
    "#...........#", //
    "#.....@.....#", //
    "#...........#", //
    "#############", //
};

const std::initializer_list<const char *> theEmptyHall = {
    "#############", //
    "#...........#", //
    "#...........#", //
    "#...........#", //
    "#############", //
};

TEST_F(FovTest, PlainRoomIsInViewWithItsWallsAndNothingElse)
{
    ROOM *room = fix_room(map.get(), theHall);
    ROOM *away = fix_room(map.get(), theEmptyHall);
    map->rebuildFOV();
    ASSERT_TRUE(map->myFOV);
    for (int y = 0; y < room->height(); y++) {
        for (int x = 0; x < room->width(); x++) {
            EXPECT_TRUE(inView(room, x, y)) << x << "," << y;
            EXPECT_TRUE(room->getFlag(x, y) & MAPFLAG_ONSCREEN);
            EXPECT_FALSE(away->getFlag(x, y) & (MAPFLAG_FOV | MAPFLAG_ONSCREEN));
        }
    }
    // Cells that leave the room are invalid: nothing there to see.
    EXPECT_EQ(map->myFOV->lookup(7, 0).roomId(), -1);
    EXPECT_EQ(map->myFOV->lookup(0, 3).roomId(), -1);
}

TEST_F(FovTest, PassReplacesTheFlagsOfTheLastPass)
{
    ROOM *room = fix_room(map.get(), theHall);
    map->rebuildFOV();
    // The avatar steps behind a wall of its own.
    room->setTile(7, 2, TILE_SOLIDWALL);
    room->setTile(7, 1, TILE_SOLIDWALL);
    room->setTile(7, 3, TILE_SOLIDWALL);
    map->rebuildFOV();
    EXPECT_TRUE(inView(room, 7, 2));
    EXPECT_FALSE(inView(room, 9, 2));
    EXPECT_TRUE(room->getFlag(9, 2) & MAPFLAG_ONSCREEN);
}

TEST_F(FovTest, SemiTransparentTileBlocksOnlyFromAfar)
{
    ROOM *room = fix_room(map.get(), {
                                         "#########", //
                                         "#@......#", //
                                         "#########", //
                                     });
    // Next to the viewer a dark cave floor does not block.
    room->setTile(2, 1, TILE_DARKCAVEFLOOR);
    map->rebuildFOV();
    EXPECT_TRUE(inView(room, 6, 1));
    // Two squares away it blocks as the opaque tile it is, and is itself lit.
    room->setTile(2, 1, TILE_FLOOR);
    room->setTile(3, 1, TILE_DARKCAVEFLOOR);
    map->rebuildFOV();
    EXPECT_TRUE(inView(room, 3, 1));
    EXPECT_FALSE(inView(room, 5, 1));
}

TEST_F(FovTest, APassLeavesNoFlagOfAnEarlierViewAnywhere)
{
    constexpr int VIEW = MAPFLAG_FOV | MAPFLAG_ONSCREEN;
    ROOM *room = fix_room(map.get(), theHall);
    ROOM *far = fix_room(map.get(), theEmptyHall);
    ROOM *read = fix_room(map.get(), theEmptyHall);
    // Flags that no pass of this level set, as a level read from a file brings them.
    read->setFlag(3, 2, VIEW, true);
    map->rebuildFOV();
    EXPECT_FALSE(read->getFlag(3, 2) & VIEW);
    // The view moves to a room out of sight of the first, then back.
    map->myAvatar->myMeditatePos = far->buildPos(2, 2);
    map->rebuildFOV();
    EXPECT_TRUE(inView(far, 11, 3));
    for (int y = 0; y < room->height(); y++)
        for (int x = 0; x < room->width(); x++)
            EXPECT_FALSE(room->getFlag(x, y) & VIEW) << x << "," << y;
    map->myAvatar->myMeditatePos = POS();
    map->rebuildFOV();
    EXPECT_TRUE(inView(room, 11, 3));
    EXPECT_FALSE(far->getFlag(11, 3) & VIEW);
}

TEST_F(FovTest, ViewIsFromTheMeditationPointWhenThereIsOne)
{
    ROOM *room = fix_room(map.get(), theHall);
    ROOM *far = fix_room(map.get(), theEmptyHall);
    map->myAvatar->myMeditatePos = far->buildPos(2, 2);
    map->rebuildFOV();
    EXPECT_EQ(map->myFOV->lookup(0, 0).roomId(), far->getId());
    EXPECT_TRUE(inView(far, 11, 3));
    EXPECT_FALSE(inView(room, 6, 2));
}

TEST_F(FovTest, WithoutAvatarOnlyTheFlagsAndCountsAreCleared)
{
    ROOM *room = fix_room(map.get(), theHall);
    map->rebuildFOV();
    ASSERT_TRUE(inView(room, 1, 1));
    SCRPOS *window = map->myFOV;
    MOB *avatar = map->myAvatar;
    map->myAvatar = nullptr;
    map->rebuildFOV();
    EXPECT_FALSE(room->getFlag(1, 1) & (MAPFLAG_FOV | MAPFLAG_ONSCREEN));
    EXPECT_EQ(glbMobsInFOV.entries(), 0);
    EXPECT_EQ(map->myFOV, window);
    map->myAvatar = avatar;
}

TEST_F(FovTest, SnapshotIsNeverWritten)
{
    ROOM *room = fix_room(map.get(), theHall);
    map->rebuildFOV();
    MAP snapshot(*map);
    ROOM *copy = snapshot.myRooms(room->getId());
    room->setTile(5, 2, TILE_SOLIDWALL);
    map->rebuildFOV();
    EXPECT_FALSE(inView(room, 3, 2));
    EXPECT_TRUE(inView(copy, 3, 2));
    EXPECT_EQ(snapshot.myFOV, nullptr);
    int dx, dy;
    EXPECT_FALSE(snapshot.computeDelta(snapshot.myAvatar->getPos(), copy->buildPos(3, 2), dx, dy));
}

// The window of a level that the engine copied into an older level: laid out in the storage
// of the window that level had, it holds the same cells as a new window of its own level.
TEST_F(FovTest, CopyIntoAnOlderLevelLaysOutTheSameWindow)
{
    ROOM *room = fix_room(map.get(), theHall);
    ROOM *turned = fix_room(map.get(), theEmptyHall);
    ASSERT_TRUE(fix_portal(room, 11, 2, 1, turned, 6, 1, 2));
    map->rebuildFOV();
    MAP older(*map);
    older.rebuildFOV();
    auto expectWindowOf = [](MAP &level) {
        ASSERT_TRUE(level.myFOV);
        POS view = level.myAvatar->getPos();
        SCRPOS fresh(view, 40, 25);
        for (int dy = -25; dy <= 25; dy++) {
            for (int dx = -40; dx <= 40; dx++) {
                POS got = level.myFOV->lookup(dx, dy), want = fresh.lookup(dx, dy);
                ASSERT_TRUE(got.roomId() == want.roomId() && got.x() == want.x() &&
                            got.y() == want.y() && got.angle() == want.angle() &&
                            got.map() == &level)
                    << dx << "," << dy;
            }
        }
    };
    for (int step = 0; step < 3; step++) {
        // The view unchanged (the record of the pass is reused), then moved.
        older = *map;
        EXPECT_EQ(older.myFOV, nullptr);
        older.rebuildFOV();
        expectWindowOf(older);
        older.myAvatar->move(older.myRooms(room->getId())->buildPos(8 + step, 1 + step % 2), false);
        older.rebuildFOV();
        expectWindowOf(older);
        EXPECT_TRUE(older.myRooms(turned->getId())->getFlag(6, 1) & MAPFLAG_ONSCREEN);
        map->myAvatar->move(room->buildPos(2 + step, 3), false);
        map->rebuildFOV();
    }
}

TEST_F(FovTest, CreaturesInViewAreCountedByKind)
{
    ROOM *room = fix_room(map.get(), {
                                         "###########", //
                                         "#@.m.m#.m.#", //
                                         "###########", //
                                     });
    fix_mob(room, 7, 1, MOB_TWO);
    map->rebuildFOV();
    // Behind the wall at (6, 1): one creature of kind one and the one of kind two.
    ASSERT_EQ(glbMobsInFOV.entries(), MOB_ONE + 1);
    EXPECT_EQ(glbMobsInFOV(MOB_AVATAR), 1);
    EXPECT_EQ(glbMobsInFOV(MOB_ONE), 2);
}

TEST_F(FovTest, CreaturesAnywhereInAWideRoomAreCounted)
{
    // Creatures far apart in a room wider than 64 squares, two of them 64 squares apart.
    fix_room(map.get(),
             {
                 "######################################################################", //
                 "#m...............................................................m...#", //
                 "#.................................@..................................#", //
                 "#m.....m...........................................................m.#", //
                 "######################################################################", //
             });
    map->rebuildFOV();
    ASSERT_GT(glbMobsInFOV.entries(), MOB_ONE);
    EXPECT_EQ(glbMobsInFOV(MOB_ONE), 5);
}

class FovLetterTest : public FovTest
{
protected:
    void SetUp() override
    {
        FovTest::SetUp();
        room = fix_room(map.get(),
                        {
                            "#######", //
                            "#@...X#", //
                            "#######", //
                        },
                        3);
        room->mySymbol = 'q';
    }

    ROOM *room = nullptr;
};

TEST_F(FovLetterTest, MonolithGivesItsLetterOnce)
{
    map->rebuildFOV();
    EXPECT_STREQ(map->myKnownLetters[3], "q");
    EXPECT_TRUE(room->getFlag(5, 1) & MAPFLAG_LETTERREAD);
    map->rebuildFOV();
    EXPECT_STREQ(map->myKnownLetters[3], "q");
}

TEST_F(FovLetterTest, SolvedFaceGainsNothingButTheMonolithIsRead)
{
    map->mySolved[3] = true;
    map->rebuildFOV();
    EXPECT_STREQ(map->myKnownLetters[3], "");
    EXPECT_TRUE(room->getFlag(5, 1) & MAPFLAG_LETTERREAD);
}

class FovRestTest : public FovTest
{
protected:
    void SetUp() override
    {
        FovTest::SetUp();
        panel = std::make_unique<PANEL>(60, 5, false);
        msg_registerpanel(panel.get());
        room = fix_room(map.get(), theHall);
        map->myAvatar->myResting = true;
    }

    std::string log() const { return panel->myLines[0]; }

    std::unique_ptr<PANEL> panel;
    ROOM *room = nullptr;
};

TEST_F(FovRestTest, FoeInViewEndsTheRest)
{
    fix_mob(room, 10, 3, MOB_ONE);
    map->rebuildFOV();
    EXPECT_FALSE(map->myAvatar->myResting);
    EXPECT_NE(log().find("Sensing a foe"), std::string::npos) << log();
}

TEST_F(FovRestTest, FriendInViewLetsTheAvatarRest)
{
    fix_mob(room, 10, 3, MOB_AVATAR);
    map->rebuildFOV();
    EXPECT_TRUE(map->myAvatar->myResting);
    EXPECT_EQ(log().find("Sensing a foe"), std::string::npos) << log();
}

TEST_F(FovRestTest, FoeOutOfViewLetsTheAvatarRest)
{
    ROOM *other = fix_room(map.get(), theEmptyHall);
    fix_mob(other, 10, 3, MOB_ONE);
    map->rebuildFOV();
    EXPECT_TRUE(map->myAvatar->myResting);
}

// Room A holds the avatar at (4, 4); its east side leads into B's north side, turned once.
class FovMeasureTest : public FovTest
{
protected:
    void SetUp() override
    {
        FovTest::SetUp();
        a = fix_room(map.get(), square(true));
        b = fix_room(map.get(), square(false));
        c = fix_room(map.get(), square(false));
        ASSERT_TRUE(fix_portal(a, 7, 4, 1, b, 4, 1, 2));
        mob = fix_mob(b, 3, 2, MOB_ONE);
        map->rebuildFOV();
        here = map->myAvatar->getPos();
        there = mob->getPos();
    }

    static std::vector<std::string> square(bool avatar)
    {
        std::vector<std::string> rows(9, "#.......#");
        rows.front() = rows.back() = "#########";
        if (avatar)
            rows[4][4] = '@';
        return rows;
    }

    ROOM *a = nullptr, *b = nullptr, *c = nullptr;
    MOB *mob = nullptr;
    POS here, there;
};

TEST_F(FovMeasureTest, DeltaMatchesTheScreenAndTurnsIntoEachFrame)
{
    int dx, dy;
    ASSERT_TRUE(map->myFOV->find(there, dx, dy));
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 1);
    ASSERT_TRUE(map->computeDelta(here, there, dx, dy));
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 1);
    // From the creature, in its own room's frame: one east and five north.
    ASSERT_TRUE(map->computeDelta(there, here, dx, dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, -5);
    // A walker turned in the room measures in its own frame.
    ASSERT_TRUE(map->computeDelta(there.rotate(1), here, dx, dy));
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, -1);
    // Off the window, or with no window, there is no answer.
    EXPECT_FALSE(map->computeDelta(here, c->buildPos(3, 3), dx, dy));
    EXPECT_FALSE(map->computeDelta(POS(), here, dx, dy));
}

TEST_F(FovMeasureTest, DistIsChebyshevWithAFixedFallback)
{
    EXPECT_EQ(here.dist(there), 5);
    EXPECT_EQ(there.dist(here), 5);
    // Same room: the room coordinates, whatever the angles.
    EXPECT_EQ(a->buildPos(1, 1).rotate(3).dist(a->buildPos(4, 7)), 6);
    EXPECT_EQ(here.dist(here), 0);
    // Off the window: the first square's room size.
    EXPECT_EQ(here.dist(c->buildPos(3, 3)), 18);
    // A square of tile 0, or no room at all.
    a->setTile(2, 2, TILE_OUTSIDE);
    EXPECT_EQ(a->buildPos(2, 2).dist(here), 18);
    EXPECT_GE(POS().dist(here), 1 << 20);
}

TEST_F(FovMeasureTest, DirToStepsTowardsTheTargetInOwnFrame)
{
    int dx, dy;
    here.dirTo(there, dx, dy);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    there.dirTo(here, dx, dy);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, -1);
    here.dirTo(here, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Same room, turned walker: room step (1, -1) seen at angle 1.
    a->buildPos(2, 6).rotate(1).dirTo(a->buildPos(5, 2), dx, dy);
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, -1);
    // No measure: a random orthogonal step.
    for (int i = 0; i < 20; i++) {
        here.dirTo(c->buildPos(3, 3), dx, dy);
        EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);
    }
}

} // namespace
