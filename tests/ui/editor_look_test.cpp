// The look editor: name, symbol, colour channels with their bars, pulse, and the private copy
// of a built-in colour that the spell editor makes first.

#include "editor_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "ui/editor.h"
#include "ui/redraw.h"

#include <string>

namespace {

// Runs the look editor on a name, a symbol and a colour record, and checks both the edited values
// and what the menu shows. The editor opens on "Done", so go() walks up from there without
// pressing Enter, which lets Left and Right act on the row reached. Channel steps take effect at
// once, so a script may leave with Escape and still find them in the record. The last test enters
// through the spell editor instead, where the colour belongs to a spell.
enum
{
    ROW_NAME,
    ROW_SYMBOL,
    ROW_FG_RED,
    ROW_FG_GREEN,
    ROW_FG_BLUE,
    ROW_BG_RED,
    ROW_BG_GREEN,
    ROW_BG_BLUE,
    ROW_PULSE,
    ROW_DONE
};

class EDITLOOKTEST : public EDITORTEST
{
protected:
    void SetUp() override
    {
        // The base resets the colour table, so the test's own colour is created after it.
        EDITORTEST::SetUp();
        myColour = ATTR_NAMES(GAMEDEF::createNewAttrDef());
        myName.strcpy("Fire Bolt");
    }
    void edit() { editLook("spell", myName, mySymbol, myColour); }
    ATTR_DEF *colour() const { return GAMEDEF::attrdef(myColour); }
    // Moves from "Done" to the row.
    void go(int row) { key(TCODK_UP, ROW_DONE - row); }

    ATTR_NAMES myColour = ATTR_NAMES(0);
    BUF myName;
    u8 mySymbol = '*';
};

// Same order as the rows from ROW_FG_RED to ROW_BG_BLUE, so row - ROW_FG_RED is the index:
// ROW_BG_RED is 5, 5 - 2 = 3, which is bg_r.
u8 ATTR_DEF::*const theChannels[] = {&ATTR_DEF::fg_r, &ATTR_DEF::fg_g, &ATTR_DEF::fg_b,
                                     &ATTR_DEF::bg_r, &ATTR_DEF::bg_g, &ATTR_DEF::bg_b};

} // namespace

TEST_F(EDITLOOKTEST, ChannelsStepByThirtyTwoWithinTheirRange)
{
    struct CASE
    {
        int row;
        int start;
        TCOD_keycode_t vk;
        int expected;
    };
    // Both ends clamp: 250 + 32 = 282 becomes 255, where a plain u8 would wrap to 26, and 20 - 32
    // becomes 0. In the middle the full step counts: 100 gives 68 or 132.
    const CASE cases[] = {
        {ROW_FG_RED, 250, TCODK_RIGHT, 255},   {ROW_FG_GREEN, 20, TCODK_LEFT, 0},
        {ROW_FG_BLUE, 0, TCODK_LEFT, 0},       {ROW_BG_RED, 100, TCODK_LEFT, 68},
        {ROW_BG_GREEN, 255, TCODK_RIGHT, 255}, {ROW_BG_BLUE, 100, TCODK_RIGHT, 132},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.row);
        u8 ATTR_DEF::*field = theChannels[c.row - ROW_FG_RED];
        *colour() = ATTR_DEF();
        colour()->*field = u8(c.start);
        go(c.row);
        key(c.vk);
        key(TCODK_ESCAPE);
        edit();
        EXPECT_EQ(colour()->*field, c.expected);
        // The record was reset to defaults before the run, so any other channel that differs was
        // touched by mistake.
        for (u8 ATTR_DEF::*other : theChannels) {
            if (other != field) {
                EXPECT_EQ(colour()->*other, ATTR_DEF().*other);
            }
        }
        EXPECT_TRUE(myFeed.myEvents.empty());
    }
}

TEST_F(EDITLOOKTEST, LeftAndRightOffTheColourRowsChangeNothing)
{
    ATTR_DEF before = *colour();
    go(ROW_NAME);
    key(TCODK_RIGHT);
    // Eight steps down from row 0 reach the pulse row only if Right left the cursor where it was;
    // Left is then tried there.
    key(TCODK_DOWN, ROW_PULSE); // the cursor stayed on "Change Name"
    key(TCODK_LEFT);
    key(TCODK_ESCAPE);
    edit();
    EXPECT_EQ(colour()->fg_r, before.fg_r);
    EXPECT_EQ(colour()->bg_b, before.bg_b);
    EXPECT_EQ(colour()->pulse, before.pulse);
}

TEST_F(EDITLOOKTEST, BarsShowEachChannelInPercent)
{
    *colour() = ATTR_DEF();
    colour()->fg_r = 255;
    colour()->fg_g = 128;
    colour()->fg_b = 0;
    colour()->bg_r = 3;
    key(TCODK_ESCAPE);
    edit();
    EXPECT_EQ(myChooser.myPercents(ROW_FG_RED), 100);
    // 128 of 255 is 50.2 percent and 3 of 255 is 1.2; both are shown without the fraction.
    EXPECT_EQ(myChooser.myPercents(ROW_FG_GREEN), 50);
    EXPECT_EQ(myChooser.myPercents(ROW_FG_BLUE), 0);
    EXPECT_EQ(myChooser.myPercents(ROW_BG_RED), 1);
    // Rows that are not channels have no share to show and stay at 0.
    EXPECT_EQ(myChooser.myPercents(ROW_NAME), 0);
    EXPECT_EQ(myChooser.myPercents(ROW_DONE), 0);
}

TEST_F(EDITLOOKTEST, TheHeaderShowsTheColourAsItChanges)
{
    *colour() = ATTR_DEF();
    // Starting from black makes one step to the right exactly 32, and the green background sets
    // the header apart.
    colour()->fg_r = colour()->fg_g = colour()->fg_b = 0;
    colour()->bg_g = 200;
    go(ROW_FG_RED);
    key(TCODK_RIGHT);
    key(TCODK_ESCAPE);
    edit();
    int frame = frameWith("The spell Fire Bolt is represented by *.");
    ASSERT_GE(frame, 0);
    // The last frame stays on the screen: its header is drawn in the colour, red now 32.
    EXPECT_EQ(colour()->fg_r, 32);
    int x = myChooser.getX();
    int y = myChooser.getY();
    EXPECT_TRUE(hasAttr(x, y, myColour));
    EXPECT_FALSE(glbChooserActive);
    EXPECT_EQ(myChooser.myNormalAttr, 31);
    EXPECT_EQ(myChooser.mySelectedAttr, 11);
    EXPECT_EQ(myChooser.myBarAttr, 32);
    EXPECT_EQ(myChooser.mySelectedBarAttr, 12);
}

TEST_F(EDITLOOKTEST, NameAndSymbolAreTypedCleanAndEmptyKeepsThem)
{
    go(ROW_NAME);
    key(TCODK_ENTER);
    answer("   Ice   Lance  ");
    // The cursor is still on the name row after its question, so one Down reaches the symbol; the
    // later Up relies on the same.
    key(TCODK_DOWN);
    key(TCODK_ENTER);
    // The symbol is the first character that is not blank, so "  #x" gives '#' and the x is
    // dropped.
    answer("  #x");
    key(TCODK_ENTER); // symbol again
    answer("   ");
    key(TCODK_UP);
    key(TCODK_ENTER); // name again
    answer("");
    key(TCODK_END);
    key(TCODK_ENTER); // Done
    edit();
    EXPECT_STREQ(myName.buffer(), "Ice   Lance");
    EXPECT_EQ(mySymbol, '#');
    EXPECT_GE(frameWith("What is a good new name for Fire Bolt?"), 0);
    // The symbol question already uses the new name, so the first answer was stored before the
    // menu came back.
    EXPECT_GE(frameWith("What is a good new symbol for Ice   Lance?"), 0);
    EXPECT_GE(frameWith("The spell Ice   Lance is represented by #."), 0);
    EXPECT_TRUE(myFeed.myEvents.empty());
}

TEST_F(EDITLOOKTEST, PulseRowFlipsThePulse)
{
    colour()->pulse = false;
    go(ROW_PULSE);
    key(TCODK_ENTER);
    key(TCODK_ESCAPE);
    edit();
    EXPECT_TRUE(colour()->pulse);
    // The label says what Enter would do next, so a pulse that is on reads "Turn Off Pulse".
    EXPECT_STREQ(myChooser.myChoices(ROW_PULSE), "Turn Off Pulse");
    EXPECT_GE(frameWith("Turn On Pulse"), 0);
}

TEST_F(EDITLOOKTEST, EnterOnAColourRowReadsOnAndAClosedWindowEnds)
{
    go(ROW_FG_BLUE);
    // Enter has no action on a channel row: the menu stays open, and the Right after it still
    // raises blue from 0 to 32.
    key(TCODK_ENTER);
    key(TCODK_RIGHT);
    close();
    colour()->fg_b = 0;
    edit();
    EXPECT_EQ(colour()->fg_b, 32);
    EXPECT_FALSE(glbChooserActive);
}

TEST_F(EDITORTEST, SpellLookCopiesABuiltInColourOnce)
{
    SPELL_DEF *spell = GAMEDEF::spelldef(SPELL_DISARMLEVEL);
    spell->attr = ATTR_PULSE_GOLD;
    // Kept by value, to show later that the shared colour was not written to.
    ATTR_DEF builtin = *GAMEDEF::attrdef(ATTR_PULSE_GOLD);
    int colours = GAMEDEF::getNumAttr();

    // Edit Look, one step of foreground red up, Escape, then Done.
    pick(0);
    // The look editor opens on row 9, so seven steps up reach row 2, foreground red; Left then
    // lowers it by 32.
    key(TCODK_UP, 7);
    key(TCODK_LEFT);
    key(TCODK_ESCAPE);
    // Escape left only the look editor; row 6 is "Done" in the spell menu beneath it.
    pick(6);
    editSpell(BUF(), SPELL_DISARMLEVEL);
    int copy = spell->attr;
    EXPECT_GE(copy, NUM_BUILTIN_ATTRS);
    EXPECT_EQ(GAMEDEF::getNumAttr(), colours + 1);
    const ATTR_DEF *mine = GAMEDEF::attrdef(copy);
    EXPECT_EQ(mine->fg_r, builtin.fg_r >= 32 ? builtin.fg_r - 32 : 0);
    EXPECT_EQ(mine->fg_g, builtin.fg_g);
    EXPECT_EQ(mine->bg_b, builtin.bg_b);
    EXPECT_EQ(mine->pulse, builtin.pulse);
    const ATTR_DEF *after = GAMEDEF::attrdef(ATTR_PULSE_GOLD);
    EXPECT_EQ(after->fg_r, builtin.fg_r);

    // A second edit changes the private colour in place.
    pick(0);
    key(TCODK_UP, 7);
    key(TCODK_LEFT);
    key(TCODK_ESCAPE);
    pick(6);
    editSpell(BUF(), SPELL_DISARMLEVEL);
    EXPECT_EQ(spell->attr, copy);
    EXPECT_EQ(GAMEDEF::getNumAttr(), colours + 1);
    // Two steps down from the built-in value in all, so the second edit began from the private
    // copy: 255 would give 223, then 191.
    EXPECT_EQ(GAMEDEF::attrdef(copy)->fg_r, builtin.fg_r >= 64 ? builtin.fg_r - 64 : 0);
}
