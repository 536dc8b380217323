// The spell editor: mana, area, aim, verb, effect and its menu text.

#include "editor_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "ui/editor.h"

namespace {

enum
{
    ROW_LOOK,
    ROW_VERB,
    ROW_EFFECT,
    ROW_MANA,
    ROW_AREA,
    ROW_DIRECTED,
    ROW_DONE
};

class EDITSPELLTEST : public EDITORTEST
{
protected:
    SPELL_DEF *spell() const { return GAMEDEF::spelldef(SPELL_DISARMLEVEL); }
    void bookDepth(int depth) { GAMEDEF::itemdef(spell()->item)->depth = depth; }
    void edit(const char *prefix = "")
    {
        BUF text;
        text.strcpy(prefix);
        editSpell(text, SPELL_DISARMLEVEL);
    }
};

} // namespace

TEST_F(EDITSPELLTEST, ManaFollowsTheAmountAndTheBooksDepth)
{
    struct CASE
    {
        int depth;
        int amountRow; // -1: cancelled, the factor 1
        int mana;
    };
    const CASE cases[] = {
        {0, 0, 1},  // int(20 * 0.1 / 3) = 0, raised to 1
        {0, 2, 6},  // int(20 / 3)
        {3, 4, 33}, // int(50 * 2 / 3)
        {3, 3, 25}, // int(50 * 1.5 / 3)
        {1, -1, 10},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.depth * 10 + c.amountRow);
        bookDepth(c.depth);
        spell()->mana = 99;
        pick(ROW_MANA);
        if (c.amountRow < 0)
            key(TCODK_ESCAPE);
        else
            pick(c.amountRow);
        pick(ROW_DONE);
        edit();
        EXPECT_EQ(spell()->mana, c.mana);
    }
    EXPECT_GE(frameWith("How much mana should this spell use?"), 0);
}

TEST_F(EDITSPELLTEST, AreaAimAndVerb)
{
    bool directed = spell()->needsdir;
    pick(ROW_AREA);
    pick(3); // Huge blast
    pick(ROW_DIRECTED);
    pick(ROW_VERB);
    answer("  scorch ");
    pick(ROW_DONE);
    edit();
    EXPECT_EQ(spell()->radius, 4);
    EXPECT_EQ(spell()->needsdir, !directed);
    EXPECT_STREQ(spell()->verb, "scorch");
    EXPECT_TRUE(myFeed.myEvents.empty());

    // A cancelled area question gives a single target; an empty verb keeps the old one.
    pick(ROW_AREA);
    key(TCODK_ESCAPE);
    pick(ROW_VERB);
    answer("");
    pick(ROW_DONE);
    edit();
    EXPECT_EQ(spell()->radius, 1);
    EXPECT_STREQ(spell()->verb, "scorch");
}

TEST_F(EDITSPELLTEST, EffectIsCreatedForASpellWithout)
{
    spell()->effect = EFFECT_NONE;
    int effects = GAMEDEF::getNumEffect();
    pick(ROW_EFFECT);
    pick(7);  // Poison
    pick(3);  // Long time
    pick(11); // Done with the effect
    pick(ROW_DONE);
    edit();
    ASSERT_EQ(spell()->effect, effects);
    EXPECT_EQ(GAMEDEF::effectdef(effects)->type, 6);
    EXPECT_EQ(GAMEDEF::effectdef(effects)->duration, 20);
}

TEST_F(EDITSPELLTEST, MenuTextAndItsEnds)
{
    key(TCODK_ENTER); // Done, selected first
    edit("The book glows.");
    int frame = frameWith("The book glows.");
    ASSERT_GE(frame, 0);
    EXPECT_EQ(frameWith("What should happen when casting Disarm Level?"), frame);

    // Without a prefix the question comes first; a closed window ends the editor.
    bool directed = spell()->needsdir;
    pick(ROW_DIRECTED);
    close();
    myFeed.myFrames.clear();
    edit();
    EXPECT_EQ(spell()->needsdir, !directed);
    EXPECT_EQ(frameWith("The book glows."), -1);
    EXPECT_GE(frameWith("What should happen when casting Disarm Level?"), 0);
}
