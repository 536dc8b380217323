// The attack questions, answered directly from a script: the damage formula, the attack's
// creation, the distribution and aim rows, and the hand-over to the editors.

#include "question_script.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/item.h"
#include "sim/mob.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Puts scripted answers to the attack questions and checks the prompts, the rows and the attack
// definition that results. Answers are queued before the call and used up in order, and each
// question asked is recorded under a running index that prompt, rows and defaultRow take. Damage
// also depends on a random divisor, so damageByDivisor plays each seed twice, first to learn the
// divisor and then to let the editor draw it. The last test looks at the questions handed on to
// the full editors and at the subject they carry.
class DefeditAttackTest : public QUESTIONTEST
{
protected:
    // Makes a new kind on each call because the editor stores the attack on the definition. With a
    // shared kind, the attack from one seed would still be there for the next.
    std::unique_ptr<MOB> newMob(int level)
    {
        MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
        GAMEDEF::mobdef(kind)->name = "gnoll";
        std::unique_ptr<MOB> mob(MOB::create(kind));
        mob->myLevel = level;
        return mob;
    }

    // depth plays the part for items that the level plays for creatures in the damage formula.
    std::unique_ptr<ITEM> newItem(ITEMCLASS_NAMES itemclass, int depth)
    {
        ITEM_NAMES kind = ITEM_NAMES(GAMEDEF::createNewItemDef());
        ITEM_DEF *def = GAMEDEF::itemdef(kind);
        def->name = "club";
        def->itemclass = itemclass;
        def->depth = depth;
        return std::unique_ptr<ITEM>(ITEM::create(kind, 0));
    }
};

// Answers the damage question of a new attack of the creature (or item) after each seed,
// and collects the damage found for each divisor drawn.
template <typename ASK>
std::map<int, std::set<int>>
damageByDivisor(QUESTION_SCRIPT &script, int row, int lo, int hi, ASK ask)
{
    std::map<int, std::set<int>> found;
    for (long seed = 1; seed <= 200; seed++) {
        rand_setseed(seed);
        // lo and hi must be the range that the chosen row draws from; otherwise the damage is
        // filed under the wrong divisor.
        int r = rand_range(lo, hi);
        rand_setseed(seed);
        // One answer is queued for each seed, so ask must put exactly one question.
        script.choose(row);
        // A set with a single value shows that the damage depends on nothing random except the
        // divisor.
        found[r].insert(ask());
    }
    return found;
}

TEST_F(DefeditAttackTest, CreatureDamageFollowsTheDivisorDrawn)
{
    // Level 0: (10a + 20) = 20. "Insta-kill" draws r in 5 .. 8: 4 for 5, else 3.
    auto instaKill = damageByDivisor(script, 4, 5, 8, [&] {
        std::unique_ptr<MOB> mob = newMob(0);
        defedit_editAttackDamage(mob.get(), nullptr, ATTACK_NONE, true);
        return GAMEDEF::attackdef(mob->defn()->melee_attack)->damage;
    });
    // 20 / 5 = 4, 20 / 6 = 3.33 gives 3, 20 / 7 = 2.86 gives 3, and 20 / 8 = 2.5 is rounded up to
    // 3. Comparing whole maps also requires that all four divisors come up.
    std::map<int, std::set<int>> expected = {{5, {4}}, {6, {3}}, {7, {3}}, {8, {3}}};
    EXPECT_EQ(instaKill, expected);

    // "Pitiful" (r in 25 .. 30) still does at least 1.
    auto pitiful = damageByDivisor(script, 0, 25, 30, [&] {
        std::unique_ptr<MOB> mob = newMob(0);
        defedit_editAttackDamage(mob.get(), nullptr, ATTACK_NONE, true);
        return GAMEDEF::attackdef(mob->defn()->melee_attack)->damage;
    });
    // 20 / 25 = 0.8 and 20 / 30 = 0.67 both round to 1.
    for (const auto &entry : pitiful)
        EXPECT_EQ(entry.second, std::set<int>{1}) << "r " << entry.first;
}

TEST_F(DefeditAttackTest, ItemDamageUsesTheDepthAndTheItemsDivisors)
{
    // A depth-1 melee weapon, "Normal": r in 10 .. 15, divided by 5; 15 for r = 10.
    auto melee = damageByDivisor(script, 2, 10, 15, [&] {
        std::unique_ptr<ITEM> club = newItem(ITEMCLASS_WEAPON, 1);
        defedit_editAttackDamage(nullptr, club.get(), ATTACK_NONE, true);
        return GAMEDEF::attackdef(club->defn()->melee_attack)->damage;
    });
    // Checked first because operator[] would quietly insert an empty set for a divisor that was
    // never drawn.
    ASSERT_TRUE(melee.count(10));
    EXPECT_EQ(melee[10], std::set<int>{15});
    // Depth 1 gives 10 + 20 = 30. For r = 15 the divisor is 15 / 5 = 3, hence 10; for r = 10 it is
    // 2, hence 15.
    EXPECT_EQ(melee[15], std::set<int>{10});

    // A ranged weapon of the same answer does a fifth of that, rounded.
    auto ranged = damageByDivisor(script, 2, 10, 15, [&] {
        std::unique_ptr<ITEM> bow = newItem(ITEMCLASS_RANGEWEAPON, 1);
        defedit_editAttackDamage(nullptr, bow.get(), ATTACK_NONE, true);
        return GAMEDEF::attackdef(bow->defn()->melee_attack)->damage;
    });
    ASSERT_TRUE(ranged.count(10));
    // Here r divides directly: 30 / 10 = 3, and 30 / 15 = 2 below. The result is still stored in
    // melee_attack.
    EXPECT_EQ(ranged[10], std::set<int>{3});
    EXPECT_EQ(ranged[15], std::set<int>{2});
}

TEST_F(DefeditAttackTest, DamageQuestionRowsPromptsAndTheAttackItCreates)
{
    std::unique_ptr<MOB> mob = newMob(2);
    // A new definition goes at the end of the table, so the count taken now is the index the new
    // attack will get.
    int before = GAMEDEF::getNumAttack();
    script.choose(2);
    defedit_editAttackDamage(mob.get(), nullptr, ATTACK_NONE, true);
    EXPECT_EQ(script.prompt(0), "mob_attackdamage of gnoll.");
    EXPECT_EQ(script.rows(0),
              (std::vector<std::string>{"Pitiful", "Weak", "Normal", "Strong", "Insta-kill"}));
    EXPECT_EQ(script.defaultRow(0), 2);
    ASSERT_EQ(GAMEDEF::getNumAttack(), before + 1);
    EXPECT_EQ(mob->defn()->melee_attack, before);

    // An existing attack is changed in place.
    ATTACK_NAMES attack = ATTACK_NAMES(mob->defn()->melee_attack);
    // Overwritten so that an answer which failed to reach this attack would show.
    GAMEDEF::attackdef(attack)->damage = 99;
    script.choose(0);
    defedit_editAttackDamage(mob.get(), nullptr, attack, true);
    EXPECT_EQ(GAMEDEF::getNumAttack(), before + 1);
    EXPECT_EQ(GAMEDEF::attackdef(attack)->damage, 2);

    // The item's question names the item; a cancel creates nothing.
    std::unique_ptr<ITEM> club = newItem(ITEMCLASS_WEAPON, 1);
    script.cancel();
    defedit_editAttackDamage(nullptr, club.get(), ATTACK_NONE, true);
    // Index 2, because the two creature questions above were recorded in the same script.
    EXPECT_EQ(script.prompt(2), "item_attackdamage of club.");
    EXPECT_EQ(GAMEDEF::getNumAttack(), before + 1);
    EXPECT_EQ(club->defn()->melee_attack, ATTACK_NONE);
}

TEST_F(DefeditAttackTest, DistributionAndAimRowsSetTheirFields)
{
    ATTACK_NAMES attack = ATTACK_NAMES(GAMEDEF::createNewAttackDef());
    ATTACK_DEF *def = GAMEDEF::attackdef(attack);
    def->noun = "bite";
    for (int row = 0; row < 4; row++) {
        // A fresh script drops the earlier record, so index 0 is again the question just asked.
        script = QUESTION_SCRIPT();
        script.choose(row);
        // With neither creature nor item given, the prompt names the attack by its noun.
        defedit_editAttackDistribution(nullptr, nullptr, attack, true);
        EXPECT_EQ(script.prompt(0), "attack_distribution of bite.");
        EXPECT_EQ(script.rows(0),
                  (std::vector<std::string>{"Always Same", "Usually Similar", "Widely Spread",
                                            "Either BIG or small"}));
        // The start row stays on 2 although the previous pass stored another distribution, so it
        // does not follow the current value.
        EXPECT_EQ(script.defaultRow(0), 2);
        EXPECT_EQ(def->distribution, row);
    }
    const int bonus[] = {-3, -1, 0, 1, 3};
    for (int row = 0; row < 5; row++) {
        script = QUESTION_SCRIPT();
        script.choose(row);
        defedit_editAttackBonusToHit(nullptr, nullptr, attack, true);
        EXPECT_EQ(script.prompt(0), "attack_bonustohit of bite.");
        EXPECT_EQ(script.rows(0),
                  (std::vector<std::string>{"Misses wildly", "Slighlty off balance", "Normal",
                                            "Well balanced", "Heat seeking"}));
        EXPECT_EQ(script.defaultRow(0), 2);
        EXPECT_EQ(def->chancebonus, bonus[row]);
    }
    script = QUESTION_SCRIPT();
    script.cancel().cancel();
    defedit_editAttackDistribution(nullptr, nullptr, attack, true);
    defedit_editAttackBonusToHit(nullptr, nullptr, attack, true);
    // Both fields keep what the last pass of their loop stored: row 3, and bonus[4] = 3.
    EXPECT_EQ(def->distribution, 3);
    EXPECT_EQ(def->chancebonus, 3);
}

TEST_F(DefeditAttackTest, EditorQuestionsCarryTheirSubject)
{
    std::unique_ptr<MOB> mob = newMob(1);
    int before = GAMEDEF::getNumAttack();
    defedit_editAttack(mob.get(), nullptr, ATTACK_NONE, true);
    ASSERT_EQ(script.asked(), 1);
    // Read q before the next question is asked, since adding to myAsked may move its entries.
    const ENGINE::Question &q = script.myAsked[0];
    EXPECT_EQ(q.type, QUESTION_ATTACK);
    EXPECT_EQ(script.prompt(0), "mob_attackedit of gnoll.");
    // The attack is created and linked to the creature before the question goes out, so that the
    // question can carry its index.
    EXPECT_EQ(q.index, before);
    EXPECT_EQ(q.mob, mob.get());
    EXPECT_EQ(q.item, nullptr);
    EXPECT_EQ(mob->defn()->melee_attack, before);

    std::unique_ptr<ITEM> club = newItem(ITEMCLASS_WEAPON, 1);
    defedit_editAttack(nullptr, club.get(), ATTACK_FISTS, true);
    EXPECT_EQ(script.prompt(1), "item_attackedit of club.");
    EXPECT_EQ(script.myAsked[1].index, ATTACK_FISTS);
    EXPECT_EQ(script.myAsked[1].item, club.get());
    // An attack passed in is handed on as it is: nothing is created, and the item is not linked to
    // it.
    EXPECT_EQ(club->defn()->melee_attack, ATTACK_NONE);
    EXPECT_EQ(GAMEDEF::getNumAttack(), before + 1);

    defedit_editRangeAttack(mob.get(), true);
    const ENGINE::Question &range = script.myAsked[2];
    EXPECT_EQ(range.type, QUESTION_RANGEATTACK);
    EXPECT_FALSE(range.text.isstring());
    // This question carries only the creature: no text, and -1 in place of an attack index.
    EXPECT_EQ(range.index, -1);
    EXPECT_EQ(range.mob, mob.get());
}

} // namespace
