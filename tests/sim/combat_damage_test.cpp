// The damage pipeline, deaths with their loot, corpses and revenge, and the effect classes.

#include "action_level.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <map>
#include <set>

namespace {

// Follows damage from a single dose to its consequences: scaling by element and armour, anger,
// death, loot, corpses and the reaction of friends, and then the effects that reach the same code
// through applyEffect. Random amounts are tested by dosing one victim thousands of times and
// comparing the set or the share of losses seen. Where one particular outcome is needed, the test
// picks a seed instead. Both applyDamage and applyEffect return true when the dose kills, and
// false when the victim survives, is immune or is dead already.
class DamageTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        ACTIONTEST::SetUp();
        r = room({"#######", "#@....#", "#.....#", "#######"});
    }

    // How often each loss of hit points follows one dose of damage, over fresh tries.
    std::map<int, int> lossCounts(MOB *victim, int damage, ELEMENT_NAMES element,
                                  ATTACKSTYLE_NAMES style, int tries = 2000)
    {
        // Hit points go back to 1000 before each try, so losses neither add up nor kill, and 1000
        // minus what is left is the loss from that one dose. The last argument, true, makes the
        // damage silent, which keeps thousands of messages out of the log.
        std::map<int, int> counts;
        for (int i = 0; i < tries; i++) {
            victim->myHP = 1000;
            victim->applyDamage(nullptr, damage, element, style, true);
            counts[1000 - victim->getHP()]++;
        }
        return counts;
    }

    // Drops the counts and keeps the distinct losses. Comparing the whole set fails both on an
    // unexpected loss and on an expected one that didn't turn up; with 2000 tries, missing a
    // likely one is practically impossible.
    std::set<int> lossesOf(MOB *victim, int damage, ELEMENT_NAMES element, ATTACKSTYLE_NAMES style)
    {
        std::set<int> losses;
        for (const auto &[loss, count] : lossCounts(victim, damage, element, style))
            losses.insert(loss);
        return losses;
    }

    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }

    // Drawn in SetUp. A test that calls freshLevel has to draw a room and assign this again.
    ROOM *r = nullptr;
};

TEST_F(DamageTest, ElementsScaleTheDamage)
{
    struct CASE
    {
        const char *name;
        ELEMENT_NAMES vulnerability, resistance;
        ITEM_NAMES status;
        ELEMENT_NAMES statusElement;
        ELEMENT_NAMES element;
        std::set<int> losses;
    };
    // All cases deal 7. A vulnerability doubles it to 14, a resistance halves it to 3.5, which
    // comes out as 3 or 4, and one of each cancels out to 7. A resistant kind with a resist status
    // takes a quarter, 1.75, which comes out as 1 or 2.
    const CASE cases[] = {
        {"plain", ELEMENT_NONE, ELEMENT_NONE, ITEM_NONE, ELEMENT_NONE, ELEMENT_POISON, {7}},
        {"no element never doubles",
         ELEMENT_NONE,
         ELEMENT_NONE,
         ITEM_NONE,
         ELEMENT_NONE,
         ELEMENT_NONE,
         {7}},
        {"vulnerable kind",
         ELEMENT_POISON,
         ELEMENT_NONE,
         ITEM_NONE,
         ELEMENT_NONE,
         ELEMENT_POISON,
         {14}},
        {"resistant kind",
         ELEMENT_NONE,
         ELEMENT_POISON,
         ITEM_NONE,
         ELEMENT_NONE,
         ELEMENT_POISON,
         {3, 4}},
        {"both", ELEMENT_POISON, ELEMENT_POISON, ITEM_NONE, ELEMENT_NONE, ELEMENT_POISON, {7}},
        {"vulnerable status",
         ELEMENT_NONE,
         ELEMENT_NONE,
         ITEM_VULNERABLE,
         ELEMENT_POISON,
         ELEMENT_POISON,
         {14}},
        {"status of another element",
         ELEMENT_NONE,
         ELEMENT_NONE,
         ITEM_RESIST,
         ELEMENT_ACID,
         ELEMENT_POISON,
         {7}},
        {"resistant kind and a resist status",
         ELEMENT_NONE,
         ELEMENT_POISON,
         ITEM_RESIST,
         ELEMENT_POISON,
         ELEMENT_POISON,
         {1, 2}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // Vulnerability and resistance belong to the kind, so a new kind for each case keeps the
        // settings of one case out of the next.
        MOB_NAMES kind = newMobKind(1000);
        mobdef(kind)->vulnerability = c.vulnerability;
        mobdef(kind)->resistance = c.resistance;
        MOB *victim = monster(r, 3, 2, kind);
        if (c.status) {
            // Created by hand instead of through giftItem, so that the element is set before the
            // victim gets the status.
            ITEM *status = ITEM::create(c.status, 0);
            status->setElement(c.statusElement);
            victim->addItem(status);
        }
        EXPECT_EQ(lossesOf(victim, 7, c.element, ATTACKSTYLE_SELF), c.losses);
        // Takes the victim off the map before deleting it, so the room isn't left with a dangling
        // pointer and (3, 2) is free for the next case.
        victim->setPos(POS());
        delete victim;
    }
}

TEST_F(DamageTest, AQuarterOfSevenRoundsUpThreeTimesInFour)
{
    MOB_NAMES kind = newMobKind(1000);
    mobdef(kind)->resistance = ELEMENT_POISON;
    MOB *victim = monster(r, 3, 2, kind);
    ITEM *status = ITEM::create(ITEM_RESIST, 0);
    status->setElement(ELEMENT_POISON);
    victim->addItem(status);
    // 7 / 4 = 1.75, so a loss of 2 in three tries out of four and of 1 in the fourth keeps the
    // average exact.
    std::map<int, int> counts = lossCounts(victim, 7, ELEMENT_POISON, ATTACKSTYLE_SELF, 4000);
    EXPECT_EQ(counts.size(), 2u);
    // With 4000 tries the standard error of the share is about 0.007, so a tolerance of 0.03 is
    // more than four times the usual scatter.
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

TEST_F(DamageTest, ArmourTakesOffUpToItsValueExceptForSelfInflictedDamage)
{
    MOB_NAMES kind = newMobKind(1000);
    // Armour of 3 takes off a random 0 to 3, which turns 7 into 4 to 7. A dose of 2 stops at 0 and
    // doesn't become healing.
    mobdef(kind)->damagereduction = 3;
    MOB *victim = monster(r, 3, 2, kind);
    EXPECT_EQ(lossesOf(victim, 7, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE),
              (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(lossesOf(victim, 2, ELEMENT_PHYSICAL, ATTACKSTYLE_RANGED), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(lossesOf(victim, 7, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF), (std::set<int>{7}));
}

TEST_F(DamageTest, ImmunitiesComeBeforeProvocation)
{
    MOB_NAMES kind = newMobKind(20);
    mobdef(kind)->ai = AI_PEACEFUL;
    MOB *mob = monster(r, 2, 1, kind);
    // The blinded are immune to light, and an immune victim leaves applyDamage before it can be
    // provoked: 50 points do nothing, and the peaceful monster stays calm.
    mob->giftItem(ITEM_BLINDED);
    EXPECT_FALSE(mob->applyDamage(avatar, 50, ELEMENT_LIGHT, ATTACKSTYLE_MELEE, false));
    EXPECT_EQ(mob->getHP(), 20);
    EXPECT_FALSE(mob->myAngry);

    ITEM *shield = mob->giftItem(ITEM_INVULNERABLE);
    EXPECT_FALSE(mob->applyDamage(avatar, 50, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE, false));
    EXPECT_EQ(mob->getHP(), 20);
    // Once removed, the shield no longer belongs to the monster, so the test deletes it. It has to
    // go, or the next blow would be stopped too.
    mob->removeItem(shield, true);
    delete shield;

    clearLog();
    // The first blow that gets through costs 5 of 20 points and sets myAngry. The second finds the
    // monster angry already and doesn't announce it again.
    EXPECT_FALSE(mob->applyDamage(avatar, 5, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE, false));
    EXPECT_TRUE(mob->myAngry);
    EXPECT_TRUE(logHas("grows angry with you!"));
    EXPECT_EQ(mob->getHP(), 15);
    clearLog();
    mob->applyDamage(avatar, 5, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE, false);
    EXPECT_FALSE(logHas("angry"));
}

TEST_F(DamageTest, BeingHitEndsARest)
{
    avatar->myResting = true;
    // Any value above zero will do here: it shows whether the hit reset the counter or, in the
    // silent case, left it alone.
    avatar->myTicksSinceHurt = 9;
    avatar->applyDamage(nullptr, 1, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false);
    EXPECT_FALSE(avatar->myResting);
    EXPECT_EQ(avatar->myTicksSinceHurt, 0);
    EXPECT_TRUE(logHas("You are hit, so end your rest."));

    // Silent damage neither wakes nor counts as a fight.
    avatar->myResting = true;
    avatar->myTicksSinceHurt = 9;
    avatar->applyDamage(nullptr, 1, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, true);
    EXPECT_TRUE(avatar->myResting);
    EXPECT_EQ(avatar->myTicksSinceHurt, 9);
}

TEST_F(DamageTest, HurtingAFriendEnragesIt)
{
    MOB_NAMES kind = newMobKind(20);
    mobdef(kind)->isfriendly = true;
    MOB *friendly = monster(r, 2, 1, kind);
    EXPECT_FALSE(friendly->applyDamage(avatar, 3, ELEMENT_PHYSICAL, ATTACKSTYLE_MELEE, false));
    // The rage is a status item on the victim, and while it carries that item isFriends denies the
    // friendship even though its kind is still friendly.
    EXPECT_TRUE(friendly->hasItem(ITEM_ENRAGED));
    EXPECT_FALSE(friendly->isFriends(avatar));
}

TEST_F(DamageTest, AKillDropsGoldAndThePackButNotTheStatuses)
{
    MOB_NAMES kind = newMobKind(5);
    // Gold is drawn as rand_choice(loot + 1), so a loot of 9 gives 0 to 9 coins.
    mobdef(kind)->loot = 9;
    MOB *mob = monster(r, 3, 1, kind);
    mob->myLevel = 4;
    ITEM_NAMES rockKind = newItemKind(ITEMCLASS_MISC, "rock");
    mob->addItem(ITEM::create(rockKind, 0));
    mob->giftItem(ITEM_POISONED);

    long seed = 1;
    int gold = 0;
    // Repeats the random draws of the kill ahead of time: one over level + 1 = 5 values, then the
    // gold over 10. It looks for a seed that gives some gold and keeps the amount for the check
    // below. A new random draw in the kill before the gold would break this match, and the two
    // draws here would have to follow it.
    for (;; seed++) {
        rand_setseed(seed);
        rand_choice(mob->getLevel() + 1);
        gold = rand_choice(10);
        if (gold > 0)
            break;
    }
    // Rewinds the generator, so that the kill draws the same numbers as the search did.
    rand_setseed(seed);
    EXPECT_TRUE(mob->applyDamage(avatar, 50, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false));
    EXPECT_TRUE(logHas("You kill"));
    // Hit points stop at 0, although the dose was 45 more than the monster had.
    EXPECT_EQ(mob->getHP(), 0);
    EXPECT_EQ(mob->myDeathCount, 1);
    EXPECT_EQ(mobdef(kind)->totalkillsever, 1);
    EXPECT_EQ(mob->myInventory.entries(), 0);
    EXPECT_FALSE(mob->getPos().valid());
    EXPECT_EQ(r->getMob(3, 1), nullptr);
    // A dead monster leaves its square and moves to the map's list of the dead instead of being
    // deleted, so mob can still be read here.
    ASSERT_EQ(map->myDeadMobs.entries(), 1);
    EXPECT_EQ(map->myDeadMobs(0), mob);

    PTRLIST<ITEM *> floor;
    r->getAllItems(3, 1, floor);
    int rocks = 0, coins = 0, statuses = 0;
    for (int i = 0; i < floor.entries(); i++) {
        rocks += floor(i)->getDefinition() == rockKind;
        // Coins lie in a stack, so the stack count is added up, not the number of items.
        coins += floor(i)->getDefinition() == ITEM_GOLD ? floor(i)->getStackCount() : 0;
        statuses += floor(i)->isFlag();
    }
    EXPECT_EQ(rocks, 1);
    EXPECT_EQ(coins, gold);
    EXPECT_EQ(statuses, 0);
}

TEST_F(DamageTest, AKillIsReportedOnlyWhenTheKillerIsTheAvatarOrInView)
{
    struct CASE
    {
        const char *what;
        bool byAvatar, byMonster, killerInView, victimInView;
        const char *text; // null: nothing reported
    };
    // With a killer, the killer's square decides: a monster out of view goes unreported even if
    // its victim is in view. Without one, the victim's square decides. The avatar's own kills are
    // reported even when its square is out of view.
    const CASE cases[] = {
        {"the avatar out of its own view", true, false, false, true, "You kill an orc!"},
        {"a monster in view", false, true, true, false, "An orc kills an orc!"},
        {"a monster out of view", false, true, false, true, nullptr},
        {"no killer, in view", false, false, false, true, "An orc is killed!"},
        {"no killer, out of view", false, false, false, false, nullptr},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        freshLevel();
        r = room({"#######", "#@....#", "#.....#", "#######"});
        MOB *killer = c.byAvatar ? avatar : c.byMonster ? monster(r, 5, 2, newMobKind(5)) : nullptr;
        MOB *victim = monster(r, 3, 1, newMobKind(5));
        // The avatar kills from (1, 1) and a monster from (5, 2). With no killer the flag falls on
        // the empty square (5, 2) and has no effect on the case.
        r->setFlag(c.byAvatar ? 1 : 5, c.byAvatar ? 1 : 2, MAPFLAG_FOV, c.killerInView);
        r->setFlag(3, 1, MAPFLAG_FOV, c.victimInView);
        // Leaves only what kill itself logs, which the cases without a report need for their
        // comparison with an empty log.
        clearLog();
        victim->kill(killer);
        EXPECT_EQ(victim->getHP(), 0);
        if (c.text)
            EXPECT_NE(log().find(c.text), std::string::npos) << log();
        else
            EXPECT_EQ(log(), "");
    }
}

TEST_F(DamageTest, TheDeadAreNotKilledAgain)
{
    MOB_NAMES kind = newMobKind(5);
    MOB *mob = monster(r, 3, 1, kind);
    mob->applyDamage(avatar, 50, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false);
    ASSERT_EQ(mobdef(kind)->totalkillsever, 1);
    // The victim is at 0 hit points and off the map. A second dose returns false and raises none
    // of the counts, so a kill can't be credited twice or put the monster on the list of the dead
    // twice.
    EXPECT_FALSE(mob->applyDamage(avatar, 50, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false));
    EXPECT_EQ(mobdef(kind)->totalkillsever, 1);
    EXPECT_EQ(mob->myDeathCount, 1);
    EXPECT_EQ(map->myDeadMobs.entries(), 1);
}

TEST_F(DamageTest, ACertainCorpseLiesWhereTheKindDied)
{
    MOB_NAMES kind = newMobKind(5);
    // A chance of 100 takes the luck out of it. The corpse keeps the kind it came from, which
    // getCorpseMob returns.
    mobdef(kind)->corpsechance = 100;
    MOB *mob = monster(r, 3, 1, kind);
    mob->kill(nullptr);
    EXPECT_TRUE(logHas("is killed!"));
    ITEM *corpse = r->getItem(3, 1);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->getDefinition(), ITEM_CORPSE);
    EXPECT_EQ(corpse->getCorpseMob(), kind);
}

TEST_F(DamageTest, KillingAFriendEnragesOnlyTheFirstFriendInView)
{
    MOB_NAMES kind = newMobKind(5);
    mobdef(kind)->isfriendly = true;
    // This friend is created before the others and is passed over because its square is out of
    // view. The second one is in view and stays calm because the first has reacted already.
    MOB *unseen = monster(r, 1, 2, kind);
    r->setFlag(1, 2, MAPFLAG_FOV, false);
    MOB *victim = monster(r, 2, 1, kind);
    MOB *first = monster(r, 3, 2, kind);
    MOB *second = monster(r, 4, 2, kind);
    EXPECT_TRUE(victim->applyDamage(avatar, 50, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false));
    EXPECT_FALSE(unseen->hasItem(ITEM_ENRAGED));
    EXPECT_TRUE(first->hasItem(ITEM_ENRAGED));
    EXPECT_FALSE(second->hasItem(ITEM_ENRAGED));
}

TEST_F(DamageTest, TheDeadAvatarStaysAndLosesItsStatuses)
{
    MOB *killer = monster(r, 2, 1, MOB_ONE);
    // The status and the meditation are there so that death has something to clear.
    avatar->giftItem(ITEM_RUNNING);
    avatar->myMeditatePos = avatar->getPos();
    EXPECT_TRUE(avatar->applyDamage(killer, 500, ELEMENT_PHYSICAL, ATTACKSTYLE_SELF, false));
    EXPECT_EQ(avatar->getHP(), 0);
    // Unlike a monster, the dead avatar keeps its square, stays the map's avatar and doesn't join
    // the list of the dead. The death still counts in the kill total of its kind.
    EXPECT_EQ(map->myAvatar, avatar);
    EXPECT_EQ(r->getMob(1, 1), avatar);
    EXPECT_FALSE(avatar->hasItem(ITEM_RUNNING));
    EXPECT_FALSE(avatar->myMeditatePos.valid());
    EXPECT_TRUE(killer->myWitnessedDeath);
    EXPECT_EQ(map->myDeadMobs.entries(), 0);
    EXPECT_EQ(mobdef(MOB_AVATAR)->totalkillsever, 1);
}

TEST_F(DamageTest, EffectsByClass)
{
    struct CASE
    {
        const char *name;
        EFFECTCLASS_NAMES type;
        int amount;
        int hp, mp, food; // before
        int hpAfter, mpAfter, foodAfter;
        const char *message;
    };
    // The avatar at level 1: 30 hit points and 30 mana at most.
    const CASE cases[] = {
        {"heal", EFFECTCLASS_HEAL, 8, 25, 0, 500, 30, 0, 500, "You heal 5 damage."},
        {"heal above the maximum", EFFECTCLASS_HEAL, 8, 1000, 0, 500, 30, 0, 500,
         "You heal -970 damage."},
        {"gain mana", EFFECTCLASS_GAINMANA, 4, 10, 10, 500, 10, 14, 500, "You regain 4 mana."},
        {"lose mana", EFFECTCLASS_LOSEMANA, 4, 10, 3, 500, 10, 0, 500,
         "You are drained of 3 mana."},
        {"gain food", EFFECTCLASS_GAINFOOD, 40, 10, 0, 990, 10, 0, 1000, "You gain 10 food."},
        {"lose food", EFFECTCLASS_LOSEFOOD, 40, 10, 0, 30, 10, 0, 0, "You are drained of 30 food."},
        {"damage", EFFECTCLASS_DAMAGE, 4, 10, 0, 500, 6, 0, 500, "You are damaged."},
        {"cure without poison", EFFECTCLASS_CUREPOISON, 0, 10, 0, 500, 10, 0, 500,
         "You feel healthy."},
        {"nothing", EFFECTCLASS_NONE, 4, 10, 0, 500, 10, 0, 500, ""},
        {"the word spell's class", EFFECTCLASS_DISARMLEVEL, 4, 10, 0, 500, 10, 0, 500, ""},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // The values are set directly, so each case starts from its own numbers and not from what
        // the last one left.
        avatar->myHP = c.hp;
        avatar->myMP = c.mp;
        avatar->myFood = c.food;
        EXPECT_FALSE(avatar->applyEffect(nullptr, newEffect(c.type, c.amount), ATTACKSTYLE_SELF));
        EXPECT_EQ(avatar->getHP(), c.hpAfter);
        EXPECT_EQ(avatar->getMP(), c.mpAfter);
        EXPECT_EQ(avatar->getFood(), c.foodAfter);
        EXPECT_NE(log().find(c.message), std::string::npos) << log();
    }
    EXPECT_FALSE(avatar->applyEffect(nullptr, EFFECT_NONE, ATTACKSTYLE_SELF));
}

TEST_F(DamageTest, StatusEffectsAndALethalDose)
{
    avatar->applyEffect(nullptr, newEffect(EFFECTCLASS_POISON, 0, 6), ATTACKSTYLE_SELF);
    // A second dose lengthens the poison already there: 6 + 4 = 10 on the timer.
    avatar->applyEffect(nullptr, newEffect(EFFECTCLASS_POISON, 0, 4), ATTACKSTYLE_SELF);
    ASSERT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_EQ(avatar->lookupItem(ITEM_POISONED)->getTimer(), 10);
    avatar->applyEffect(nullptr, newEffect(EFFECTCLASS_CUREPOISON, 0), ATTACKSTYLE_SELF);
    EXPECT_FALSE(avatar->hasItem(ITEM_POISONED));
    // The message differs from "You feel healthy.", which the same effect gives when there is no
    // poison to cure.
    EXPECT_TRUE(logHas("You are cured."));

    // The last two arguments of newEffect are the duration and the element, and both end up on the
    // status item.
    avatar->applyEffect(nullptr, newEffect(EFFECTCLASS_RESIST, 0, 5, ELEMENT_ACID),
                        ATTACKSTYLE_SELF);
    avatar->applyEffect(nullptr, newEffect(EFFECTCLASS_VULNERABLE, 0, 3, ELEMENT_LIGHT),
                        ATTACKSTYLE_SELF);
    ITEM *resist = avatar->lookupItem(ITEM_RESIST);
    ITEM *vulnerable = avatar->lookupItem(ITEM_VULNERABLE);
    ASSERT_TRUE(resist && vulnerable);
    EXPECT_EQ(resist->getElement(), ELEMENT_ACID);
    EXPECT_EQ(resist->getTimer(), 5);
    EXPECT_EQ(vulnerable->getElement(), ELEMENT_LIGHT);

    MOB *mob = monster(r, 3, 1, newMobKind(3));
    // 5 points against 3 kill, and applyEffect passes the death on by returning true.
    EXPECT_TRUE(mob->applyEffect(avatar, newEffect(EFFECTCLASS_DAMAGE, 5), ATTACKSTYLE_RANGED));
    EXPECT_EQ(mob->getHP(), 0);
}

} // namespace
