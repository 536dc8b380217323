// The questions about creature and armour kinds, answered directly from a script: the rows
// and default each shows, the field each answer writes, and that a cancel writes nothing.

#include "question_script.h"

#include "defs/gamedef.h"
#include "sim/defedit.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Owns the creatures that newMob makes and compares whole definitions around a cancelled question.
// The answers land on the creature's kind, not on the creature, so the tests read them through
// defn().
class DefeditMobTest : public QUESTIONTEST
{
protected:
    void TearDown() override
    {
        // Only creatures from newMob are in this list; those that fix_mob puts on a level are not
        // deleted here.
        for (MOB *mob : mobs)
            delete mob;
        QUESTIONTEST::TearDown();
    }

    // A creature of a new kind "gnoll" at the level, on no square.
    MOB *newMob(int level)
    {
        // Each call makes a kind of its own, so fields and set_ flags written by one row or draw
        // cannot make the next one pass.
        MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
        GAMEDEF::mobdef(kind)->name = "gnoll";
        MOB *mob = MOB::create(kind);
        mob->myLevel = level;
        mobs.push_back(mob);
        return mob;
    }

    // The saved form of the kind as one string, so that a single comparison covers all the fields
    // saveData writes.
    static std::string record(const MOB *mob)
    {
        std::ostringstream os;
        mob->defn()->saveData(os);
        return os.str();
    }

    // Asks with a cancel and checks that the kind is as before.
    void expectCancelChangesNothing(const std::function<void(MOB *)> &ask)
    {
        MOB *mob = newMob(3);
        std::string before = record(mob);
        // A new attack would be a definition of its own and need not show in the creature's
        // record, so the count is compared too.
        int attacks = GAMEDEF::getNumAttack();
        // Two cancels, because the armour question goes on to ask for the dodge after the
        // reduction is cancelled.
        script.cancel().cancel();
        ask(mob);
        EXPECT_EQ(record(mob), before);
        EXPECT_EQ(GAMEDEF::getNumAttack(), attacks);
    }

    std::vector<MOB *> mobs;
};

// A question whose rows stand for fixed values.
struct FIXEDCASE
{
    const char *prompt;
    // A plain function pointer, so that one loop can run all the questions of the table.
    void (*ask)(MOB *, bool);
    std::vector<std::string> rows;
    int defaultRow;
    std::vector<int> values; // the field after each row, for a level-3 creature
    // Reads the field as an int, since the fields differ in type; the lambdas capture nothing and
    // so convert to this pointer.
    int (*field)(const MOB_DEF *);
    DEFVAL<bool> MOB_DEF::*flag; // null: the question has none
};

TEST_F(DefeditMobTest, FixedRowQuestionsWriteTheValueOfTheRowChosen)
{
    // The AI values do not follow the row order: row 0 writes 3 and row 1 writes 2. The loot
    // figures use integer division at level 3: a value of 1 gives 3 / 2 = 1, 2 gives 3, 4 gives 6
    // and 10 gives 15.
    const FIXEDCASE cases[] = {
        {"mob_ai of gnoll.",
         defedit_editMobAI,
         {"Wander... Then CHARGE!", "Hang out at home... Then CHARGE!",
          "Charge! (but avoid diagonals)", "Track you down", "Try to out-flank", "Shoot from afar",
          "Run away", "Look for friends first", "Stick to walls", "Peaceful"},
         0,
         {3, 2, 7, 6, 8, 9, 10, 4, 11, 12},
         [](const MOB_DEF *d) { return d->ai.get(); },
         &MOB_DEF::set_ai},
        {"mob_rarity of gnoll.",
         defedit_editMobRarity,
         {"Legendary", "Rare", "Uncommon", "Common", "Vermin"},
         0,
         {1, 10, 50, 100, 200},
         [](const MOB_DEF *d) { return int(d->rarity); },
         &MOB_DEF::set_rarity},
        {"mob_corpsechance of gnoll.",
         defedit_editMobCorpseChance,
         {"Never", "Sometimes", "50-50", "Usually", "Always"},
         2,
         {0, 25, 50, 75, 100},
         [](const MOB_DEF *d) { return int(d->corpsechance); },
         &MOB_DEF::set_corpsechance},
        // value * level / 2: "Payday!" for level 3 is 15, "Nothing" 0 (decided all the same).
        {"mob_loot of gnoll.",
         defedit_editMobLoot,
         {"Nothing", "A paltry sum", "Normal", "Double", "Payday!"},
         2,
         {0, 1, 3, 6, 15},
         [](const MOB_DEF *d) { return d->loot.get(); },
         nullptr},
    };
    for (const FIXEDCASE &c : cases) {
        SCOPED_TRACE(c.prompt);
        for (int row = 0; row < int(c.rows.size()); row++) {
            // A fresh script restarts the count of questions, so asked() and prompt(0) speak of
            // this row alone.
            script = QUESTION_SCRIPT();
            MOB *mob = newMob(3);
            script.choose(row);
            c.ask(mob, true);
            ASSERT_EQ(script.asked(), 1);
            EXPECT_EQ(script.prompt(0), c.prompt);
            EXPECT_EQ(script.rows(0), c.rows);
            EXPECT_EQ(script.defaultRow(0), c.defaultRow);
            EXPECT_EQ(c.field(mob->defn()), c.values[row]) << "row " << row;
            // Loot has a null flag here, and applying a null member pointer would be undefined.
            if (c.flag) {
                EXPECT_TRUE(mob->defn()->*c.flag);
            }
        }
        expectCancelChangesNothing([&](MOB *mob) { c.ask(mob, true); });
    }
}

TEST_F(DefeditMobTest, HitPointsAreDrawnFromTheRowsRangeOfTheLevel)
{
    // A level-3 creature: b = 50.
    const int lo[] = {5, 12, 37, 50, 100, 150};
    // The limits are multiples of b cut to whole numbers: row 1 runs from 0.25 to 0.75 of 50, so
    // 12.5 becomes 12 and 37.5 becomes 37.
    const int hi[] = {10, 37, 62, 100, 150, 250};
    for (int row = 0; row < 6; row++) {
        // The value is random, so each row is drawn twenty times on new kinds. The checks bound
        // the draws but do not demand that either end is reached.
        for (int draw = 0; draw < 20; draw++) {
            MOB *mob = newMob(3);
            script = QUESTION_SCRIPT();
            script.choose(row);
            defedit_editMobHP(mob, true);
            EXPECT_EQ(script.prompt(0), "mob_hp of gnoll.");
            EXPECT_EQ(script.defaultRow(0), 2);
            EXPECT_EQ(script.rows(0).size(), 6u);
            EXPECT_TRUE(mob->defn()->set_hp);
            EXPECT_GE(mob->defn()->max_hp, lo[row]) << "row " << row;
            EXPECT_LE(mob->defn()->max_hp, hi[row]) << "row " << row;
        }
    }
    expectCancelChangesNothing([](MOB *mob) { defedit_editMobHP(mob, true); });
}

TEST_F(DefeditMobTest, HitPointsAnsweredOnALevelHealEveryCreatureOfTheKind)
{
    std::unique_ptr<MAP> map(fix_emptyLevel());
    ROOM *room = fix_room(map.get(), {"#####", "#...#", "#####"});
    // Both asker and kin are of this kind, while the third creature is of another, to show where
    // the healing stops.
    MOB_NAMES kind = MOB_NAMES(GAMEDEF::createNewMobDef());
    GAMEDEF::mobdef(kind)->depth = 3;
    MOB *asker = fix_mob(room, 1, 1, kind);
    MOB *kin = fix_mob(room, 2, 1, kind);
    MOB *other = fix_mob(room, 3, 1, MOB_ONE);
    // Starting at 1 makes both the gain and the cap count: with h = 7, 1 + 7 = 8 is cut to 7.
    asker->myHP = 1;
    kin->myHP = 1;
    int otherHP = other->getHP();
    script.choose(0);
    defedit_editMobHP(asker, true);
    int h = asker->defn()->max_hp;
    EXPECT_GE(h, 5);
    EXPECT_LE(h, 10);
    // Each gains h, capped at the new maximum h.
    EXPECT_EQ(asker->getHP(), h);
    // kin was never asked about; it gains because it shares the kind and the level with asker.
    EXPECT_EQ(kin->getHP(), h);
    EXPECT_EQ(other->getHP(), otherHP);

    // Off the level, nobody gains.
    MOB *alone = newMob(3);
    alone->myHP = 1;
    // Row 5 gives a maximum of at least 150, so there is ample room to gain; the 1 that remains
    // shows that not even the asker is healed when it stands on no level.
    script.choose(5);
    defedit_editMobHP(alone, true);
    EXPECT_EQ(alone->getHP(), 1);
}

TEST_F(DefeditMobTest, ArmourRowsDrawReductionAndDodge)
{
    // Level 3: a = 3.
    const int reductionLo[] = {-3, 0, 2, 3, 4};
    // Row 1 has 0 at both ends, so "None" must give exactly 0. Neighbouring ranges may touch: 3 is
    // allowed for both row 2 and row 3.
    const int reductionHi[] = {-2, 0, 3, 4, 6};
    const int dodgeLo[] = {-6, -2, 0, 1, 3};
    const int dodgeHi[] = {-3, -1, 0, 2, 6};
    for (int row = 0; row < 5; row++) {
        for (int draw = 0; draw < 10; draw++) {
            MOB *mob = newMob(3);
            script = QUESTION_SCRIPT();
            // The same row number answers both questions, so one index serves the reduction and
            // the dodge limits.
            script.choose(row).choose(row);
            defedit_editMobArmour(mob, true);
            ASSERT_EQ(script.asked(), 2);
            EXPECT_EQ(script.prompt(0), "mob_damagereduction of gnoll.");
            EXPECT_EQ(script.prompt(1), "mob_dodgebonus of gnoll.");
            EXPECT_EQ(script.defaultRow(0), 1);
            // The defaults differ, 1 and 2, because "None" stands in a different place in the two
            // lists.
            EXPECT_EQ(script.defaultRow(1), 2);
            EXPECT_EQ(script.rows(0),
                      (std::vector<std::string>{"Takes Extra Damage", "None", "Minor Reduction",
                                                "Major Reduction", "Massive Reduction"}));
            EXPECT_EQ(script.rows(1),
                      (std::vector<std::string>{"Steps into Attack", "Stumbles", "None", "Slippery",
                                                "Leaps Lightly Away"}));
            const MOB_DEF *def = mob->defn();
            EXPECT_GE(def->damagereduction, reductionLo[row]);
            EXPECT_LE(def->damagereduction, reductionHi[row]);
            EXPECT_GE(def->dodgebonus, dodgeLo[row]);
            EXPECT_LE(def->dodgebonus, dodgeHi[row]);
            // This one flag stands for the pair; the dodge has no check of its own.
            EXPECT_TRUE(def->set_damagereduction);
        }
    }
}

TEST_F(DefeditMobTest, ArmourPairIsSetOnlyWhenBothAreAnswered)
{
    // The reduction answered, the dodge cancelled: the reduction stays, the kind is open.
    MOB *mob = newMob(3);
    // 9 lies above the highest dodge a level-3 creature can draw, 6, so finding it afterwards
    // proves that nothing was written.
    mob->defn()->dodgebonus = 9;
    script.choose(4).cancel();
    defedit_editMobArmour(mob, true);
    EXPECT_GE(mob->defn()->damagereduction, 4);
    EXPECT_EQ(mob->defn()->dodgebonus, 9);
    // With the flag still false the pair counts as undecided, although the new reduction has been
    // kept.
    EXPECT_FALSE(mob->defn()->set_damagereduction);

    // The reduction cancelled, the dodge still asked and kept.
    mob = newMob(3);
    // 7 is likewise beyond the level-3 reductions, which end at 6.
    mob->defn()->damagereduction = 7;
    script = QUESTION_SCRIPT();
    script.cancel().choose(0);
    defedit_editMobArmour(mob, true);
    EXPECT_EQ(script.asked(), 2);
    EXPECT_EQ(mob->defn()->damagereduction, 7);
    // Row 0 draws a dodge from -6 to -3, so an untouched 0 would fail here.
    EXPECT_LE(mob->defn()->dodgebonus, -3);
    EXPECT_FALSE(mob->defn()->set_damagereduction);

    expectCancelChangesNothing([](MOB *mob) { defedit_editMobArmour(mob, true); });
}

TEST_F(DefeditMobTest, ItemArmourIsDrawnFromTheKindsDepth)
{
    // Depth 4: a = 4.
    const int lo[] = {2, 4, 6, 8};
    // The limits are 0.5, 1, 1.5, 2 and 3 times the depth of 4, each row starting where the one
    // before it ends.
    const int hi[] = {4, 6, 8, 12};
    ITEM_NAMES kind = ITEM_NAMES(GAMEDEF::createNewItemDef());
    ITEM_DEF *def = GAMEDEF::itemdef(kind);
    def->name = "mail";
    def->depth = 4;
    def->itemclass = ITEMCLASS_ARMOUR;
    std::unique_ptr<ITEM> mail(ITEM::create(kind, 0));
    for (int row = 0; row < 4; row++) {
        // All rows ask about the same kind, so the flag is cleared first; otherwise the check
        // below could pass on what an earlier row left.
        def->set_damagereduction = false;
        script = QUESTION_SCRIPT();
        script.choose(row);
        defedit_editItemArmour(mail.get(), true);
        EXPECT_EQ(script.prompt(0), "item_damagereduction of mail.");
        EXPECT_EQ(script.rows(0),
                  (std::vector<std::string>{"Less than Normal", "Normal", "Extra Absorbption",
                                            "Massive Absorbption"}));
        EXPECT_EQ(script.defaultRow(0), 1);
        EXPECT_TRUE(def->set_damagereduction);
        EXPECT_GE(def->damagereduction, lo[row]);
        EXPECT_LE(def->damagereduction, hi[row]);
    }
    def->set_damagereduction = false;
    // 77 is outside every row's range, so a draw made in spite of the cancel would show.
    def->damagereduction = 77;
    script = QUESTION_SCRIPT();
    script.cancel();
    defedit_editItemArmour(mail.get(), true);
    EXPECT_FALSE(def->set_damagereduction);
    EXPECT_EQ(def->damagereduction, 77);
}

TEST_F(DefeditMobTest, EverySpecialRowTogglesItsOwnFlag)
{
    // The order must match the question's rows: flags[f] belongs to row f + 2, as rows 0 and 1 are
    // the resistance and the vulnerability.
    DEFVAL<bool> MOB_DEF::*const flags[] = {
        &MOB_DEF::isslow,       &MOB_DEF::isfast,  &MOB_DEF::isvampire,
        &MOB_DEF::isregenerate, &MOB_DEF::candig,  &MOB_DEF::swallows,
        &MOB_DEF::breeder,      &MOB_DEF::isthief, &MOB_DEF::canleap};
    for (int row = 2; row <= 10; row++) {
        MOB *mob = newMob(1);
        script = QUESTION_SCRIPT();
        // The same row three times turns its flag on, off and on again, so it ends set; 11 is
        // "Done". That makes the four questions expected below.
        script.choose(row).choose(row).choose(row).choose(11);
        defedit_editMobSpecial(mob, true);
        ASSERT_EQ(script.asked(), 4);
        // All nine flags are checked, so a row that also touched a neighbour's flag would fail.
        for (int f = 0; f < 9; f++)
            EXPECT_EQ(mob->defn()->*flags[f], f == row - 2) << "row " << row << " flag " << f;
        EXPECT_TRUE(mob->defn()->set_special);
    }
}

TEST_F(DefeditMobTest, SpecialPromptShowsTheChangesSoFar)
{
    MOB *mob = newMob(1);
    // Fast, then resistance to element 2 ("poison"), then Done.
    script.choose(3).choose(0).choose(1).choose(11);
    defedit_editMobSpecial(mob, true);
    ASSERT_EQ(script.asked(), 4);
    // A kind with nothing special shows the bare entry; the "Special:" part appears only after the
    // first change.
    EXPECT_EQ(script.prompt(0), "mob_special of gnoll.");
    EXPECT_EQ(script.defaultRow(0), 11);
    EXPECT_EQ(script.rows(0).size(), 12u);
    EXPECT_EQ(script.rows(0).front(), "Change resistance");
    EXPECT_EQ(script.rows(0).back(), "Done");
    EXPECT_EQ(script.prompt(1), "mob_special of gnoll.Special: fast");
    // Each later pass starts on the row chosen in the pass before: 3 after "fast", then 0 after
    // the resistance.
    EXPECT_EQ(script.defaultRow(1), 3);
    // The element question counts as a question of its own, so the passes of the editor are
    // prompts 0, 1 and 3. Its rows start at element 1, which is why row 1 gives element 2.
    EXPECT_EQ(script.prompt(2), "choose_element.");
    // The resistance is listed before "fast" although it was chosen later: the text does not
    // follow the order of the answers.
    EXPECT_EQ(script.prompt(3), "mob_special of gnoll.Special: resist poison, fast");
    EXPECT_EQ(script.defaultRow(3), 0);
    EXPECT_TRUE(mob->defn()->isfast);
    EXPECT_EQ(mob->defn()->resistance, ELEMENT_POISON);
    EXPECT_TRUE(mob->defn()->set_special);
}

TEST_F(DefeditMobTest, SpecialCancelKeepsWhatEarlierPassesDid)
{
    expectCancelChangesNothing([](MOB *mob) { defedit_editMobSpecial(mob, true); });

    // A cancelled element choice clears the vulnerability; a later cancel ends the question.
    MOB *mob = newMob(1);
    // A vulnerability is set beforehand so that clearing it can be told from leaving it alone.
    mob->defn()->vulnerability = ELEMENT_ACID;
    script = QUESTION_SCRIPT();
    // Row 1 asks for an element, which is cancelled; the editor then goes on, row 9 makes a thief,
    // and the last cancel closes it.
    script.choose(1).cancel().choose(9).cancel();
    defedit_editMobSpecial(mob, true);
    EXPECT_EQ(script.asked(), 4);
    EXPECT_EQ(mob->defn()->vulnerability, ELEMENT_NONE);
    EXPECT_TRUE(mob->defn()->isthief);
    // Ending by a cancel still marks the question as answered once an earlier pass has changed
    // something.
    EXPECT_TRUE(mob->defn()->set_special);
}

} // namespace
