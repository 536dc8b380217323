// The per-tick upkeep and the speed phases.

#include "action_level.h"

#include "core/speed.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <string>

namespace {

// The tests set the clock by hand and call aiForcedAction() once for each tick, so no game loop
// runs. A true result means that the creature gets no free action on that tick; any upkeep due
// happens inside the same call.
class UpkeepTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        ACTIONTEST::SetUp();
        r = room({"#######", "#@....#", "#######"});
    }

    // Ticks 0..4 in turn (phases 1, 0, 2, 3, 0): "x" where the creature acts, "." where not.
    std::string actsOverACycle(MOB *mob)
    {
        std::string pattern;
        for (int tick = 0; tick < 5; tick++) {
            spd_settime(tick);
            pattern += mob->aiForcedAction() ? '.' : 'x';
        }
        return pattern;
    }

    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }

    ROOM *r = nullptr;
};

TEST_F(UpkeepTest, SpeedIsAPatternOverTheFiveTickCycle)
{
    struct CASE
    {
        const char *name;
        bool fast, slow;
        ITEM_NAMES status1, status2;
        const char *pattern;
    };
    // Ordinary creatures act on ticks 1, 2 and 4. Being fast adds tick 0, running adds tick 3, and
    // being slow, by kind or by status, takes away tick 2. The three combine independently: fast,
    // running and slowed gives xx.xx.
    const CASE cases[] = {
        {"ordinary", false, false, ITEM_NONE, ITEM_NONE, ".xx.x"},
        {"fast", true, false, ITEM_NONE, ITEM_NONE, "xxx.x"},
        {"slow", false, true, ITEM_NONE, ITEM_NONE, ".x..x"},
        {"slowed", false, false, ITEM_SLOW, ITEM_NONE, ".x..x"},
        {"running", false, false, ITEM_RUNNING, ITEM_NONE, ".xxxx"},
        {"fast and running", true, false, ITEM_RUNNING, ITEM_NONE, "xxxxx"},
        {"slow and running", false, true, ITEM_RUNNING, ITEM_NONE, ".x.xx"},
        {"fast and slowed", true, false, ITEM_SLOW, ITEM_NONE, "xx..x"},
        {"fast, running and slowed", true, false, ITEM_SLOW, ITEM_RUNNING, "xx.xx"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        MOB_NAMES kind = newMobKind(10);
        mobdef(kind)->isfast = c.fast;
        mobdef(kind)->isslow = c.slow;
        MOB *mob = monster(r, 3, 1, kind);
        for (ITEM_NAMES status : {c.status1, c.status2}) {
            if (status)
                mob->giftItem(status);
        }
        EXPECT_EQ(actsOverACycle(mob), c.pattern);
        mob->setPos(POS());
        delete mob;
    }
}

// At 0 hit points the call returns false in every phase, even those in which an ordinary creature
// waits, and leaves the counters at 5.
TEST_F(UpkeepTest, TheDeadGetNoUpkeepAndAreNotHeldBack)
{
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    mob->myHP = 0;
    mob->myCountdown = 5;
    mob->myRangeRecharge = 5;
    EXPECT_EQ(actsOverACycle(mob), "xxxxx");
    EXPECT_EQ(mob->myCountdown, 5);
    EXPECT_EQ(mob->myRangeRecharge, 5);
}

TEST_F(UpkeepTest, CountersRunEveryTickAndRechargeOnlyWithUpkeep)
{
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    mob->myCountdown = 3;
    mob->myTicksSinceHurt = 998;
    mob->myRangeRecharge = 10;
    actsOverACycle(mob);
    // Five ticks take the countdown from 3 to 0 and no lower, and 998 stops at 1000 instead of
    // 1003. The recharge falls only on ticks 1, 2 and 4, so 10 becomes 7.
    EXPECT_EQ(mob->myCountdown, 0);
    EXPECT_EQ(mob->myTicksSinceHurt, 1000);
    EXPECT_EQ(mob->myRangeRecharge, 7);
}

TEST_F(UpkeepTest, TheSkipFlagSpendsTheNextTickOnWhichTheCreatureWouldAct)
{
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    mob->mySkipTurn = true;
    spd_settime(3); // phase 3: an ordinary creature does not act anyway
    EXPECT_TRUE(mob->aiForcedAction());
    EXPECT_TRUE(mob->mySkipTurn);
    spd_settime(4);
    EXPECT_TRUE(mob->aiForcedAction());
    EXPECT_FALSE(mob->mySkipTurn);
    // Tick 5 would be phase 1, where an ordinary creature waits anyway; tick 6 is phase 0, so it
    // shows that the flag cost one turn only.
    spd_settime(6);
    EXPECT_FALSE(mob->aiForcedAction());
}

// Meditation overrides both the phase and the skip flag, which is neither obeyed nor cleared.
TEST_F(UpkeepTest, AMeditatingCreatureActsInEveryPhase)
{
    avatar->myMeditatePos = avatar->getPos();
    avatar->mySkipTurn = true;
    EXPECT_EQ(actsOverACycle(avatar), "xxxxx");
    EXPECT_TRUE(avatar->mySkipTurn);
}

TEST_F(UpkeepTest, TheAvatarGetsNoUpkeepInPhasesOneAndThree)
{
    avatar->myHP = 20;
    avatar->myFood = 500;
    // Tick 0 is phase 1 and tick 3 is phase 3; neither drains, feeds nor heals the avatar.
    for (int tick : {0, 3}) {
        spd_settime(tick);
        avatar->aiForcedAction();
    }
    EXPECT_EQ(avatar->getHP(), 20);
    EXPECT_EQ(avatar->getFood(), 500);
}

TEST_F(UpkeepTest, TimeDrainsTheAvatarUnlessTheRulesAreRelaxed)
{
    avatar->myHP = 1;
    avatar->myFood = 500;
    spd_settime(1);
    EXPECT_TRUE(avatar->aiForcedAction());
    EXPECT_EQ(avatar->getHP(), 0);
    EXPECT_EQ(avatar->getFood(), 500) << "it dies before it eats";

    // The avatar above is dead, so the relaxed rules are tried on a new level. Its hit points are
    // checked only from below, as regeneration may add to the 1.
    freshLevel();
    room({"#######", "#@....#", "#######"});
    glbConfig->myDebug = true;
    glbConfig->myEasyMode = true;
    avatar->myHP = 1;
    spd_settime(1);
    EXPECT_FALSE(avatar->aiForcedAction());
    EXPECT_GE(avatar->getHP(), 1);
}

TEST_F(UpkeepTest, HungerFeedsRegenerationOfHitPointsAndMana)
{
    glbConfig->myDebug = glbConfig->myEasyMode = true;
    avatar->myHP = 10;
    avatar->myMP = 10;
    avatar->myFood = 0;
    for (int i = 0; i < 50; i++) {
        // The clock is put back to tick 1 on each pass, so 50 passes are 50 upkeep ticks.
        spd_settime(1);
        avatar->aiForcedAction();
    }
    EXPECT_EQ(avatar->getHP(), 10);
    EXPECT_EQ(avatar->getMP(), 10);
    EXPECT_EQ(avatar->getFood(), 0);

    // Mana comes back every upkeep tick, hit points one time in four, each for a bite.
    avatar->myFood = 1000;
    for (int i = 0; i < 15; i++) {
        spd_settime(1);
        avatar->aiForcedAction();
    }
    EXPECT_EQ(avatar->getMP(), 25);
    int hpGained = avatar->getHP() - 10;
    EXPECT_GT(hpGained, 0);
    EXPECT_LT(hpGained, 15);
    // Each tick costs one food, and each point of mana or health one more: 4 hit points gained
    // would leave 1000 - 15 - 15 - 4 = 966.
    EXPECT_EQ(avatar->getFood(), 1000 - 15 - 15 - hpGained);
}

TEST_F(UpkeepTest, RestingEndsAtTheNextUpkeepOrAtFullHealth)
{
    glbConfig->myDebug = glbConfig->myEasyMode = true;
    avatar->myResting = true;
    // Tick 0 gives the avatar no upkeep, so the rest goes on; the upkeep of tick 1 ends it and
    // leaves the avatar its turn.
    spd_settime(0);
    EXPECT_TRUE(avatar->aiForcedAction());
    EXPECT_TRUE(avatar->myResting);
    spd_settime(1);
    EXPECT_FALSE(avatar->aiForcedAction());
    EXPECT_FALSE(avatar->myResting);
    EXPECT_TRUE(logHas("You are in too much a hurry to rest!"));

    MOB *mob = monster(r, 3, 1, MOB_ONE);
    mob->myResting = true;
    spd_settime(1);
    EXPECT_FALSE(mob->aiForcedAction());
    EXPECT_TRUE(logHas("is at full health, so stops resting."));
}

TEST_F(UpkeepTest, RegeneratingKindsHealEveryUpkeepTick)
{
    MOB_NAMES kind = newMobKind(10);
    mobdef(kind)->isregenerate = true;
    MOB *mob = monster(r, 3, 1, kind);
    mob->myHP = 4;
    actsOverACycle(mob);
    // Ticks 1, 2 and 4 heal one point each: 4 + 3 = 7. Two more cycles would give 13, but the
    // kind's 10 is the limit.
    EXPECT_EQ(mob->getHP(), 7);
    actsOverACycle(mob);
    actsOverACycle(mob);
    EXPECT_EQ(mob->getHP(), 10);
}

TEST_F(UpkeepTest, PoisonHurtsHalfTheUpkeepTicksByUpToTheLevel)
{
    MOB_NAMES kind = newMobKind(1000);
    MOB *mob = monster(r, 3, 1, kind);
    mob->myLevel = 3;
    mob->giftItem(ITEM_POISONED);
    int hurt = 0, ticks = 400;
    for (int i = 0; i < ticks; i++) {
        int before = mob->getHP();
        spd_settime(1);
        mob->aiForcedAction();
        int loss = before - mob->getHP();
        EXPECT_GE(loss, 0);
        EXPECT_LE(loss, 3);
        hurt += loss > 0;
    }
    // For 400 even draws the standard deviation is 0.025, so 0.08 allows about three of them: 168
    // to 232 hurting ticks.
    EXPECT_NEAR(hurt / double(ticks), 0.5, 0.08);
    EXPECT_TRUE(logHas("is poisoned!"));
}

TEST_F(UpkeepTest, ASwallowedCreatureIsDigestedAndMayDieOfIt)
{
    MOB *mob = monster(r, 3, 1, newMobKind(2));
    mob->myLevel = 5;
    mob->mySwallowed = true;
    bool died = false;
    for (int i = 0; i < 10 && !died; i++) {
        spd_settime(1);
        // Both conditions are needed, as a true result alone may just mean a lost turn.
        died = mob->aiForcedAction() && mob->getHP() <= 0;
    }
    EXPECT_TRUE(died);
    EXPECT_TRUE(logHas("is digested!"));
}

TEST_F(UpkeepTest, TheAvatarsStatusesRunOutAndMonstersKeepTheirs)
{
    glbConfig->myDebug = glbConfig->myEasyMode = true;
    MOB *mob = monster(r, 3, 1, MOB_ONE);
    for (MOB *m : {avatar, mob}) {
        ITEM *slow = ITEM::create(ITEM_SLOW, 0);
        slow->setTimer(1);
        m->addItem(slow);
    }
    spd_settime(1);
    avatar->aiForcedAction();
    mob->aiForcedAction();
    EXPECT_TRUE(avatar->hasItem(ITEM_SLOW));
    // A timer of 1 outlasts the first upkeep and ends at the second. Tick 2 is one on which a
    // slowed creature loses its turn, but the upkeep still runs.
    spd_settime(2);
    avatar->aiForcedAction();
    mob->aiForcedAction();
    EXPECT_FALSE(avatar->hasItem(ITEM_SLOW));
    EXPECT_TRUE(logHas("You regain normal movement."));
    EXPECT_TRUE(mob->hasItem(ITEM_SLOW));
}

} // namespace
