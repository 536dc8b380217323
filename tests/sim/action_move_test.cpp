// Bumping and walking: waiting, running, sliding along walls, monoliths, friends in the way,
// automatic pick-up and meditation.

#include "action_level.h"

#include "core/rand.h"
#include "core/speed.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

class ActionMoveTest : public ACTIONTEST
{
protected:
    // Compares the room as well as the square, because x and y count within a room and the same
    // pair exists in others.
    void expectAt(const MOB *mob, const ROOM *r, int x, int y)
    {
        EXPECT_EQ(mob->getPos().roomId(), r->getId());
        EXPECT_EQ(mob->getPos().x(), x);
        EXPECT_EQ(mob->getPos().y(), y);
    }
};

TEST_F(ActionMoveTest, WaitingUsesTheTurnAndReportsNothing)
{
    ROOM *r = room({"#####", "#.@.#", "#####"});
    // True means that the turn was used, even though nobody moved.
    EXPECT_TRUE(avatar->actionBump(0, 0));
    expectAt(avatar, r, 2, 1);
    EXPECT_EQ(log(), "");
}

TEST_F(ActionMoveTest, FourStepsOneWayStartARunAndATurnEndsIt)
{
    ROOM *r = room({"##########", "#@.......#", "#........#", "##########"});
    // Three steps are not yet a run; the fourth gives the Running status. From x = 1, four steps
    // end on x = 5.
    for (int step = 1; step <= 3; step++) {
        ASSERT_TRUE(avatar->actionBump(1, 0));
        EXPECT_FALSE(avatar->hasItem(ITEM_RUNNING)) << "step " << step;
    }
    ASSERT_TRUE(avatar->actionBump(1, 0));
    EXPECT_TRUE(avatar->hasItem(ITEM_RUNNING));
    EXPECT_NE(log().find("You speed up!"), std::string::npos);
    expectAt(avatar, r, 5, 1);

    // A diagonal step is a change of direction: the run ends, and this step counts as the first of
    // a new one, so myRunSteps is 1 and not 0.
    ASSERT_TRUE(avatar->actionBump(1, 1));
    EXPECT_FALSE(avatar->hasItem(ITEM_RUNNING));
    EXPECT_NE(log().find("You slow down."), std::string::npos);
    EXPECT_EQ(avatar->myRunSteps, 1);
    expectAt(avatar, r, 6, 2);
}

TEST_F(ActionMoveTest, BlockedStepsSlideAlongTheWall)
{
    // One bump (dx, dy) and the square it must end on. In the first picture the bump aims at (2,
    // 1), a wall; north of the avatar is wall too, so the slide goes east to (2, 2). In the third
    // it aims straight at the wall on (2, 2) and is turned to the free diagonal (2, 1), as (2, 3)
    // is wall.
    struct CASE
    {
        const char *name;
        std::vector<std::string> rows;
        int dx, dy;
        int endX, endY;
    };
    // The avatar starts on (1, 2) in every picture.
    const CASE cases[] = {
        {"diagonal into a corner, only east free",
         {"#####", "###.#", "#@..#", "#####"},
         1,
         -1,
         2,
         2},
        {"diagonal into a corner, only north free",
         {"#####", "#.###", "#@#.#", "#####"},
         1,
         -1,
         1,
         1},
        {"straight into a wall, north-east free",
         {"#####", "#...#", "#@#.#", "#.###", "#####"},
         1,
         0,
         2,
         1},
    };
    for (const CASE &c : cases) {
        // Both orders of the two tries, whichever the coin gives.
        for (long seed = 1; seed <= 8; seed++) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            // A new level for each seed, as the old one still holds the avatar that has already
            // moved.
            freshLevel();
            rand_setseed(seed);
            ROOM *r = room(c.rows);
            EXPECT_TRUE(avatar->actionBump(c.dx, c.dy));
            expectAt(avatar, r, c.endX, c.endY);
        }
    }
}

TEST_F(ActionMoveTest, AStepWithNowhereToSlideIsBlockedAndTakesNoTurn)
{
    ROOM *r = room({"####", "#@##", "####"});
    // The target and both squares beside it are wall, so no slide is left; false means that the
    // turn is not spent.
    EXPECT_FALSE(avatar->actionBump(1, -1));
    expectAt(avatar, r, 1, 1);
    EXPECT_NE(log().find("You are blocked by"), std::string::npos);
}

TEST_F(ActionMoveTest, MonstersDoNotSlide)
{
    // The same walls as in the first sliding picture, where the avatar would go east. A monster
    // has to stay and report failure instead.
    ROOM *r = room({"#####", "###.#", "#...#", "#####"});
    MOB *mob = monster(r, 1, 2, MOB_ONE);
    EXPECT_FALSE(mob->actionBump(1, -1));
    expectAt(mob, r, 1, 2);
}

TEST_F(ActionMoveTest, AMonsterBumpingAFriendWaitsForTheDelayedMoves)
{
    ROOM *r = room({"######", "#....#", "######"});
    MOB *mover = monster(r, 1, 1, MOB_ONE);
    MOB *friendly = monster(r, 2, 1, MOB_ONE);
    ASSERT_TRUE(mover->isFriends(friendly));

    // While delays are not allowed, a friend in the way is a plain failure and nothing is queued.
    EXPECT_FALSE(mover->actionBump(1, 0));
    EXPECT_EQ(map->myDelayedMoves.entries(), 0);

    // With delays allowed the bump succeeds by queueing the move, and the mover stays on its
    // square until the queue is worked off. The flag is put back before the checks.
    map->myAllowDelay = true;
    EXPECT_TRUE(mover->actionBump(1, 0));
    map->myAllowDelay = false;
    ASSERT_EQ(map->myDelayedMoves.entries(), 1);
    EXPECT_EQ(map->myDelayedMoves(0).mob, mover);
    EXPECT_EQ(map->myDelayedMoves(0).dx, 1);
    expectAt(mover, r, 1, 1);
    // Full health shows that the bump was not turned into an attack.
    EXPECT_EQ(friendly->getHP(), friendly->getMaxHP());
}

TEST_F(ActionMoveTest, TheAvatarChatsWithFriendsAndWalkingIntoThemDoesNothing)
{
    ROOM *r = room({"######", "#@...#", "######"});
    MOB_NAMES kind = newMobKind(5);
    // Set on the kind before the monster is made, so that it is friendly from the start.
    mobdef(kind)->isfriendly = true;
    MOB *friendly = monster(r, 2, 1, kind);
    EXPECT_TRUE(avatar->actionBump(1, 0));
    EXPECT_NE(log().find("You chat with"), std::string::npos);
    // Bumping chooses chat for a friend, but walking has no such choice and fails without moving
    // or attacking.
    EXPECT_FALSE(avatar->actionWalk(1, 0));
    expectAt(avatar, r, 1, 1);
    EXPECT_EQ(friendly->getHP(), 5);
    // South of the avatar is wall, so there is nobody to chat with.
    EXPECT_FALSE(avatar->actionChat(0, 1));
    EXPECT_NE(log().find("You talk to yourself"), std::string::npos);
}

TEST_F(ActionMoveTest, ADiagonalBumpOnTheMonolithDoesNothing)
{
    ROOM *r = room({"#####", "#...#", "#.X.#", "#@..#", "#####"});
    // The bump aims at the monolith on (2, 2). The squares north and east of the avatar are both
    // free, yet it must not slide to either.
    EXPECT_FALSE(avatar->actionBump(1, -1));
    expectAt(avatar, r, 1, 3);
    EXPECT_EQ(log(), "");
}

TEST_F(ActionMoveTest, AStraightBumpOnTheMonolithTurnsASliceOfTheCube)
{
    // Turning a slice needs a whole cube, so the level from SetUp is replaced. The avatar has to
    // be pointed at the one in the new map, and TearDown deletes that map.
    delete map;
    map = fix_newCube(true);
    avatar = map->myAvatar;
    POS monolith = avatar->getPos().delta(1, 0);
    ASSERT_TRUE(monolith.valid());
    // The square east of the avatar becomes the monolith, wherever the avatar was placed, so the
    // bump is sure to be straight.
    monolith.setTile(TILE_MONOLITH);
    int before[MAP::NUM_FACES][MAP::FACE_CELLS];
    // Copies the whole table as one run of ints, NUM_FACES * FACE_CELLS of them. Both arrays must
    // keep the same shape and element type for this to hold.
    std::copy(&map->myFaceRooms[0][0], &map->myFaceRooms[0][0] + sizeof(before) / sizeof(int),
              &before[0][0]);

    EXPECT_TRUE(avatar->actionBump(1, 0));
    EXPECT_NE(log().find("The floor shakes and the walls groan."), std::string::npos);
    // One changed cell is enough: the test asks that the cube turned, not which slice or which
    // way.
    bool moved = false;
    for (int f = 0; f < MAP::NUM_FACES; f++) {
        for (int c = 0; c < MAP::FACE_CELLS; c++)
            moved = moved || before[f][c] != map->myFaceRooms[f][c];
    }
    EXPECT_TRUE(moved);
}

TEST_F(ActionMoveTest, WalkingOntoAnItemPicksItUp)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    ITEM_NAMES kind = newItemKind(ITEMCLASS_MISC, "pebble");
    fix_item(r, 2, 1, kind);
    // A plain bump onto the square is enough; the item is taken without a separate pick-up.
    EXPECT_TRUE(avatar->actionBump(1, 0));
    EXPECT_TRUE(avatar->hasItem(kind));
    EXPECT_EQ(r->getItem(2, 1), nullptr);
    EXPECT_NE(log().find("You pick up a pebble."), std::string::npos);
}

TEST_F(ActionMoveTest, ArrivingShowsWhatLiesThereAndStairsGiveAHint)
{
    ROOM *r = room({"######", "#@...#", "######"});
    r->setTile(3, 1, TILE_DOWNSTAIRS);
    ITEM_NAMES kind = newItemKind(ITEMCLASS_MISC, "pebble");
    ITEM_NAMES other = newItemKind(ITEMCLASS_MISC, "cone");
    fix_item(r, 2, 1, kind);
    fix_item(r, 2, 1, other);
    // The item names go in as text: a typed "%" or "<" stays as typed.
    GAMEDEF::itemdef(other)->name = "100% <cone>";
    // Called directly, so both items are still on the floor; walking there could have picked them
    // up.
    avatar->reportSquare(r->buildPos(2, 1));
    EXPECT_NE(log().find("You see a pebble and a 100% <cone>."), std::string::npos);

    clearLog();
    // Puts the avatar next to the stairs without a walk, so that the one step after it is what
    // brings the hint.
    avatar->move(r->buildPos(2, 1), false);
    EXPECT_TRUE(avatar->actionWalk(1, 0));
    EXPECT_NE(log().find("Press > to climb down."), std::string::npos);
}

TEST_F(ActionMoveTest, AMeditatingAvatarMovesItsMindAndSlides)
{
    ROOM *r = room({"######", "#@...#", "###..#", "######"});
    // A valid position here is what makes the avatar meditate. Bumps then move this position and
    // leave the body at (1, 1), as the checks after each bump confirm.
    avatar->myMeditatePos = avatar->getPos();
    EXPECT_TRUE(avatar->actionBump(1, 0));
    expectAt(avatar, r, 1, 1);
    EXPECT_EQ(avatar->myMeditatePos.x(), 2);

    // South of (2, 1) is wall, south-east is free: the mind's eye slides there or east.
    EXPECT_TRUE(avatar->actionBump(0, 1));
    EXPECT_EQ(avatar->myMeditatePos.y(), 2);
    EXPECT_EQ(avatar->myMeditatePos.x(), 3);
    expectAt(avatar, r, 1, 1);
}

TEST_F(ActionMoveTest, SwallowedCreaturesTravelWithTheirSwallower)
{
    ROOM *r = room({"######", "#....#", "######"});
    MOB *swallower = monster(r, 1, 1, MOB_ONE);
    // Both creatures share a square, which works because the swallowed one is passed over by
    // getMob: the square answers with the swallower.
    MOB *inside = monster(r, 1, 1, MOB_TWO);
    inside->mySwallowed = true;
    EXPECT_EQ(r->getMob(1, 1), swallower);
    // A swallowed creature cannot walk out by itself, although the square to the east is free.
    EXPECT_FALSE(inside->actionWalk(1, 0));
    // The move is asked of the swallower alone, and the one inside must end on the same square.
    swallower->move(r->buildPos(3, 1), false);
    expectAt(inside, r, 3, 1);
    EXPECT_EQ(r->getMob(3, 1), swallower);
}

TEST_F(ActionMoveTest, ADiggerBreaksTheWallInsteadOfStepping)
{
    ROOM *r = room({"#####", "#.#.#", "#####"});
    MOB_NAMES kind = newMobKind(5);
    mobdef(kind)->candig = true;
    MOB *digger = monster(r, 1, 1, kind);
    // Digging uses the turn but does not move the digger. A wall takes three walks in all: wall to
    // broken wall, broken wall to floor, then the step onto it.
    EXPECT_TRUE(digger->actionWalk(1, 0));
    EXPECT_EQ(r->getTile(2, 1), TILE_BROKENWALL);
    expectAt(digger, r, 1, 1);
    // A broken wall takes one more blow.
    EXPECT_TRUE(digger->actionWalk(1, 0));
    EXPECT_EQ(r->getTile(2, 1), TILE_FLOOR);
    EXPECT_TRUE(digger->actionWalk(1, 0));
    expectAt(digger, r, 2, 1);
}

TEST_F(ActionMoveTest, ABreederDividesOntoTheSquareItLeft)
{
    ROOM *r = room({"########", "#@.....#", "########"});
    MOB_NAMES kind = newMobKind(5);
    mobdef(kind)->breeder = true;
    MOB *breeder = monster(r, 3, 1, kind);
    // Births are paced by one clock shared by every breeder of the program: each run starts
    // well past the last one.
    static int clock = 0;
    // The clock is static, so a repeated run of the test in one process goes on from the last time
    // instead of starting over.
    clock += 1000;
    spd_settime(clock);
    // With one of its kind the birth chance is 1 in 6: walk until it divides.
    int steps = 0;
    // Two creatures are the avatar and the breeder, so a third means a birth. At 1 in 6 a step,
    // 200 steps without one are far less likely than one in a billion.
    while (map->getNumMobs() == 2 && steps < 200) {
        // The breeder goes east to x = 6 and then paces between 6 and 5, so it never reaches the
        // avatar on x = 1.
        int dx = breeder->getPos().x() == 6 ? -1 : 1;
        ASSERT_TRUE(breeder->actionWalk(dx, 0));
        steps++;
    }
    ASSERT_EQ(map->getNumMobs(), 3);
    EXPECT_TRUE(log().find("divides!") != std::string::npos);
    PTRLIST<MOB *> kin;
    map->getAllMobsOfType(kin, kind);
    ASSERT_EQ(kin.entries(), 2);
    // The newborn is expected second in the list. It stands on the square that the breeder has
    // just left, hence one step away.
    EXPECT_EQ(kin(1)->getPos().dist(breeder->getPos()), 1);

    // No second birth within 12 ticks of the first.
    for (int i = 0; i < 100; i++) {
        int dx = breeder->getPos().x() == 6 ? -1 : 1;
        // The newborn may now stand in the way, so the other direction is tried. The result of the
        // walk is ignored, since both ways can be blocked.
        if (!breeder->canMoveDir(dx, 0, true))
            dx = -dx;
        breeder->actionWalk(dx, 0);
    }
    EXPECT_EQ(map->getNumMobs(), 3);
}

TEST_F(ActionMoveTest, BreedingIsHeldBackInAVillageAndAboveFiftyOfAKind)
{
    struct CASE
    {
        const char *what;
        // The breeder itself counts as one, so 49 others make fifty, where births still happen,
        // and 50 others make fifty-one, where they stop.
        int others; // more of the kind counted on the level
        bool village, avatarDead;
        bool births;
    };
    const CASE cases[] = {
        {"alone", 0, false, false, true},
        {"fifty of its kind", 49, false, false, true},
        {"fifty-one of its kind", 50, false, false, false},
        {"the avatar in a village", 0, true, false, false},
        {"the avatar dead", 0, false, true, false},
    };
    // Starts far from the small times of the other breeding test, as both share the program's
    // birth clock.
    static int clock = 500000;
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        freshLevel();
        ROOM *r = room({"########", "#@.....#", "########"});
        if (c.village)
            r->myType = ROOMTYPE_VILLAGE;
        if (c.avatarDead)
            avatar->myHP = 0;
        MOB_NAMES kind = newMobKind(5);
        mobdef(kind)->breeder = true;
        MOB *breeder = monster(r, 3, 1, kind);
        // Raises the count without making creatures, so the corridor stays free and getNumMobs
        // still starts at 2.
        map->myMobCount.indexAnywhere(kind) += c.others;
        clock += 1000;
        // Each case begins 1000 ticks after the last, so a birth in one case cannot hold back the
        // next.
        spd_settime(clock);
        // A birth comes 1 in 3 * count + 3 steps: thousands of steps all but settle it.
        for (int steps = 0; map->getNumMobs() == 2 && steps < 4000; steps++) {
            int dx = breeder->getPos().x() == 6 ? -1 : 1;
            // Each step must succeed: the loop ends at the first birth, so no newborn is ever in
            // the way. At fifty of a kind the chance is 1 in 153 a step, and 4000 steps make a
            // miss all but impossible.
            ASSERT_TRUE(breeder->actionWalk(dx, 0));
        }
        EXPECT_EQ(map->getNumMobs(), c.births ? 3 : 2);
        // Takes the invented creatures off again, so the count matches those on the level when it
        // is deleted.
        map->myMobCount(kind) -= c.others;
    }
}

TEST_F(ActionMoveTest, TheAvatarSetsOffATrap)
{
    ROOM *r = room({"#####", "#@..#", "#####"});
    // The flag alone is set, with no kind of trap chosen, and the report calls it a no-trap. It is
    // used up when stepped on but costs no health.
    r->setFlag(2, 1, MAPFLAG_TRAP, true);
    int hp = avatar->getHP();
    EXPECT_TRUE(avatar->actionWalk(1, 0));
    EXPECT_FALSE(r->getFlag(2, 1) & MAPFLAG_TRAP);
    EXPECT_NE(log().find("You set off a no-trap!"), std::string::npos);
    EXPECT_EQ(avatar->getHP(), hp);
}

} // namespace
