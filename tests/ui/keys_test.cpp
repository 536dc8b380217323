// The main loop's key table, escape, the victory claim, casting, throwing and the death fade.

#include "keys_fixture.h"

#include "console/chooser.h"
#include "core/text.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/inventory.h"
#include "ui/keys.h"
#include "ui/redraw.h"
#include "ui/uiloop.h"

namespace {

// The part of a COMMAND these tests compare. For a cast dz carries the spell, and for a throw the
// number given to doThrow.
struct CMD
{
    int action, dx, dy, dz;
    bool operator==(const CMD &o) const
    {
        return action == o.action && dx == o.dx && dy == o.dy && dz == o.dz;
    }
};

// Found by gtest through the argument's namespace, so a failed comparison prints the four numbers
// instead of raw bytes.
std::ostream &
operator<<(std::ostream &os, const CMD &c)
{
    return os << "{" << c.action << ", " << c.dx << ", " << c.dy << ", " << c.dz << "}";
}

// Comparing with a whole one-element list also fails when an extra command was posted, not just
// when the expected one is absent.
std::vector<CMD>
only(int action, int dx, int dy, int dz)
{
    return {CMD{action, dx, dy, dz}};
}

class KeysTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myAvatar = publishRoom();
        avatar();
    }

    // Reading empties the queue, so each call returns only what was posted since the last one, in
    // order. The loops below depend on this to keep their cases apart.
    std::vector<CMD> posted()
    {
        std::vector<CMD> out;
        for (const COMMAND &c : commands())
            out.push_back({c.action, c.dx, c.dy, c.dz});
        return out;
    }

    MOB *myAvatar = nullptr;
};

TEST_F(KeysTest, KeysBecomeCommands)
{
    struct CASE
    {
        int key;
        CMD want;
    } cases[] = {
        {'h', {ACTION_BUMP, -1, 0, 0}},
        {'l', {ACTION_BUMP, 1, 0, 0}},
        {'k', {ACTION_BUMP, 0, -1, 0}},
        {'j', {ACTION_BUMP, 0, 1, 0}},
        {'y', {ACTION_BUMP, -1, -1, 0}},
        {'u', {ACTION_BUMP, 1, -1, 0}},
        {'b', {ACTION_BUMP, -1, 1, 0}},
        {'n', {ACTION_BUMP, 1, 1, 0}},
        {'8', {ACTION_BUMP, 0, -1, 0}},
        {'3', {ACTION_BUMP, 1, 1, 0}},
        {GFX_KEYUP, {ACTION_BUMP, 0, -1, 0}},
        {GFX_KEYLEFT, {ACTION_BUMP, -1, 0, 0}},
        {GFX_KEYHOME, {ACTION_BUMP, -1, -1, 0}},
        {GFX_KEYPAGEDOWN, {ACTION_BUMP, 1, 1, 0}},
        {'5', {ACTION_BUMP, 0, 0, 0}},
        {'.', {ACTION_BUMP, 0, 0, 0}},
        {' ', {ACTION_BUMP, 0, 0, 0}},
        {'<', {ACTION_CLIMB, 0, 0, 0}},
        {'>', {ACTION_CLIMB, 0, 0, 0}},
        {'s', {ACTION_SEARCH, 0, 0, 0}},
        {'w', {ACTION_REST, 0, 0, 0}},
        {'z', {ACTION_CAST, 0, 0, SPELL_DISARMLEVEL}},
        {'+', {ACTION_CAST, 0, 0, SPELL_DISARMLEVEL}},
    };
    // Exactly one command per key is expected; the cast rows ask no direction because this spell
    // has needsdir off.
    for (const CASE &c : cases) {
        EXPECT_EQ(keys_handle(c.key), UI_CONTINUE) << c.key;
        EXPECT_EQ(posted(), std::vector<CMD>{c.want}) << "key " << c.key;
    }
}

TEST_F(KeysTest, OtherKeysPostNothing)
{
    for (int key : {0, int('g'), int('Z'), int('!'), int(GFX_KEYF12), int(GFX_KEYTAB)}) {
        EXPECT_EQ(keys_handle(key), UI_CONTINUE);
        EXPECT_TRUE(posted().empty()) << key;
    }
    EXPECT_EQ(keys_handle('Q'), UI_QUIT_SAVE);
    EXPECT_TRUE(posted().empty());
}

TEST_F(KeysTest, CastNeedsAnAvatar)
{
    // Publishing and redrawing let go of the room made in SetUp, so myAvatar must not be used
    // after this.
    publish(fix_emptyLevel());
    avatar();
    EXPECT_EQ(keys_handle('z'), UI_CONTINUE);
    EXPECT_EQ(keys_handle('v'), UI_CONTINUE);
    EXPECT_TRUE(posted().empty());
}

TEST_F(KeysTest, EscapeEndsMeditationFirst)
{
    myAvatar->myMeditatePos = myAvatar->getPos();
    // Both states are set at once, yet a single command comes back: one escape ends the meditation
    // and leaves the resting for another.
    myAvatar->myResting = true;
    avatar();
    EXPECT_EQ(keys_handle(GFX_KEYESCAPE), UI_CONTINUE);
    EXPECT_EQ(posted(), only(ACTION_MEDITATE, 0, 0, 0));
}

TEST_F(KeysTest, EscapeThenEndsResting)
{
    myAvatar->myResting = true;
    avatar();
    EXPECT_EQ(keys_handle(GFX_KEYESCAPE), UI_CONTINUE);
    EXPECT_EQ(posted(), only(ACTION_STOPREST, 0, 0, 0));
}

TEST_F(KeysTest, EscapeOtherwiseOpensTheOptions)
{
    // A dead avatar neither meditates nor rests.
    myAvatar->myMeditatePos = myAvatar->getPos();
    // With a meditation position still set, only the zero hit points keep escape from posting
    // ACTION_MEDITATE.
    myAvatar->myHP = 0;
    avatar();
    // The menu runs its own loop inside keys_handle, so its keys are queued before the call. Five
    // steps down reach the row that quits.
    for (int i = 0; i < 5; i++)
        pressKey(TCODK_DOWN);
    pressKey(TCODK_ENTER);
    EXPECT_EQ(keys_handle(GFX_KEYESCAPE), UI_QUIT_SAVE);
    EXPECT_TRUE(posted().empty());
    EXPECT_FALSE(glbChooserActive);

    // Enter alone takes the row selected on opening. It continues the game, so the menu does not
    // reopen on the quit row chosen before.
    pressKey(TCODK_ENTER);
    EXPECT_EQ(keys_handle(GFX_KEYESCAPE), UI_CONTINUE);
}

TEST_F(KeysTest, VictoryRefusedWithFiveFaces)
{
    // Faces 0 to 4 are solved and face 5 is not, one short of the six that victory needs.
    for (int face = 0; face < 5; face++)
        myLevel->mySolved[face] = true;
    avatar();
    EXPECT_EQ(keys_handle('v'), UI_CONTINUE);
    EXPECT_NE(log().find("You haven't achieved victory conditions."), std::string::npos) << log();
    EXPECT_TRUE(posted().empty());
}

TEST_F(KeysTest, VictoryWithSixFacesSetsGoldAndRestarts)
{
    ITEM *gold = ITEM::create(ITEM_GOLD, 1);
    gold->setStackCount(7);
    myAvatar->addItem(gold);
    for (bool &solved : myLevel->mySolved)
        solved = true;
    avatar();
    // Text variables outlive a test, so GOLD is emptied first and the value checked below must
    // have been set by this claim.
    text_registervariable("GOLD", "");
    // The victory popup, the options menu (Play), the welcome popup.
    type(" ");
    pressKey(TCODK_ENTER);
    type(" ");
    EXPECT_EQ(keys_handle('v'), UI_CONTINUE);
    EXPECT_STREQ(text_lookupvariable("GOLD"), gold->getName().buffer());
    // The stopped engine leaves the restart in the queue, so the avatar's gold could still be
    // compared above.
    EXPECT_EQ(posted(), only(ACTION_RESTART, 1, 0, 0));
}

TEST_F(KeysTest, VictoryQuitEndsWithoutSaving)
{
    for (bool &solved : myLevel->mySolved)
        solved = true;
    avatar();
    type(" ");
    // The same row that saves when the menu is opened by escape gives UI_QUIT_NOSAVE after a
    // victory.
    for (int i = 0; i < 5; i++)
        pressKey(TCODK_DOWN);
    pressKey(TCODK_ENTER);
    EXPECT_EQ(keys_handle('v'), UI_QUIT_NOSAVE);
    // The avatar carries no gold here, so the variable is built from the item's name with "lack of
    // " before it.
    EXPECT_EQ(std::string(text_lookupvariable("GOLD")),
              std::string("lack of ") + GAMEDEF::itemdef(ITEM_GOLD)->name.get());
}

TEST_F(KeysTest, CastAsksADirectionOnlyWhenTheSpellNeedsOne)
{
    SPELL_DEF *spell = GAMEDEF::spelldef(SPELL_DISARMLEVEL);
    EXPECT_FALSE(spell->needsdir);
    EXPECT_TRUE(doCast());
    EXPECT_EQ(posted(), only(ACTION_CAST, 0, 0, SPELL_DISARMLEVEL));
    EXPECT_EQ(glbLastSpell, SPELL_DISARMLEVEL);

    // This changes the shared spell definition, not a copy, which is why the flag is put back at
    // the end.
    spell->needsdir = true;
    type("l");
    EXPECT_TRUE(doCast());
    EXPECT_EQ(posted(), only(ACTION_CAST, 1, 0, SPELL_DISARMLEVEL));
    EXPECT_NE(log().find("Cast in which direction? East"), std::string::npos) << log();
    // The centre is a valid answer for a cast and means the caster: it posts 0, 0, just as a spell
    // without a direction does.
    type(".");
    EXPECT_TRUE(doCast());
    EXPECT_EQ(posted(), only(ACTION_CAST, 0, 0, SPELL_DISARMLEVEL));
    EXPECT_NE(log().find("Self"), std::string::npos) << log();
    // A key that is no direction cancels the cast: doCast returns false and nothing is queued.
    type("g");
    EXPECT_FALSE(doCast());
    EXPECT_TRUE(posted().empty());
    EXPECT_NE(log().find("Cancelled."), std::string::npos) << log();
    spell->needsdir = false;
}

TEST_F(KeysTest, ThrowTakesADirectionAndRefusesTheCentre)
{
    // Unlike a cast, a throw treats the centre as a cancel.
    type(".");
    EXPECT_FALSE(doThrow(2));
    EXPECT_TRUE(posted().empty());
    EXPECT_NE(log().find("Throw in which direction? Cancelled."), std::string::npos) << log();
    type("l");
    EXPECT_TRUE(doThrow(2));
    EXPECT_EQ(posted(), only(ACTION_THROW, 1, 0, 2));
    EXPECT_NE(log().find("East"), std::string::npos) << log();
    // A closed window must end the wait for a direction like a cancel, or the prompt would loop
    // on. It comes last because no more keys are needed.
    myFeed.close();
    EXPECT_FALSE(doThrow(2));
    EXPECT_TRUE(posted().empty());
}

TEST_F(KeysTest, DeathFadePassesTimeEvery200ms)
{
    // Frames of 50 ms, and one slow run of 700 ms frames that must catch up.
    for (int step : {50, 700}) {
        myFeed.myStepMs = step;
        type("abc");
        deathCoolDown();
        std::vector<CMD> got = posted();
        // Ten commands at one per 200 ms make a fade of about two seconds. Frames of 50 ms owe one
        // command every fourth frame. Frames of 700 ms owe several at once: the totals due are 700
        // / 200 = 3, 1400 / 200 = 7 and 2100 / 200 = 10.
        EXPECT_EQ(got.size(), 10u) << step;
        for (const CMD &c : got)
            EXPECT_EQ(c.action, ACTION_PASSTIME);
        // In libtcod 255 means no fading, so the screen is fully visible again afterwards.
        EXPECT_EQ(TCOD_console_get_fade(), 255);
        // Keys pressed during the fade are lost.
        EXPECT_TRUE(myFeed.myEvents.empty());
    }
}

} // namespace
