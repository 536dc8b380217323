// The UI loop's screens: the key-table rows that open a screen or start a game, the ends of
// a game without an avatar or by escaping, and the branches of starting a new game.

#include "keys_fixture.h"

#include "console/chooser.h"
#include "console/panel.h"
#include "core/text.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/keys.h"
#include "ui/popups.h"
#include "ui/redraw.h"
#include "ui/startup.h"
#include "ui/uiloop.h"

#include <string>
#include <vector>

namespace {

// The remaining (unused) arguments of the commands are 0 by construction.
struct CMD
{
    // Failed comparisons show dx too, since two commands may share an action and differ there, as
    // a restart or a drop does with its number.
    int action, dx;
    bool operator==(const CMD &o) const { return action == o.action && dx == o.dx; }
};

// Lets gtest print a command as {action, dx} when lists differ. It stands in the namespace of CMD
// so that the lookup by argument type finds it.
std::ostream &
operator<<(std::ostream &os, const CMD &c)
{
    return os << "{" << c.action << ", " << c.dx << "}";
}

const std::vector<CMD> NOTHING;
const std::vector<CMD> RESTART = {{ACTION_RESTART, 1}};

class UiLoopTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myAvatar = publishRoom();
        avatar();
        glbLevel = 1;
        text_registervariable("GOLD", "");
        // The popup is global and keeps its last rows, so those of an earlier test are wiped
        // before this one compares any.
        forgetPopup();
    }

    // Runs after a failed ASSERT as well, so neither an unread engine answer nor the full-screen
    // setting outlives a test that stops early.
    void TearDown() override
    {
        myEngine->myLevelReadyQueue.clear();
        glbConfig->myFullScreen = false;
        UITEST::TearDown();
    }

    // Reading takes the commands out of the queue: a second call without a new command in between
    // gives NOTHING. Each test can therefore check one step at a time.
    std::vector<CMD> posted()
    {
        std::vector<CMD> out;
        for (const COMMAND &c : commands())
            out.push_back({c.action, c.dx});
        return out;
    }

    // The popup's rows: a closed popup keeps the rows it showed last.
    static std::vector<std::string> popupRows()
    {
        std::vector<std::string> out;
        for (int row = 0; row < glbPopUp->myHeight; row++)
            out.push_back(glbPopUp->myLines[row]);
        return out;
    }
    // Call this before the step under test; otherwise rows left from an earlier popup could pass
    // for new ones.
    static void forgetPopup() { glbPopUp->clear(); }
    // The rows of the text entry's popup, shown here and closed by a key.
    std::vector<std::string> entryRows(const char *group, const char *key)
    {
        // This overwrites the popup's rows. Callers take the expected rows before the step under
        // test, or save the rows shown first, as the victory test does. The blank typed here is
        // the key that closes the popup.
        forgetPopup();
        type(" ");
        popupEntry(group, key);
        return popupRows();
    }

    static std::vector<std::string> chooserRows()
    {
        std::vector<std::string> out;
        for (int i = 0; i < glbChooser->myChoices.entries(); i++)
            out.push_back(glbChooser->myChoices(i));
        return out;
    }

    void optionsQuit()
    {
        // Counts on the menu opening with "Play" selected; the number of Down presses is the
        // distance from there to "Quit".
        for (int i = 0; i < OPTION_QUIT - OPTION_PLAY; i++)
            pressKey(TCODK_DOWN);
        pressKey(TCODK_ENTER);
    }

    // Every queued key was read (the text events that typing adds are left alone), and no
    // screen is left open.
    void expectAllRead(const char *what)
    {
        int keys = 0;
        // A typed character queues two events, the key and its text. The text event may stay
        // behind, so it is not counted, and the clear below keeps it from reaching the next step.
        for (const TCOD_key_t &event : myFeed.myEvents)
            keys += event.vk != TCODK_TEXT;
        EXPECT_EQ(keys, 0) << what;
        myFeed.myEvents.clear();
        EXPECT_FALSE(glbChooserActive) << what;
        EXPECT_FALSE(glbPopUpActive) << what;
    }

    MOB *myAvatar = nullptr;
};

TEST_F(UiLoopTest, TextKeysShowTheirEntry)
{
    struct CASE
    {
        int key;
        const char *group, *entry;
    } cases[] = {
        {'?', "game", "help"},
        {GFX_KEYF1, "game", "help"},
        {'a', "game", "about"},
        {'W', "welcome", "You1"},
    };
    for (const CASE &c : cases) {
        // The expected rows come from showing the entry directly. The popup is then wiped, so that
        // the key has to fill it again for the comparison to hold.
        std::vector<std::string> want = entryRows(c.group, c.entry);
        forgetPopup();
        type(" ");
        EXPECT_EQ(keys_handle(c.key), UI_CONTINUE) << c.key;
        EXPECT_EQ(popupRows(), want) << "key " << c.key;
        EXPECT_EQ(posted(), NOTHING) << c.key;
        expectAllRead(c.entry);
    }
}

TEST_F(UiLoopTest, OptionsKeyOpensTheMenu)
{
    pressKey(TCODK_ENTER);
    EXPECT_EQ(keys_handle('O'), UI_CONTINUE);
    // The chooser is closed by now but still holds the menu's rows.
    std::vector<std::string> rows = chooserRows();
    ASSERT_EQ(rows.size(), size_t(NUM_OPTIONS));
    EXPECT_EQ(rows[OPTION_PLAY], "Play");
    expectAllRead("Play");

    optionsQuit();
    // Quitting from the menu during a game asks for a save, unlike quitting after the game has
    // ended, which gives UI_QUIT_NOSAVE.
    EXPECT_EQ(keys_handle('O'), UI_QUIT_SAVE);
    EXPECT_EQ(posted(), NOTHING);
    expectAllRead("Quit");
}

TEST_F(UiLoopTest, FullScreenKeyFlipsTheSetting)
{
    glbConfig->myFullScreen = false;
    EXPECT_EQ(keys_handle('P'), UI_CONTINUE);
    EXPECT_TRUE(glbConfig->myFullScreen.load());
    EXPECT_EQ(keys_handle('P'), UI_CONTINUE);
    EXPECT_FALSE(glbConfig->myFullScreen.load());
    EXPECT_EQ(posted(), NOTHING);
}

TEST_F(UiLoopTest, InventoryKeyShowsThePack)
{
    pressKey(TCODK_ESCAPE);
    EXPECT_EQ(keys_handle('i'), UI_CONTINUE);
    // An empty pack still gets one row, so the chooser has something to show.
    EXPECT_EQ(chooserRows(), std::vector<std::string>{"nothing"});
    expectAllRead("empty pack");

    ITEM *gold = ITEM::create(ITEM_GOLD, 1);
    myAvatar->addItem(gold);
    avatar();
    type("d");
    EXPECT_EQ(keys_handle('i'), UI_CONTINUE);
    EXPECT_EQ(chooserRows(), std::vector<std::string>{gold->getName().buffer()});
    EXPECT_EQ(posted(), (std::vector<CMD>{{ACTION_DROP, 0}}));
    expectAllRead("drop");
}

TEST_F(UiLoopTest, ExamineKeyShowsWhatStandsUnderTheCursor)
{
    // The cursor starts on the avatar; Enter shows its screen, Escape closes it.
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ESCAPE);
    EXPECT_EQ(keys_handle('x'), UI_CONTINUE);
    EXPECT_EQ(chooserRows(), std::vector<std::string>{"Done"});
    // An assertion, because the first entry is read below and must exist.
    ASSERT_GT(glbChooser->myPrequel.entries(), 0);
    // Wrapped at 65 columns like the screen's text, so that the first lines can be compared. If
    // the description fits on one line, find gives npos and substr keeps all of it.
    BUF first = myAvatar->getLongDescription().wordwrap(65);
    first.stripWS();
    std::string description = first.buffer();
    EXPECT_EQ(std::string(glbChooser->myPrequel(0)), description.substr(0, description.find('\n')));
    // The cursor's highlight on the map must be gone once the screen has closed.
    EXPECT_EQ(glbInvertX, -1);
    EXPECT_EQ(posted(), NOTHING);
    expectAllRead("examine");
}

TEST_F(UiLoopTest, NewGameKeyRestartsAndWelcomes)
{
    std::vector<std::string> welcome = entryRows("welcome", "You1");
    forgetPopup();
    // Any level but 1 would do; it makes the reset to 1 visible.
    glbLevel = 3;
    // No engine runs here to answer the restart, so its answer is queued beforehand. 0 means that
    // no saved game was loaded, which leads to the "You1" welcome.
    myEngine->myLevelReadyQueue.append(0);
    type(" ");
    EXPECT_EQ(keys_handle('R'), UI_CONTINUE);
    EXPECT_EQ(posted(), RESTART);
    EXPECT_EQ(popupRows(), welcome);
    EXPECT_EQ(glbLevel, 1);
    expectAllRead("R");

    // A closed window ends the program at once, saving.
    myFeed.close();
    EXPECT_EQ(keys_handle('R'), UI_QUIT_SAVE);
    EXPECT_EQ(posted(), NOTHING);
}

TEST_F(UiLoopTest, ReloadLevelBranches)
{
    struct CASE
    {
        // noPost holds back the restart command, noWait skips the engine's answer. The two are
        // independent: in the last row nothing is posted, yet the waiting answer 1 is read and
        // gives "Back" although `loaded` is false.
        bool noPost, noWait, loaded;
        int ready; // the engine's answer to the restart, -1 for none
        bool posts;
        const char *welcome;
    } cases[] = {
        // Waiting, the engine's answer chooses the welcome, whatever `loaded` says.
        {false, false, false, 1, true, "Back"},
        {false, false, true, 0, true, "You1"},
        // No answer (no running engine): a new game.
        {false, false, true, -1, true, "You1"},
        // Without waiting, `loaded` chooses.
        {false, true, true, 1, true, "Back"},
        {true, true, false, -1, false, "You1"},
        {true, true, true, -1, false, "Back"},
        {true, false, false, 1, false, "Back"},
    };
    for (const CASE &c : cases) {
        std::vector<std::string> welcome = entryRows("welcome", c.welcome);
        forgetPopup();
        glbLevel = 4;
        glbMessagePanel->clear();
        // Old text that must be gone afterwards: the log is expected to hold just the fresh prompt
        // "> ".
        glbMessagePanel->appendText("old news");
        myEngine->myLevelReadyQueue.clear();
        // For -1 the queue stays empty, which stands for an engine that gives no answer.
        if (c.ready >= 0)
            myEngine->myLevelReadyQueue.append(c.ready);
        type(" ");
        // False means that play goes on; with the window closed the result is true.
        EXPECT_FALSE(reloadLevel(c.noPost, c.noWait, c.loaded));
        std::string what = std::string(c.noPost ? "noPost " : "") + (c.noWait ? "noWait " : "") +
                           (c.loaded ? "loaded " : "") + std::to_string(c.ready);
        EXPECT_EQ(posted(), c.posts ? RESTART : NOTHING) << what;
        EXPECT_EQ(popupRows(), welcome) << what;
        EXPECT_EQ(glbLevel, 1) << what;
        EXPECT_EQ(log(), "> ") << what;
        expectAllRead(what.c_str());
    }
}

TEST_F(UiLoopTest, ReloadLevelWithTheWindowClosedDoesNothing)
{
    // SetUp wiped the popup, so these are its rows when nothing has been shown. The same rows at
    // the end prove that no welcome came up.
    std::vector<std::string> blank = popupRows();
    glbLevel = 4;
    myFeed.close();
    EXPECT_TRUE(reloadLevel(false, false, false));
    EXPECT_EQ(posted(), NOTHING);
    EXPECT_EQ(glbLevel, 4);
    EXPECT_EQ(popupRows(), blank);
}

TEST_F(UiLoopTest, EndOfGameWithoutSnapshotOrWithALivingAvatarGoesOn)
{
    // A key laid out as bait: a popup or menu opened by mistake would read it. It makes two
    // events, key and text, and both must still be queued at the end.
    type("x");
    EXPECT_EQ(uiloop_endOfGame(), UI_CONTINUE);
    // Without an engine the redraw finds no snapshot and leaves glbMap null. The pointer is put
    // back before TearDown runs.
    glbEngine = nullptr;
    redrawWorldNoFlush();
    ASSERT_EQ(glbMap, nullptr);
    EXPECT_EQ(uiloop_endOfGame(), UI_CONTINUE);
    glbEngine = myEngine;
    // No key was read.
    EXPECT_EQ(myFeed.myEvents.size(), 2u);
    EXPECT_EQ(posted(), NOTHING);
}

TEST_F(UiLoopTest, EndOfGameWithoutAnAvatarOffersTheMenuAtOnce)
{
    publish(fix_emptyLevel());
    // Redraws, so that glbMap is the level without an avatar before the end of the game is tested.
    avatar();
    std::vector<std::string> welcome = entryRows("welcome", "You1");
    forgetPopup();
    // Play at once (no popup comes first), then the welcome of the new game.
    pressKey(TCODK_ENTER);
    type(" ");
    EXPECT_EQ(uiloop_endOfGame(), UI_CONTINUE);
    EXPECT_EQ(posted(), RESTART);
    EXPECT_EQ(popupRows(), welcome);
    // The variable is still empty, as the victory text, which would have set it, was skipped.
    EXPECT_STREQ(text_lookupvariable("GOLD"), "");
    expectAllRead("play");

    forgetPopup();
    // Quitting must show no popup, so the wiped rows have to remain.
    std::vector<std::string> blank = popupRows();
    optionsQuit();
    EXPECT_EQ(uiloop_endOfGame(), UI_QUIT_NOSAVE);
    EXPECT_EQ(posted(), NOTHING);
    EXPECT_EQ(popupRows(), blank);
    expectAllRead("quit");
}

TEST_F(UiLoopTest, EscapeEndsTheGameWithTheVictoryText)
{
    ITEM *gold = ITEM::create(ITEM_GOLD, 1);
    gold->setStackCount(12);
    std::string lack = std::string("lack of ") + GAMEDEF::itemdef(ITEM_GOLD)->name.get();
    // The rows with gold come first: the third takes the gold out of the pack, and nothing puts it
    // back.
    struct CASE
    {
        bool withGold, play;
        UI_RESULT result;
    } cases[] = {
        {true, true, UI_CONTINUE},
        {true, false, UI_QUIT_NOSAVE},
        {false, false, UI_QUIT_NOSAVE},
    };
    myAvatar->addItem(gold);
    for (const CASE &c : cases) {
        if (!c.withGold && myAvatar->lookupItem(ITEM_GOLD))
            myAvatar->removeItem(gold, true);
        // Set anew in each round, before the redraw, so that every round starts with an escaped
        // avatar.
        myAvatar->myEscaped = true;
        avatar();
        text_registervariable("GOLD", "");
        forgetPopup();
        // The first blank closes the victory text. Then come the menu's keys and, after "Play",
        // one more blank for the welcome of the new game.
        type(" ");
        if (c.play) {
            pressKey(TCODK_ENTER);
            type(" ");
        } else {
            optionsQuit();
        }
        EXPECT_EQ(uiloop_endOfGame(), c.result);
        // Copied before any later step can register another value for the variable.
        std::string goldText = text_lookupvariable("GOLD");
        EXPECT_EQ(goldText, c.withGold ? gold->getName().buffer() : lack);
        // Saved now, because entryRows below shows a popup of its own and replaces these rows.
        std::vector<std::string> shown = popupRows();
        EXPECT_EQ(posted(), c.play ? RESTART : NOTHING);
        expectAllRead(c.play ? "play" : "quit");
        // The last popup: the victory text with the gold, or the new game's welcome.
        std::vector<std::string> want =
            c.play ? entryRows("welcome", "You1") : entryRows("game", "victory");
        // For "quit" the expected victory text is drawn while GOLD still has this round's value,
        // so both texts name the same gold.
        EXPECT_EQ(shown, want) << goldText;
    }
    // Once removed from the pack, the gold belongs to the test, which must delete it. If it is
    // still carried, because the loop did not reach its removal, it is left to the avatar.
    if (!myAvatar->lookupItem(ITEM_GOLD))
        delete gold;
}

} // namespace
