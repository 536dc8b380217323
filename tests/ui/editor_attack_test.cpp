// The attack editor: every row, "Done" and the cancel, and its menu text.

#include "editor_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "ui/defedit_ask.h"
#include "ui/editor.h"

namespace {

// Queues a whole script of keys, lets the attack editor run through it, then checks the attack
// record and the frames that were painted. The enumerators are menu positions that pick() turns
// into presses of Down, so they must keep the order of the editor's rows. A bare number after a
// row belongs to the menu which that row opened. The script must be complete before the editor
// starts, because running out of keys counts as a closed window.
enum
{
    ROW_NOUN,
    ROW_VERB,
    ROW_DAMAGE,
    ROW_DISTRIBUTION,
    ROW_BONUSTOHIT,
    ROW_ELEMENT,
    ROW_EFFECT,
    ROW_DONE
};

class EDITATTACKTEST : public EDITORTEST
{
protected:
    void SetUp() override
    {
        // The base resets the definition tables, so the new attack has to be created after it.
        EDITORTEST::SetUp();
        myAttack = ATTACK_NAMES(GAMEDEF::createNewAttackDef());
        myMob = monster(0);
    }
    ATTACK_DEF *attack() const { return GAMEDEF::attackdef(myAttack); }
    void edit()
    {
        BUF prompt;
        prompt.strcpy("Teach it to fight. ");
        editAttack(prompt, myMob, nullptr, myAttack);
    }
    // A row, then (after its own questions, queued by the caller) Done.
    void done() { pick(ROW_DONE); }

    ATTACK_NAMES myAttack = ATTACK_NONE;
    MOB *myMob = nullptr;
};

} // namespace

TEST_F(EDITATTACKTEST, DoneAtOnceStillMarksTheAttack)
{
    // A copy by value: attack() points at the live record, which would otherwise be compared with
    // itself.
    ATTACK_DEF before = *attack();
    key(TCODK_ENTER);
    edit();
    EXPECT_TRUE(attack()->set_special);
    EXPECT_STREQ(attack()->noun, before.noun);
    EXPECT_EQ(attack()->damage, before.damage);
    EXPECT_EQ(attack()->element, before.element);
    EXPECT_EQ(attack()->effect, before.effect);
    EXPECT_GE(frameWith("Teach it to fight. "), 0);
}

TEST_F(EDITATTACKTEST, ACancelAtOnceChangesNothing)
{
    key(TCODK_ESCAPE);
    edit();
    EXPECT_FALSE(attack()->set_special);

    // The other way out: the window closes with no key queued, and that too must leave the mark
    // unset.
    close();
    edit();
    EXPECT_FALSE(attack()->set_special);
}

TEST_F(EDITATTACKTEST, NounAndVerbAreTypedCleanAndEmptyKeepsThem)
{
    pick(ROW_NOUN);
    // Outer blanks go and inner ones stay, giving "sharp  fang"; the later answer of three blanks
    // trims to nothing and keeps it.
    answer("  sharp  fang ");
    pick(ROW_VERB);
    answer(" gnaw ");
    pick(ROW_NOUN);
    answer("   ");
    pick(ROW_VERB);
    answer("");
    done();
    edit();
    EXPECT_STREQ(attack()->noun, "sharp  fang");
    EXPECT_STREQ(attack()->verb, "gnaw");
    EXPECT_GE(frameWith("What should attack be called?"), 0);
    // The popup wraps the long prompt.
    int verb = frameWith("Instead of \"You attack with sharp  fang\",");
    EXPECT_GE(verb, 0);
    // Searching from verb and getting verb back means both halves stand in the same frame.
    EXPECT_EQ(frameWith("verb do you wish?", verb), verb);
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(EDITATTACKTEST, TheMenuTextShowsTheAttackAsItChanges)
{
    pick(ROW_NOUN);
    answer("claw");
    done();
    edit();
    BUF descr = MOB::buildAttackDescr(myAttack);
    ASSERT_TRUE(descr.isstring());
    // The description's first line, as the wrapped header shows it.
    std::string first(descr.buffer());
    first = first.substr(0, first.find('\n')).substr(0, 40);
    // Starting at the noun question rules out the menu painted before the change.
    int before = frameWith("What should attack be called?");
    EXPECT_GE(frameWith(first, before), 0);
}

TEST_F(EDITATTACKTEST, ElementIsChosenAndACancelKeepsIt)
{
    attack()->element = ELEMENT_PHYSICAL;
    pick(ROW_ELEMENT);
    pick(ELEMENT_ACID - 1); // the element rows start with element 1
    pick(ROW_ELEMENT);
    key(TCODK_ESCAPE);
    done();
    edit();
    EXPECT_EQ(attack()->element, ELEMENT_ACID);
    EXPECT_GE(frameWith("Which element?"), 0);
}

TEST_F(EDITATTACKTEST, DamageDistributionAndAimGoToTheirQuestions)
{
    pick(ROW_DAMAGE);
    pick(4); // Insta-kill: 20 / r for r in 5 .. 8, rounded
    pick(ROW_DISTRIBUTION);
    pick(0); // Always Same
    pick(ROW_BONUSTOHIT);
    pick(4); // Heat seeking
    done();
    edit();
    // r is random, so only the bounds are fixed: 20 / 5 = 4 and 20 / 8 = 2.5, rounded to 3.
    EXPECT_GE(attack()->damage, 3);
    EXPECT_LE(attack()->damage, 4);
    EXPECT_EQ(attack()->distribution, 0);
    EXPECT_EQ(attack()->chancebonus, 3);
    // The creature's text variables were set before the damage prompt.
    EXPECT_GE(frameWith("How hard does "), 0);
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(EDITATTACKTEST, SpecialEffectCreatesAnEffect)
{
    int effects = GAMEDEF::getNumEffect();
    pick(ROW_EFFECT);
    pick(8);  // Cure
    // Two menus are open here: this closes the effect's, done() the attack's.
    pick(11); // Done with the effect
    done();
    edit();
    ASSERT_EQ(GAMEDEF::getNumEffect(), effects + 1);
    // Indices start at 0, so the old count is the index of the new effect.
    EXPECT_EQ(attack()->effect, effects);
    EXPECT_EQ(GAMEDEF::effectdef(effects)->type, 7);
    EXPECT_GE(frameWith("What extra thing happens with a successful attack?"), 0);
}

TEST_F(EDITATTACKTEST, ThroughTheAnswererItIsAnAttackQuestion)
{
    ENGINE::Question q;
    q.type = QUESTION_ATTACK;
    q.text.strcpy("Edit. ");
    q.index = myAttack;
    q.mob = myMob;
    pick(ROW_NOUN);
    answer("tail");
    done();
    ENGINE::Response r = defedit_askQuestion(q);
    EXPECT_EQ(r.type, 3);
    EXPECT_STREQ(attack()->noun, "tail");
    EXPECT_TRUE(attack()->set_special);
}
