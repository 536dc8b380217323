// The range-attack editor: range, recharge, look, and the attack editor opened from it.

#include "editor_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "ui/editor.h"

namespace {

// Edits the ranged attack of a creature's kind and checks the fields of that kind, the attack it
// refers to and the order of the screens. Each row opens a further menu or editor, and control
// then returns to the range menu, so a script has to close the inner one before it picks ROW_DONE.
// The values live in the kind and not in the creature, so tests set the fields they depend on
// before running the editor.
enum
{
    ROW_LOOK,
    ROW_RANGE,
    ROW_RECHARGE,
    ROW_ATTACK,
    ROW_DONE
};

class EDITRANGETEST : public EDITORTEST
{
protected:
    void SetUp() override
    {
        EDITORTEST::SetUp();
        myMob = monster(1);
    }
    MOB_DEF *kind() const { return myMob->defn(); }

    MOB *myMob = nullptr;
};

} // namespace

TEST_F(EDITRANGETEST, CreatesTheAttackAndDoneMarksTheRange)
{
    // With no attack to edit, the editor has to create one; its index is then the count taken
    // below.
    kind()->range_attack = ATTACK_NONE;
    kind()->set_range = false;
    int attacks = GAMEDEF::getNumAttack();
    int melee = kind()->melee_attack;
    key(TCODK_ENTER);
    editRangeAttack(myMob);
    EXPECT_EQ(kind()->range_attack, attacks);
    EXPECT_EQ(GAMEDEF::getNumAttack(), attacks + 1);
    EXPECT_EQ(kind()->melee_attack, melee);
    EXPECT_TRUE(kind()->set_range);
    // The kind's text variables are set before its prompt.
    std::string name = "Missiles of ";
    name += kind()->name;
    EXPECT_GE(frameWith(name), 0);

    // An existing attack is kept; a cancel marks nothing.
    kind()->set_range = false;
    // This run starts with the attack made by the first, so the same index shows that no second
    // one was created.
    key(TCODK_ESCAPE);
    editRangeAttack(myMob);
    EXPECT_EQ(kind()->range_attack, attacks);
    EXPECT_FALSE(kind()->set_range);
}

TEST_F(EDITRANGETEST, RangeAndRechargeRows)
{
    struct CASE
    {
        int row;
        int answerRow; // -1: cancelled
        int range;
        bool valid;
        int recharge;
    };
    // A cancelled question does not keep the old value: range goes from 6 to 5 and recharge from 4
    // to 5. "None" sets the range to 0 and clears range_valid. The field not asked about keeps its
    // preset.
    const CASE cases[] = {
        {ROW_RANGE, 0, 0, false, 4},    {ROW_RANGE, 1, 3, true, 4},
        {ROW_RANGE, 3, 10, true, 4},    {ROW_RANGE, -1, 5, true, 4},
        {ROW_RECHARGE, 0, 6, true, 0},  {ROW_RECHARGE, 4, 6, true, 100},
        {ROW_RECHARGE, -1, 6, true, 5},
    };
    for (const CASE &c : cases) {
        // Gives each case its own number: row 1 with answer 3 is 13, and row 2 cancelled is 20 - 1
        // = 19.
        SCOPED_TRACE(c.row * 10 + c.answerRow);
        kind()->range_range = 6;
        kind()->range_valid = true;
        kind()->range_recharge = 4;
        pick(c.row);
        if (c.answerRow < 0)
            key(TCODK_ESCAPE);
        else
            pick(c.answerRow);
        pick(ROW_DONE);
        editRangeAttack(myMob);
        EXPECT_EQ(kind()->range_range, c.range);
        EXPECT_EQ(kind()->range_valid, c.valid);
        EXPECT_EQ(kind()->range_recharge, c.recharge);
        EXPECT_TRUE(myFeed.myEvents.empty());
    }
}

TEST_F(EDITRANGETEST, NoneShowsNoRangedAttackInTheNextPrompt)
{
    kind()->range_range = 6;
    kind()->range_recharge = 2;
    pick(ROW_RANGE);
    pick(0); // None
    pick(ROW_DONE);
    editRangeAttack(myMob);
    int first = frameWith("Range: 6; Recharge: 2");
    ASSERT_GE(first, 0);
    int asked = frameWith("How long of a range?", first);
    ASSERT_GT(asked, first);
    EXPECT_GT(frameWith("No Ranged Attack", asked), asked);
    // The first such frame overall is also the first after the question, so the text was not shown
    // any earlier.
    EXPECT_EQ(frameWith("No Ranged Attack"), frameWith("No Ranged Attack", asked));
}

TEST_F(EDITRANGETEST, ChangeAttackOpensTheAttackEditorAndComesBack)
{
    pick(ROW_ATTACK);
    pick(0); // Change Noun, in the attack editor
    answer("spit");
    pick(7); // Done: back to the range menu
    pick(ROW_RECHARGE);
    pick(3); // Long
    pick(ROW_DONE);
    int melee = kind()->melee_attack;
    editRangeAttack(myMob);
    const ATTACK_DEF *ranged = GAMEDEF::attackdef(kind()->range_attack);
    EXPECT_STREQ(ranged->noun, "spit");
    EXPECT_TRUE(ranged->set_special);
    EXPECT_EQ(kind()->melee_attack, melee);
    EXPECT_EQ(kind()->range_recharge, 10);
    // The attack editor's own prompt, then the range menu again.
    int editor = frameWith("Change Noun");
    ASSERT_GE(editor, 0);
    // May start one frame early; if the menu was in frame 0, the -1 is taken as 0.
    EXPECT_GE(frameWith("Attack of ", editor - 1), 0);
    // The range menu was also shown before the attack editor, so only a later frame proves the
    // return.
    EXPECT_GT(frameWith("Change Recharge", editor), editor);
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(EDITRANGETEST, LookRenamesTheMissileOnAPrivateColour)
{
    kind()->range_attr = ATTR_NORMAL;
    kind()->range_symbol = '*';
    pick(ROW_LOOK);
    pick(0); // Change Name
    answer("  acid gob ");
    pick(1); // Change Symbol
    answer("o");
    // Leaves the look editor with the name and symbol kept; ROW_DONE then answers the range menu.
    key(TCODK_ESCAPE);
    pick(ROW_DONE);
    editRangeAttack(myMob);
    EXPECT_GE(kind()->range_attr, NUM_BUILTIN_ATTRS);
    // The missile has no name of its own: the look editor's name ends up as the noun of the range
    // attack.
    EXPECT_STREQ(GAMEDEF::attackdef(kind()->range_attack)->noun, "acid gob");
    EXPECT_EQ(kind()->range_symbol, 'o');
    EXPECT_GE(frameWith("The range attack acid gob is represented by o."), 0);
}
