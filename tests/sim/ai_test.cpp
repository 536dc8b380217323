// Monster AI: the defining behaviour of each kind, the preamble every creature runs (home,
// rage, flight), leaping, path-finding and the flanker's care about lines of fire.

#include "action_level.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

namespace {

// Drives single monsters through aiDoAI() and judges each kind of AI by where the monster ends up
// and whether the log shows an attack on the avatar. A test draws a room, places a monster through
// beast, and calls aiDoAI() once for each turn it wants; the avatar acts only if the test moves
// it. Tests that need many samples put the monster back on its starting square before each turn,
// so one random step can't influence the next. The map, the avatar and the log are shared within a
// test, which is why tests with several cases begin each one with freshLevel.
class AiTest : public ACTIONTEST
{
protected:
    void TearDown() override
    {
        // This list is global and outlives the level, so counts left in it would reach the next
        // test.
        glbMobsInFOV.clear();
        ACTIONTEST::TearDown();
    }

    // The AI belongs to the kind's definition and not to the single monster, so each beast gets a
    // kind of its own, with 20 hit points. Changing an existing kind would change the behaviour of
    // its other monsters too.
    MOB *beast(ROOM *r, int x, int y, AI_NAMES ai)
    {
        MOB_NAMES kind = newMobKind(20);
        mobdef(kind)->ai = ai;
        return monster(r, x, y, kind);
    }

    int distToAvatar(const MOB *mob) const { return mob->getPos().dist(avatar->getPos()); }
    // A blow may hit or miss by chance, so either message counts as an attack. The whole log since
    // the last clearLog is searched.
    bool attackedAvatar() const
    {
        std::string text = log();
        return text.find("hits you") != std::string::npos ||
               text.find("misses you") != std::string::npos;
    }
    void expectAt(const MOB *mob, int x, int y)
    {
        EXPECT_EQ(mob->getPos().x(), x);
        EXPECT_EQ(mob->getPos().y(), y);
    }
};

// The avatar starts in the corner; the tests move it.
const std::vector<std::string> theHall = {
    "###########", //
    "#@........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "###########", //
};

TEST_F(AiTest, WaitersAndDoNothingKindsStayPut)
{
    struct CASE
    {
        // A plain int, because 15 and 99 are given as bare numbers and are cast to AI_NAMES below.
        int ai;
        bool turnUsed;
    };
    const CASE cases[] = {{AI_NONE, true}, {AI_GENOCIDE, false}, {15, false}, {99, false}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.ai);
        freshLevel();
        room({"#####", "#@..#", "#####"});
        // The monster starts right beside the avatar, so staying put without attacking is its own
        // doing and not a lack of targets.
        MOB *mob = beast(map->myRooms(0), 2, 1, AI_NAMES(c.ai));
        EXPECT_EQ(mob->aiDoAI(), c.turnUsed);
        expectAt(mob, 2, 1);
        EXPECT_FALSE(attackedAvatar());
        // The home square is fixed on the first turn.
        EXPECT_EQ(mob->myHome.x(), 2);
    }
}

TEST_F(AiTest, StayAtHomeKeepsItsSquareAndChargesOnceAway)
{
    ROOM *r = room({"######", "#@...#", "######"});
    MOB *mob = beast(r, 2, 1, AI_STAYHOME);
    // Ten turns beside the avatar give a stray step or blow plenty of chances to show.
    for (int turn = 0; turn < 10; turn++)
        EXPECT_TRUE(mob->aiDoAI());
    expectAt(mob, 2, 1);
    EXPECT_FALSE(attackedAvatar());

    // One step from home it hangs around home, and an unfriendly one charges first.
    mob->myHome = r->buildPos(3, 1);
    EXPECT_TRUE(mob->aiDoAI());
    EXPECT_TRUE(attackedAvatar());
}

// One square from home it never heads for home: when it does not wait, rand_choice(1) is 0
// and it wanders, east as often as west.
TEST_F(AiTest, HangAroundHomeBesideHomeWanders)
{
    ROOM *r = room({"#########", "#.......#", "#########", "#@......#", "#########"});
    MOB *mob = beast(r, 4, 1, AI_HOMEBODY);
    // Being friendly keeps it from charging, which would hide the wandering. The wall between the
    // corridors also keeps the avatar out of reach.
    mobdef(mob->getDefinition())->isfriendly = true;
    mob->myHome = r->buildPos(3, 1);
    int west = 0, east = 0, stayed = 0;
    for (int trial = 0; trial < 300; trial++) {
        // Going back to (4, 1) keeps the distance from home at exactly one square in each trial.
        mob->setPos(r->buildPos(4, 1));
        ASSERT_TRUE(mob->aiDoAI());
        int x = mob->getPos().x();
        west += x == 3;
        east += x == 5;
        stayed += x == 4;
    }
    EXPECT_GT(stayed, 150);
    // Home lies to the west at x = 3, so steps east are what rule out heading home. The bounds are
    // loose to leave room for chance.
    EXPECT_GT(east, 20);
    EXPECT_GT(west, 20);
}

TEST_F(AiTest, ChargeOnSightClosesInThenAttacks)
{
    ROOM *r = room({"#########", "#@......#", "#########"});
    MOB *mob = beast(r, 6, 1, AI_CHARGE);
    // Four turns bring it from x = 6 to x = 2, lowering the distance from 5 to 1. Arriving uses up
    // the fourth turn, so the first blow falls on the fifth.
    for (int d = 5; d > 1; d--) {
        EXPECT_EQ(distToAvatar(mob), d);
        EXPECT_TRUE(mob->aiDoAI());
    }
    EXPECT_EQ(distToAvatar(mob), 1);
    EXPECT_FALSE(attackedAvatar());
    EXPECT_TRUE(mob->aiDoAI());
    EXPECT_TRUE(attackedAvatar());
}

TEST_F(AiTest, AttackWithFriendsFleesAloneAndClosesInAsAPack)
{
    ROOM *r = room(theHall);
    avatar->setPos(r->buildPos(2, 3));
    MOB *mob = beast(r, 5, 3, AI_RAT);
    int kind = mob->getDefinition();
    // The list is indexed by kind number, so it needs entries 0 to kind before the count can be
    // set. This relies on the list being empty at the start, as TearDown leaves it.
    for (int i = 0; i <= kind; i++)
        glbMobsInFOV.append(0);

    // A count of 1 is the monster itself, so it counts as alone and backs off from distance 3 to
    // 4. With a count of 2 it comes back to 3.
    glbMobsInFOV(kind) = 1;
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_EQ(distToAvatar(mob), 4);

    glbMobsInFOV(kind) = 2;
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_EQ(distToAvatar(mob), 3);
}

TEST_F(AiTest, StraightLineWalkerKeepsItsHeadingAndBumpsFoes)
{
    ROOM *r = room({"#########", "#@......#", "#.......#", "#########"});
    MOB *mob = beast(r, 4, 2, AI_STRAIGHTLINE);
    // Heading 0 is east, so x grows from 4 to 5; heading 4, used further down, is west.
    mob->myAIDirection = 0;
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 5, 2);
    EXPECT_EQ(mob->myAIDirection, 0);

    // A friend in the way: a new heading, never the old one.
    MOB *friendly = beast(r, 6, 2, AI_NONE);
    // The new heading may differ from trial to trial, so the blocked step is repeated, with square
    // and heading restored each time.
    for (int trial = 0; trial < 20; trial++) {
        mob->setPos(r->buildPos(5, 2));
        mob->myAIDirection = 0;
        mob->aiDoAI();
        EXPECT_NE(mob->myAIDirection, 0);
        expectAt(friendly, 6, 2);
    }

    // A foe in the way is bumped, that is, attacked.
    mob->setPos(r->buildPos(2, 1));
    // From (2, 1) heading west leads straight into the avatar at (1, 1). Unlike a friend, a foe in
    // the way doesn't change the heading.
    mob->myAIDirection = 4;
    clearLog();
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_TRUE(attackedAvatar());
    EXPECT_EQ(mob->myAIDirection, 4);
}

TEST_F(AiTest, TrackerFollowsThePathAroundAWallIntoTheAvatar)
{
    ROOM *r = room({
        "#######", //
        "#@..#.#", //
        "#.#.#.#", //
        "#.#...#", //
        "#######", //
    });
    MOB *mob = beast(r, 5, 1, AI_TRACKER);
    // The only way round: down, west along the bottom, up, and west to the avatar.
    const int path[][2] = {{5, 2}, {4, 3}, {3, 2}, {2, 1}};
    for (const auto &step : path) {
        ASSERT_TRUE(mob->aiDoAI());
        expectAt(mob, step[0], step[1]);
    }
    EXPECT_FALSE(attackedAvatar());
    // Distance 0 is never avoided: the next step goes into the avatar.
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_TRUE(attackedAvatar());
    expectAt(mob, 2, 1);
}

TEST_F(AiTest, AvoidsDiagonalsStepsOnlyStraight)
{
    ROOM *r = room(theHall);
    avatar->setPos(r->buildPos(1, 1));
    MOB *mob = beast(r, 5, 5, AI_ORTHOGONAL);
    POS before = mob->getPos();
    // Four columns and four rows apart make eight straight steps, the eighth of which would enter
    // the avatar's square. Seven turns therefore end beside it.
    for (int turn = 0; turn < 7; turn++) {
        ASSERT_TRUE(mob->aiDoAI());
        POS now = mob->getPos();
        // The sum is 1 for a straight step, 2 for a diagonal one and 0 for standing still, so both
        // other outcomes fail.
        EXPECT_EQ(std::abs(now.x() - before.x()) + std::abs(now.y() - before.y()), 1);
        before = now;
    }
    EXPECT_EQ(distToAvatar(mob), 1);
}

TEST_F(AiTest, FlankerPrefersObliquesAndKeepsOutOfAShootersLines)
{
    ROOM *r = room(theHall);
    avatar->setPos(r->buildPos(1, 3));
    MOB *mob = beast(r, 4, 3, AI_FLANK);
    // Without a ranged weapon the two oblique approaches come first.
    ASSERT_TRUE(mob->aiDoAI());
    // Closing in from (4, 3) while leaving row 3 means a step to (3, 2) or (3, 4).
    EXPECT_EQ(mob->getPos().x(), 3);
    EXPECT_NE(mob->getPos().y(), 3);

    mobdef(MOB_AVATAR)->range_range = 8;
    ITEM *wand = newItem(ITEMCLASS_RANGEWEAPON, "wand");
    avatar->addItem(wand);
    // The wand has to be equipped as well as carried; the assertion after this makes sure that
    // lookupWand finds it, since without a ranged weapon the loop below would test nothing.
    wand->setEquipped(true);
    ASSERT_EQ(avatar->lookupWand(), wand);
    // Fixed seeds try different random choices and still give the same run every time.
    for (long seed = 1; seed <= 20; seed++) {
        rand_setseed(seed);
        // The start is on the avatar's own row, within its range of 8, so the very first step has
        // to leave the line of fire.
        mob->setPos(r->buildPos(5, 3));
        for (int turn = 0; turn < 6 && distToAvatar(mob) > 1; turn++) {
            mob->aiDoAI();
            EXPECT_FALSE(avatar->canTargetAtRange(mob->getPos()))
                << mob->getPos().x() << "," << mob->getPos().y();
        }
    }
}

TEST_F(AiTest, FlankerWithEveryApproachCoveredWanders)
{
    ROOM *r = room({"#########", "#@......#", "#########"});
    mobdef(MOB_AVATAR)->range_range = 8;
    ITEM *wand = newItem(ITEMCLASS_RANGEWEAPON, "wand");
    avatar->addItem(wand);
    wand->setEquipped(true);
    MOB *mob = beast(r, 5, 1, AI_FLANK);
    // In a corridor one square high each approach stays on the avatar's row and in range, so
    // aiFlankTo finds no step and returns false. aiDoAI still uses the turn.
    EXPECT_FALSE(mob->aiFlankTo(avatar->getPos()));
    EXPECT_TRUE(mob->aiDoAI());
}

TEST_F(AiTest, AttacksFromAfarRetreatsWhenItCanAndStrikesWhenCornered)
{
    ROOM *r = room(theHall);
    avatar->setPos(r->buildPos(3, 3));
    MOB *mob = beast(r, 4, 3, AI_RANGED);
    // It starts beside the avatar and could strike, yet it steps back to distance 2.
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_EQ(distToAvatar(mob), 2);
    EXPECT_FALSE(attackedAvatar());

    freshLevel();
    room({"#####", "#@..#", "#####"});
    mob = beast(map->myRooms(0), 2, 1, AI_RANGED);
    // Walls above and below, the avatar to the west and this second monster to the east leave no
    // square to retreat to.
    monster(map->myRooms(0), 3, 1, newMobKind(5));
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 2, 1);
    EXPECT_TRUE(attackedAvatar());
}

TEST_F(AiTest, RunsAwayFromTheAvatar)
{
    ROOM *r = room(theHall);
    avatar->setPos(r->buildPos(2, 3));
    MOB *mob = beast(r, 4, 3, AI_COWARD);
    // Each step lies within 45 degrees of straight away, so the distance never shrinks.
    int d = distToAvatar(mob);
    for (int turn = 0; turn < 4; turn++) {
        ASSERT_TRUE(mob->aiDoAI());
        EXPECT_GE(distToAvatar(mob), d);
        d = distToAvatar(mob);
    }
    // The distance starts at 2, so a check that it doesn't shrink would also pass for a monster
    // standing still. Demanding 4 proves that it ran.
    EXPECT_GE(d, 4);
    EXPECT_FALSE(attackedAvatar());
}

TEST_F(AiTest, WallHuggerTurnsLeftInADeadEndAndWalksBack)
{
    ROOM *r = room({"#######", "#.....#", "#######", "#@....#", "#######"});
    MOB *mob = beast(r, 4, 1, AI_MOUSE);
    mob->myAIDirection = 0;
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 5, 1);
    // At the dead end it turns round and walks back within one turn: the heading becomes 4 and x
    // goes from 5 to 4.
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_EQ(mob->myAIDirection, 4);
    expectAt(mob, 4, 1);
    for (int x = 3; x >= 1; x--) {
        ASSERT_TRUE(mob->aiDoAI());
        expectAt(mob, x, 1);
    }
}

TEST_F(AiTest, PeacefulWandersUntilAngered)
{
    ROOM *r = room({"#####", "#@..#", "#...#", "#####"});
    MOB *mob = beast(r, 2, 1, AI_PEACEFUL);
    for (int turn = 0; turn < 20; turn++) {
        mob->aiDoAI();
        // Strays are put back beside the avatar, so that the monster keeps getting chances to
        // attack and its restraint means something.
        if (distToAvatar(mob) > 1)
            mob->setPos(r->buildPos(2, 1));
    }
    EXPECT_FALSE(attackedAvatar());
    mob->myAngry = true;
    mob->setPos(r->buildPos(2, 1));
    ASSERT_TRUE(mob->aiDoAI());
    EXPECT_TRUE(attackedAvatar());
}

TEST_F(AiTest, RageAndFlightOverrideEveryKind)
{
    // These kinds would not go for the avatar by themselves, so the flight and the attack must
    // come from the steps that run before the kind's own behaviour.
    for (int ai : {int(AI_NONE), int(AI_GENOCIDE), 20}) {
        SCOPED_TRACE(ai);
        freshLevel();
        ROOM *r = room(theHall);
        avatar->setPos(r->buildPos(2, 3));
        MOB *mob = beast(r, 3, 3, AI_NAMES(ai));
        mob->myFleeCount = 2;
        // One turn of flight takes it from distance 1 to 2 and lowers the count from 2 to 1.
        ASSERT_TRUE(mob->aiDoAI());
        EXPECT_EQ(distToAvatar(mob), 2);
        EXPECT_EQ(mob->myFleeCount, 1);

        // A turn of flight is still left over and would compete with the rage, so it is cancelled
        // first.
        mob->myFleeCount = 0;
        mob->giftItem(ITEM_ENRAGED);
        mob->setPos(r->buildPos(3, 3));
        clearLog();
        ASSERT_TRUE(mob->aiDoAI());
        EXPECT_TRUE(attackedAvatar());
    }
}

TEST_F(AiTest, MurderYellEnragesOnce)
{
    ROOM *r = room({"#######", "#.....#", "#######", "#@....#", "#######"});
    MOB *mob = beast(r, 3, 1, AI_NONE);
    // Sets the yell as already heard; the next aiDoAI() turns it into rage and marks the monster
    // as having reacted.
    mob->myHeardYell[YELL_MURDERER] = true;
    mob->aiDoAI();
    EXPECT_TRUE(mob->myReacted);
    ITEM *rage = mob->lookupItem(ITEM_ENRAGED);
    ASSERT_TRUE(rage);
    int timer = rage->getTimer();
    mob->aiDoAI();
    // Comparing both the item and its timer catches a second dose of rage, whether it came as a
    // new item or lengthened the old one.
    EXPECT_EQ(mob->lookupItem(ITEM_ENRAGED), rage);
    EXPECT_EQ(rage->getTimer(), timer);
}

TEST_F(AiTest, OrcHeadsForTheNearestFriendlyCreature)
{
    ROOM *r = room(theHall);
    // The avatar's kind is friendly too, but farther away.
    avatar->setPos(r->buildPos(1, 5));
    MOB_NAMES friendKind = newMobKind(5);
    mobdef(friendKind)->isfriendly = true;
    mobdef(friendKind)->ai = AI_NONE;
    monster(r, 1, 1, friendKind);
    monster(r, 9, 1, friendKind);
    // The friend at (9, 1) is three columns away, while the one at (1, 1) and the avatar are five.
    // Two turns are enough to come within one square of the nearest, whose square is kept in
    // myTarget.
    MOB *orc = beast(r, 6, 3, AI_ORC);
    for (int turn = 0; turn < 2; turn++)
        ASSERT_TRUE(orc->aiDoAI());
    EXPECT_EQ(orc->getPos().dist(r->buildPos(9, 1)), 1);
    EXPECT_EQ(orc->myTarget.x(), 9);
    EXPECT_EQ(orc->myTarget.y(), 1);
}

TEST_F(AiTest, LeapsOnlyFromFartherThanTwo)
{
    ROOM *r = room({"#########", "#@......#", "#########"});
    // At distance 3 the leap covers two squares in one turn, from x = 4 to x = 2. From distance 2,
    // tested next, it takes an ordinary step.
    MOB *mob = beast(r, 4, 1, AI_CHARGE);
    mobdef(mob->getDefinition())->canleap = true;
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 2, 1);
    EXPECT_NE(log().find("An orc leaps."), std::string::npos);

    clearLog();
    mob->setPos(r->buildPos(3, 1));
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 2, 1);
    EXPECT_EQ(log().find("leap"), std::string::npos);

    // No leap over a creature standing two squares ahead.
    mob->setPos(r->buildPos(5, 1));
    monster(r, 3, 1, newMobKind(5));
    ASSERT_TRUE(mob->aiDoAI());
    expectAt(mob, 4, 1);
    EXPECT_EQ(log().find("leap"), std::string::npos);
}

} // namespace
