// The options menu, the inventory and its action menu, examining, and the popups.

#include "keys_fixture.h"

#include "console/chooser.h"
#include "console/panel.h"
#include "defs/config.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/display.h"
#include "ui/examine.h"
#include "ui/firefly.h"
#include "ui/inventory.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/redraw.h"

namespace {

// The menus and popups run their own key loops, so each test queues every key first, calls the
// menu, and then looks at what it left behind. Lists share one glbChooser, whose rows are still
// there after it closes, and rows() reads them as text. What a menu decides shows in its return
// value, in the commands posted to the stopped engine, or in the remembered row and action. Those
// globals and the settings outlive a test, so they are reset in SetUp or put back by the test that
// changed them.
std::vector<std::string>
rows()
{
    std::vector<std::string> out;
    for (int i = 0; i < glbChooser->myChoices.entries(); i++)
        out.push_back(glbChooser->myChoices(i));
    return out;
}

class MenusTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        myAvatar = publishRoom();
        avatar();
        // A remembered row or action from an earlier test would move the cursor's starting place,
        // and every count of down keys with it.
        glbLastItemIdx = 0;
        glbLastItemAction = 0;
        glbConfig->myEasyMode = false;
    }

    // An item of the kind in the avatar's pack, published again.
    ITEM *give(ITEM_NAMES kind)
    {
        ITEM *item = ITEM::create(kind, 1);
        myAvatar->addItem(item);
        return item;
    }

    // A new item of a new kind of the class.
    static ITEM *make(int itemclass, bool isflag)
    {
        // A new kind for each call, so that setting its class does not alter a kind that other
        // tests use. The caller owns the item until it goes into a pack.
        int kind = GAMEDEF::createNewItemDef();
        GAMEDEF::itemdef(kind)->itemclass = itemclass;
        GAMEDEF::itemdef(kind)->isflag = isflag;
        return ITEM::create(ITEM_NAMES(kind), 1);
    }

    void down(int n)
    {
        for (int i = 0; i < n; i++)
            pressKey(TCODK_DOWN);
    }

    MOB *myAvatar = nullptr;
};

TEST_F(MenusTest, OptionRowsOpenOnPlay)
{
    // The argument is the row the cursor starts on. The other tests count their steps from Play,
    // row 1.
    buildOptionsMenu(OPTION_PLAY);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Instructions", "Play", "Toggle Animation",
                                                "Toggle Color Blind", "Toggle Full Screen",
                                                "Switch to Easy Mode", "Quit"}));
    EXPECT_EQ(glbChooser->getChoice(), OPTION_PLAY);
    EXPECT_TRUE(glbChooserActive);
}

TEST_F(MenusTest, PlayEscapeAndQuit)
{
    pressKey(TCODK_ENTER);
    EXPECT_FALSE(optionsMenu());
    EXPECT_FALSE(glbChooserActive);
    // Escape gives the same answer as Play, so only Quit returns true.
    pressKey(TCODK_ESCAPE);
    EXPECT_FALSE(optionsMenu());
    down(5);
    pressKey(TCODK_ENTER);
    EXPECT_TRUE(optionsMenu());
    // A closed feed leaves the menu as well, and does not count as Quit.
    myFeed.close();
    EXPECT_FALSE(optionsMenu());
}

TEST_F(MenusTest, EasyModeRowChangesAndKeepsTheCursor)
{
    // Four steps down from Play reach row 5, the easy mode.
    down(4);
    pressKey(TCODK_ENTER);
    // Changing a setting leaves the menu open, so another key is needed to end it.
    pressKey(TCODK_ESCAPE);
    EXPECT_FALSE(optionsMenu());
    EXPECT_TRUE(glbConfig->myEasyMode.load());
    // The row names the mode it would switch to, so it must be rebuilt after the change.
    EXPECT_EQ(rows()[OPTION_EASYMODE], "Switch to Normal Mode");
    EXPECT_EQ(glbChooser->getChoice(), OPTION_EASYMODE);
    glbConfig->myEasyMode = false;
}

TEST_F(MenusTest, TogglesChangeTheSettings)
{
    FIREFLY coins(0, 20, 25, FIRECURVE_COIN, false, false);
    glbCoinStack = &coins;
    bool dynamic = glbConfig->myCoinsDynamic.load();
    bool blind = glbConfig->myColorBlind.load();
    bool full = glbConfig->myFullScreen.load();
    // Animation, colour blind, full screen, then Play.
    down(1);
    pressKey(TCODK_ENTER);
    down(1);
    pressKey(TCODK_ENTER);
    down(1);
    pressKey(TCODK_ENTER);
    pressKey(TCODK_UP);
    pressKey(TCODK_UP);
    pressKey(TCODK_UP);
    pressKey(TCODK_ENTER);
    EXPECT_FALSE(optionsMenu());
    EXPECT_EQ(glbConfig->myCoinsDynamic.load(), !dynamic);
    // Constant mode is the opposite of animated coins. After the switch it therefore equals the
    // old animation setting.
    EXPECT_EQ(coins.myConstantMode.load(), dynamic);
    // The ratio is set to a value no bar has, so that the coin stack builds its bar anew.
    EXPECT_EQ(coins.myLastRatio.load(), -1.0f);
    EXPECT_EQ(glbConfig->myColorBlind.load(), !blind);
    EXPECT_EQ(glbConfig->myFullScreen.load(), !full);
    // The coin stack is a local, so the global must stop pointing at it before the test returns.
    glbCoinStack = nullptr;
    glbConfig->myCoinsDynamic = dynamic;
    glbConfig->myColorBlind = blind;
    glbConfig->myFullScreen = full;
}

TEST_F(MenusTest, InventoryRows)
{
    // No avatar at all and an avatar with an empty pack give different single rows.
    buildInventory(nullptr);
    EXPECT_EQ(rows(), std::vector<std::string>{"The dead own nothing."});
    buildInventory(myAvatar);
    EXPECT_EQ(rows(), std::vector<std::string>{"nothing"});
    ITEM *gold = give(ITEM_GOLD);
    ITEM *second = give(ITEM_MACGUFFIN);
    second->setEquipped(true);
    buildInventory(myAvatar);
    EXPECT_EQ(rows(),
              (std::vector<std::string>{gold->getName().buffer(),
                                        std::string(second->getName().buffer()) + " (equipped)"}));
}

TEST_F(MenusTest, EnterOnNothingClosesWithoutACommand)
{
    // The only row is a notice and not an item, so Enter must not post an index for it.
    pressKey(TCODK_ENTER);
    inventoryMenu();
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(glbChooserActive);
}

TEST_F(MenusTest, InventoryLettersPostTheirCommands)
{
    give(ITEM_GOLD);
    give(ITEM_MACGUFFIN);
    avatar();
    struct CASE
    {
        const char *keys;
        int action;
    } cases[] = {{"d", ACTION_DROP},
                 {"Q", ACTION_QUAFF},
                 {"e", ACTION_EAT},
                 {"B", ACTION_BREAK},
                 {"w", ACTION_WEAR}};
    for (const CASE &c : cases) {
        // Row 1 is chosen, not row 0, so that an index missing from the command would be noticed.
        pressKey(TCODK_DOWN);
        type(c.keys);
        // The last round left row 1 remembered. Without the reset the step down would start from
        // there.
        glbLastItemIdx = 0;
        inventoryMenu();
        std::vector<COMMAND> got = commands();
        ASSERT_EQ(got.size(), 1u) << c.keys;
        EXPECT_EQ(got[0].action, c.action) << c.keys;
        EXPECT_EQ(got[0].dx, 1) << c.keys;
        EXPECT_EQ(glbLastItemIdx, 1);
    }
    // Throwing from the inventory asks the direction.
    type("tl");
    glbLastItemIdx = 0;
    inventoryMenu();
    std::vector<COMMAND> got = commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].action, ACTION_THROW);
    EXPECT_EQ(got[0].dz, 0);
    EXPECT_EQ(got[0].dx, 1);
}

TEST_F(MenusTest, InventoryRemembersItsRowNotTheActionRow)
{
    give(ITEM_GOLD);
    give(ITEM_MACGUFFIN);
    avatar();
    // Row 1, then its action menu (which opens on its row 0) and 'd' there.
    pressKey(TCODK_DOWN);
    pressKey(TCODK_ENTER);
    type("d");
    inventoryMenu();
    std::vector<COMMAND> got = commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].action, ACTION_DROP);
    EXPECT_EQ(got[0].dx, 1);
    // The inventory and the action menu use the same chooser, which stands on row 0 when the
    // second one closes. The row must have been noted before that menu opened.
    EXPECT_EQ(glbLastItemIdx, 1);
}

TEST_F(MenusTest, ActionRowsFitTheItem)
{
    struct CASE
    {
        int itemclass;
        bool isflag;
        std::vector<std::string> rows;
    } cases[] = {
        {ITEMCLASS_WEAPON, false, {"[ ] Do nothing", "[X] Examine", "[W] Wield", "[D] Drop"}},
        {ITEMCLASS_RANGEWEAPON, false, {"[ ] Do nothing", "[X] Examine", "[B] Break", "[D] Drop"}},
        {ITEMCLASS_ARMOUR, false, {"[ ] Do nothing", "[X] Examine", "[W] Wear", "[D] Drop"}},
        {ITEMCLASS_RING, false, {"[ ] Do nothing", "[X] Examine", "[W] Wear", "[D] Drop"}},
        {ITEMCLASS_FOOD, false, {"[ ] Do nothing", "[X] Examine", "[E] Eat", "[D] Drop"}},
        {ITEMCLASS_MISC, true, {"[ ] Do nothing", "[X] Examine"}},
    };
    for (const CASE &c : cases) {
        ITEM *item = make(c.itemclass, c.isflag);
        ACTION_NAMES actions[ACTIONMENU_MAXROWS];
        // The result is the number of rows built, which must agree with what the chooser shows.
        EXPECT_EQ(buildAction(item, actions), int(c.rows.size()));
        EXPECT_EQ(rows(), c.rows) << c.itemclass;
        // The item never went into a pack, so it is still the test's to delete.
        delete item;
    }
}

TEST_F(MenusTest, ActionMenuRemembersTheChosenAction)
{
    ITEM *potion = make(ITEMCLASS_POTION, false);
    myAvatar->addItem(potion);
    ACTION_NAMES actions[ACTIONMENU_MAXROWS];
    EXPECT_EQ(buildAction(potion, actions), 5);
    EXPECT_EQ(rows(), (std::vector<std::string>{"[ ] Do nothing", "[X] Examine", "[Q] Quaff",
                                                "[T] Throw", "[D] Drop"}));
    // No action is remembered yet, so the cursor starts on the first row.
    EXPECT_EQ(glbChooser->getChoice(), 0);

    down(2);
    pressKey(TCODK_ENTER);
    EXPECT_TRUE(useItem(myAvatar, potion));
    EXPECT_EQ(glbLastItemAction, ACTION_QUAFF);
    // Built again for the same potion, the menu opens on Quaff, row 2, because that action was
    // chosen from the list.
    buildAction(potion, actions);
    EXPECT_EQ(glbChooser->getChoice(), 2);

    // A letter acts without changing the remembered action.
    type("d");
    EXPECT_TRUE(useItem(myAvatar, potion));
    EXPECT_EQ(glbLastItemAction, ACTION_QUAFF);
    std::vector<COMMAND> got = commands();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].action, ACTION_QUAFF);
    EXPECT_EQ(got[1].action, ACTION_DROP);

    buildAction(nullptr, actions);
    EXPECT_EQ(rows(), std::vector<std::string>{"Nothing to do with nothing."});
    pressKey(TCODK_ESCAPE);
    // False means that no action was taken and no command posted for the item.
    EXPECT_FALSE(useItem(myAvatar, potion));
}

TEST_F(MenusTest, ExamineCursorStaysInTheView)
{
    struct CASE
    {
        // The view is 80 columns by 20 rows, so the cursor stays within 0..79 and 0..19. Each axis
        // is held on its own, and the corners try both ends of each.
        int x, y, dx, dy, wx, wy;
    } cases[] = {{40, 10, 1, 1, 41, 11},
                 {79, 19, 1, 1, 79, 19},
                 {0, 0, -1, -1, 0, 0},
                 {0, 19, -1, 1, 0, 19},
                 {79, 0, 1, -1, 79, 0}};
    for (const CASE &c : cases) {
        int x = c.x, y = c.y;
        examine_moveCursor(x, y, c.dx, c.dy);
        EXPECT_EQ(x, c.wx);
        EXPECT_EQ(y, c.wy);
    }
}

TEST_F(MenusTest, ExamineEndsOnFiveAndForgetsTheCursor)
{
    type("lll");
    type("5");
    doExamine();
    EXPECT_EQ(glbInvertX, -1);
    EXPECT_EQ(glbInvertY, -1);
    EXPECT_FALSE(glbChooserActive);
    // Enter on an empty floor square shows no screen.
    type("ll");
    // Two squares right of the avatar is bare floor. Enter still ends the examining there, and the
    // empty key queue shows that no further key was awaited.
    pressKey(TCODK_ENTER);
    doExamine();
    EXPECT_FALSE(glbChooserActive);
    EXPECT_TRUE(myFeed.myEvents.empty());
    int flushes = myFeed.myFlushes;
    // The fixture stops a runaway loop at 5000 flushes. A count this low shows that the loops
    // ended by themselves.
    EXPECT_LT(flushes, 20);
    // On the avatar (the centre) it shows the avatar's screen, closed by escape.
    pressKey(TCODK_ENTER);
    pressKey(TCODK_ESCAPE);
    doExamine();
    EXPECT_EQ(rows(), std::vector<std::string>{"Done"});
    EXPECT_FALSE(glbChooserActive);
    EXPECT_LT(myFeed.myFlushes - flushes, 20);
}

TEST_F(MenusTest, TimedPopupDropsEarlyKeys)
{
    myFeed.myStepMs = 100;
    type("abcdefghijklmn");
    // One key is read a frame, frames are 100 ms apart: the keys read at 100 to 900 ms
    // are dropped, the tenth, read at 1000 ms, closes it.
    EXPECT_EQ(popupText("Hello", 1000), 'j');
    EXPECT_FALSE(glbPopUpActive);
    // The keys after 'j' are still waiting and would be read by the next popup in place of 'x'.
    myFeed.myEvents.clear();
    type("x");
    // With no delay the first key closes the popup.
    EXPECT_EQ(popupText("Hello", 0), 'x');
}

TEST_F(MenusTest, TextPopupKeepsItsLastLine)
{
    type(" ");
    popupText("one\ntwo", 0);
    // The rows the popup showed are still in it after it closed.
    EXPECT_STREQ(glbPopUp->myLines[1], " one");
    EXPECT_STREQ(glbPopUp->myLines[2], " two");
}

TEST_F(MenusTest, QuestionPopupReadsOneBoundedLine)
{
    std::string typed(60, 'a');
    // The letters run through the alphabet, so that a dropped or shifted character would show in
    // the comparison.
    for (int i = 0; i < 60; i++)
        typed[i] = char('a' + i % 26);
    type(typed.c_str());
    pressKey(TCODK_ENTER);
    BUF answer = popupQuestion("Name it?");
    // The line is full at 49 characters; later keys replace the last one.
    ASSERT_EQ(answer.strlen(), 49);
    // Only the first 48 characters can be compared, as the 49th place is overwritten by each key
    // beyond it.
    EXPECT_EQ(std::string(answer.buffer()).substr(0, 48), typed.substr(0, 48));
    EXPECT_FALSE(glbPopUpActive);

    // A second question starts with an empty line, with nothing left over from the long answer.
    type("Bob");
    pressKey(TCODK_ENTER);
    EXPECT_STREQ(popupQuestion("Name it?").buffer(), "Bob");
}

} // namespace
