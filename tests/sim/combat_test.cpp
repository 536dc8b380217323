// Melee: the damage distributions, the to-hit roll, vampires, swallowers and thieves.

#include "action_level.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <set>

namespace {

// Fights melee rounds between the avatar and hand-placed monsters in a small walled room, then
// checks hit points, log lines, positions and what was taken. SetUp builds a fresh room for each
// test, and the tests set levels, hit points and definition flags directly before they attack.
// Chance is handled by seeding: the to-hit tests draw the roll once, seed again and compare, while
// the tests of a hit's consequences call seedForAHit just before striking with a monster from
// attacker. The distribution tests sample MOB::evaluateDistribution without any fight.
class CombatTest : public ACTIONTEST
{
protected:
    void SetUp() override
    {
        ACTIONTEST::SetUp();
        // The @ puts the avatar at (1, 1), so a monster at (2, 1) stands beside it and strikes it
        // with (-1, 0).
        r = room({"#######", "#@....#", "#.....#", "#######"});
    }

    // Seeds the generator so that the next to-hit roll is not a 1, which always misses.
    void seedForAHit()
    {
        // Draws once to see the roll, then seeds again so that the attack draws the same number.
        // This works only if the to-hit roll is the next draw, so the call belongs right before
        // the attack, and it must be repeated for a second attack.
        for (long seed = 1;; seed++) {
            rand_setseed(seed);
            if (rand_range(1, 20) != 1) {
                rand_setseed(seed);
                return;
            }
        }
    }

    // An attacker whose attack hits everything but a roll of 1.
    MOB *attacker(int x, int y, int damage)
    {
        // The 50 is the attacker's starting hit points; the vampire test counts on it.
        MOB_NAMES kind = newMobKind(50, damage);
        // The roll needed is dodge + target level - own level - bonus + 10, so a bonus of 30 takes
        // it far below 2 at the low levels used here.
        GAMEDEF::attackdef(mobdef(kind)->melee_attack)->chancebonus = 30;
        return monster(r, x, y, kind);
    }

    bool logHas(const char *text) const { return log().find(text) != std::string::npos; }

    ROOM *r = nullptr;
};

TEST_F(CombatTest, DistributionsStayInTheirRanges)
{
    // lo and hi are exact ends: both must turn up, and nothing drawn may lie beyond them.
    struct CASE
    {
        int n;
        DISTRIBUTION_NAMES d;
        int lo, hi;
    };
    // The ends of the four-draw averages are rare; each case draws until it has seen both.
    const CASE cases[] = {
        {5, DISTRIBUTION_CONSTANT, 5, 5}, {5, DISTRIBUTION_UNIFORM, 1, 10},
        {5, DISTRIBUTION_NORMAL, 1, 10},  {5, DISTRIBUTION_BIMODAL, 1, 14},
        {1, DISTRIBUTION_BIMODAL, 1, 2},  {0, DISTRIBUTION_UNIFORM, 0, 1},
        {5, DISTRIBUTION_NAMES(9), 5, 5},
    };
    // The last case passes a number outside the named distributions and expects n itself back.
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " distribution " << c.d);
        std::set<int> seen;
        // The cap turns an end that cannot be reached into a failed check below instead of an
        // endless loop. The set starts empty, so at least one value is drawn and begin() can be
        // read.
        for (int i = 0; i < 200000 && (!seen.count(c.lo) || !seen.count(c.hi)); i++)
            seen.insert(MOB::evaluateDistribution(c.n, c.d));
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
    }
    // The small branch of "Either BIG or small" on 4 averages four draws of 0..3.
    std::set<int> small;
    for (long seed = 1; seed <= 400; seed++) {
        rand_setseed(seed);
        // A 0 here picks out the seeds that take the small branch. Seeding again makes the
        // distribution repeat that choice as its first draw.
        if (rand_choice(2) == 0) {
            rand_setseed(seed);
            small.insert(MOB::evaluateDistribution(4, DISTRIBUTION_BIMODAL));
        }
    }
    EXPECT_EQ(small, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(CombatTest, UsuallySimilarClustersAroundTheMiddle)
{
    // Over 1..10 the exact shares are: mean 5.625, 4..7 82.9%.
    int near = 0, total = 40000;
    double sum = 0;
    for (int i = 0; i < total; i++) {
        int v = MOB::evaluateDistribution(5, DISTRIBUTION_NORMAL);
        sum += v;
        near += v >= 4 && v <= 7;
    }
    EXPECT_NEAR(sum / total, 5.625, 0.04);
    // A flat 1..10 would put only 40% in 4..7. The standard error for 40000 draws is about 0.002,
    // so 0.01 leaves some five of them.
    EXPECT_NEAR(near / double(total), 0.829, 0.01);
}

TEST_F(CombatTest, ARollOfTwentyAlwaysHitsAndOneAlwaysMisses)
{
    MOB *mob = monster(r, 2, 1, MOB_ONE);
    ATTACK_NAMES hard = newAttack(1);
    ATTACK_NAMES easy = newAttack(1);
    GAMEDEF::attackdef(easy)->chancebonus = 30;
    // With no bonus to offset it, a dodge of 30 needs a roll well above 20, so only the automatic
    // hit is left.
    mobdef(MOB_ONE)->dodgebonus = 30;
    for (long seed = 1; seed <= 200; seed++) {
        rand_setseed(seed);
        int roll = rand_range(1, 20);
        rand_setseed(seed);
        EXPECT_EQ(avatar->evaluateWillHit(hard, mob), roll == 20) << "seed " << seed;
        rand_setseed(seed);
        // The target is the avatar because the dodge of mob would cancel the bonus: 30 - 30 + 10
        // leaves about 10 to roll.
        EXPECT_EQ(avatar->evaluateWillHit(easy, avatar), roll != 1) << "seed " << seed;
    }
    EXPECT_TRUE(avatar->evaluateWillHit(hard, nullptr));
}

TEST_F(CombatTest, ToHitComparesTheRollWithDodgeAndLevels)
{
    MOB *mob = monster(r, 2, 1, MOB_ONE);
    ATTACK_NAMES attack = newAttack(1);
    // These values keep the threshold between 2 and 19, where the automatic results cannot hide a
    // mistake. Swapped levels, for example, would give 2 + 1 - 3 + 10 = 10.
    mobdef(MOB_ONE)->dodgebonus = 2;
    mob->myLevel = 3;
    avatar->myLevel = 1;
    // Needed: 2 + 3 - 1 - 0 + 10 = 14.
    for (long seed = 1; seed <= 200; seed++) {
        rand_setseed(seed);
        int roll = rand_range(1, 20);
        rand_setseed(seed);
        EXPECT_EQ(avatar->evaluateWillHit(attack, mob), roll >= 14) << "seed " << seed;
    }
}

TEST_F(CombatTest, SwingingAtNothingOrTheDeadTakesNoTurn)
{
    EXPECT_FALSE(avatar->actionMelee(1, 0));
    EXPECT_TRUE(logHas("You swing at empty air!"));
    MOB *dead = monster(r, 2, 1, MOB_ONE);
    // Setting the field bypasses kill(), so the body still stands on the square being attacked.
    dead->myHP = 0;
    EXPECT_FALSE(avatar->actionMelee(1, 0));
}

TEST_F(CombatTest, AHitDealsTheAttacksDamageAndAMissNothing)
{
    MOB *mob = attacker(2, 1, 4);
    avatar->myHP = 20;
    seedForAHit();
    EXPECT_TRUE(mob->actionMelee(-1, 0));
    EXPECT_EQ(avatar->getHP(), 16);
    EXPECT_TRUE(logHas("orc hits you."));
    // The counter checked belongs to the attacker, not to the one it hurt.
    EXPECT_EQ(mob->myTicksSinceHurt, 0);

    // A hit for 0 is a miss.
    GAMEDEF::attackdef(mob->getMeleeAttack())->damage = 0;
    seedForAHit();
    EXPECT_TRUE(mob->actionMelee(-1, 0));
    EXPECT_TRUE(logHas("orc misses you."));
    EXPECT_EQ(avatar->getHP(), 16);
}

TEST_F(CombatTest, AVampireDrinksWhatItDealsAboveItsMaximum)
{
    MOB *vampire = attacker(2, 1, 8);
    vampire->defn()->isvampire = true;
    avatar->myHP = 20;
    seedForAHit();
    ASSERT_TRUE(vampire->actionMelee(-1, 0));
    EXPECT_EQ(avatar->getHP(), 12);
    // 50 + 8 dealt = 58, so the starting 50 does not cap the drain.
    EXPECT_EQ(vampire->getHP(), 58);
}

TEST_F(CombatTest, ASwallowedVictimRidesAlongAndIsFreedWhenTheSwallowerDies)
{
    MOB *swallower = attacker(2, 1, 1);
    swallower->defn()->swallows = true;
    MOB *victim = attacker(3, 1, 1);
    seedForAHit();
    ASSERT_TRUE(swallower->actionMelee(1, 0));
    EXPECT_TRUE(victim->isSwallowed());
    EXPECT_EQ(victim->getPos().x(), 2);
    // Both now share one square, and the lookup by position gives the swallower, not the one
    // inside.
    EXPECT_EQ(r->getMob(2, 1), swallower);
    EXPECT_EQ(r->getMob(3, 1), nullptr);

    // Inside, the only one within reach is the swallower.
    seedForAHit();
    int hp = swallower->getHP();
    // (0, 1) points at empty floor, which shows that the direction does not matter from inside.
    EXPECT_TRUE(victim->actionBump(0, 1));
    EXPECT_LT(swallower->getHP(), hp);

    swallower->move(r->buildPos(4, 2), false);
    EXPECT_EQ(victim->getPos().x(), 4);
    EXPECT_EQ(victim->getPos().y(), 2);

    // Any death lets it out, not only one dealt from inside.
    swallower->kill(nullptr);
    EXPECT_FALSE(victim->isSwallowed());
    EXPECT_EQ(r->getMob(4, 2), victim);
}

TEST_F(CombatTest, ASwallowerThatIsSwallowedKeepsWhatItHeld)
{
    MOB *outer = attacker(2, 1, 1);
    outer->defn()->swallows = true;
    MOB *inner = attacker(3, 1, 1);
    MOB *held = attacker(3, 1, 1);
    // Sharing the square of inner and carrying this flag is all that marks held as being inside
    // it.
    held->mySwallowed = true;
    seedForAHit();
    ASSERT_TRUE(outer->actionMelee(1, 0));
    ASSERT_TRUE(inner->isSwallowed());
    EXPECT_EQ(held->getPos().x(), 2);
    EXPECT_TRUE(held->isSwallowed());
    EXPECT_EQ(r->getMob(2, 1), outer);
}

TEST_F(CombatTest, AThiefStealsOneThingAndRunsForIt)
{
    MOB *thief = attacker(2, 1, 1);
    thief->defn()->isthief = true;
    avatar->myHP = 20;
    // The gold is the only thing in the pack, so the theft cannot pick anything else.
    avatar->gainGold(12);
    seedForAHit();
    ASSERT_TRUE(thief->actionMelee(-1, 0));
    EXPECT_EQ(avatar->getGold(), 0);
    EXPECT_EQ(thief->getGold(), 12);
    EXPECT_EQ(thief->myFleeCount, 30);
    EXPECT_TRUE(logHas("orc steals"));

    // An empty pack leaves the thief empty-handed.
    seedForAHit();
    ASSERT_TRUE(thief->actionMelee(-1, 0));
    EXPECT_EQ(thief->myFleeCount, 30);
}

TEST_F(CombatTest, AnAttackEffectFollowsTheHit)
{
    MOB *mob = attacker(2, 1, 1);
    GAMEDEF::attackdef(mob->getMeleeAttack())->effect = newEffect(EFFECTCLASS_POISON, 0, 5);
    avatar->myHP = 20;
    seedForAHit();
    ASSERT_TRUE(mob->actionMelee(-1, 0));
    // Must stop the test on failure, since the next line dereferences the item.
    ASSERT_TRUE(avatar->hasItem(ITEM_POISONED));
    EXPECT_EQ(avatar->lookupItem(ITEM_POISONED)->getTimer(), 5);
}

} // namespace
