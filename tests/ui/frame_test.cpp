// The frame of the main loop and of the screens that wait for a key: a frame with nothing
// changed paints and flushes nothing, and each thing that can change on screen without a key
// still gets composed and flushed.

#include "keys_fixture.h"

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "console/panel.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "ui/examine.h"
#include "ui/firefly.h"
#include "ui/frame.h"
#include "ui/inventory.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/redraw.h"
#include "ui/savefailed.h"
#include "world/room.h"

#include <functional>
#include <string>

namespace {

class FrameTest : public UITEST
{
protected:
    void SetUp() override
    {
        UITEST::SetUp();
        frame_invalidate();
        publishLevel();
    }
    void TearDown() override
    {
        glbCoinStack = nullptr;
        UITEST::TearDown();
    }

    // A room in view with the avatar in its middle row, published.
    void publishLevel(const char *middle = "#..@..#")
    {
        myLevel = fix_emptyLevel();
        myRoom = fix_room(myLevel, {"#######", "#.....#", middle, "#.....#", "#######"});
        myLevel->myAvatar->myHP = 40;
        see(myRoom);
        publish(myLevel);
    }
    // The outcome of one frame; checks that only a flushed frame flushes.
    FRAME_NAMES frame()
    {
        int flushes = myFeed.myFlushes;
        FRAME_NAMES shown = frame_show();
        EXPECT_EQ(myFeed.myFlushes - flushes, shown == FRAME_FLUSHED ? 1 : 0);
        return shown;
    }
    // Frames until one is skipped; the outcomes before it.
    std::vector<FRAME_NAMES> framesUntilSkipped()
    {
        std::vector<FRAME_NAMES> shown;
        for (FRAME_NAMES f = frame(); f != FRAME_SKIPPED && shown.size() < 10; f = frame())
            shown.push_back(f);
        return shown;
    }
    void postFlash()
    {
        EVENT event;
        event.myType = EVENTTYPE_NAMES(EVENTTYPE_BACK);
        event.myPos = myRoom->buildPos(2, 2);
        event.myAttr = ATTR_BLACK_ON_RED;
        glbDisplay->postEvent(event);
    }

    ROOM *myRoom = nullptr;
};

const std::vector<FRAME_NAMES> FLUSHED_ONCE = {FRAME_FLUSHED};

TEST_F(FrameTest, AFrameWithNothingChangedPaintsAndFlushesNothing)
{
    EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    std::string shown = screen();
    // The test's clock stands still, as it would between two frames of a fast machine.
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(frame(), FRAME_SKIPPED);
    EXPECT_EQ(screen(), shown);
    // Composing it anyway gives the same screen: skipping loses nothing.
    frame_invalidate();
    EXPECT_EQ(frame(), FRAME_FLUSHED);
    EXPECT_EQ(screen(), shown);
}

TEST_F(FrameTest, EachChangeOnScreenIsComposedAndFlushedOnce)
{
    struct CASE
    {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"a new snapshot", [this] { publishLevel("#..@m.#"); }},
        {"a message", [] { msg_report("The orc hits you.  "); }},
        {"a key (frame_invalidate)", [] { frame_invalidate(); }},
        {"a popup opened", [] { glbPopUpActive = true; }},
        {"a popup closed", [] { glbPopUpActive = false; }},
        {"the examine cursor", [] { glbInvertX = glbInvertY = 5; }},
        {"another screen's painting", [this] { myScreen.setChar(70, 24, 'Q'); }},
    };
    framesUntilSkipped();
    // A new snapshot that looks the same is composed, and not flushed.
    publishLevel();
    EXPECT_EQ(framesUntilSkipped(), std::vector<FRAME_NAMES>{FRAME_UNCHANGED});
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    }
}

TEST_F(FrameTest, ACoinFrameWithOtherCoinsIsShown)
{
    FIREFLY coins(0, 20, 25, FIRECURVE_COIN, false, false);
    glbCoinStack = &coins;
    framesUntilSkipped();
    // The avatar's 40 hit points call for 20 coins: each step lets one more fall.
    coins.step(FIREFLY::STEP_MS);
    EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    // The bar of constant mode, then a new picture of the same bar, which shows nothing new.
    coins.myConstantMode = true;
    coins.step(FIREFLY::STEP_MS);
    EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    FIRETEX *before = coins.getTex();
    coins.myLastRatio = -1.0f;
    coins.step(FIREFLY::STEP_MS);
    FIRETEX *after = coins.getTex();
    EXPECT_NE(after, before);
    EXPECT_EQ(frame(), FRAME_SKIPPED);
    before->decRef();
    after->decRef();
    glbCoinStack = nullptr;
}

TEST_F(FrameTest, AnEventIsShownWhileItLivesAndClearedWhenItEnds)
{
    const ATTR_DEF *red = GAMEDEF::attrdef(ATTR_BLACK_ON_RED);
    // The square left of the avatar, which stands in the view's centre.
    auto flashShows = [&] {
        return myScreen.getCharBackground(39, 10) == TCODColor(red->bg_r, red->bg_g, red->bg_b);
    };
    framesUntilSkipped();
    postFlash();
    EXPECT_EQ(frame(), FRAME_FLUSHED);
    EXPECT_TRUE(flashShows());
    // While it lives every frame is composed; with the clock standing still it looks the same.
    EXPECT_EQ(frame(), FRAME_UNCHANGED);
    theTime += DISPLAY::SHORT_LIFE + 1;
    EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    EXPECT_FALSE(flashShows());
}

TEST_F(FrameTest, APulsingColourIsComposedEveryFrameAndShownWhenThePulseMoves)
{
    // Before the first frame, so that the level drawn holds it.
    fix_item(myRoom, 1, 1, ITEM_MACGUFFIN);
    EXPECT_EQ(frame(), FRAME_FLUSHED);
    EXPECT_TRUE(glbPulsePainted);
    // The pulse follows the clock: standing still, the frames look the same.
    EXPECT_EQ(frame(), FRAME_UNCHANGED);
    int moved = 0;
    for (int step = 0; step < 10; step++) {
        theTime += 100;
        moved += frame() == FRAME_FLUSHED;
    }
    EXPECT_GE(moved, 5);
}

// A fed window whose player presses a key once the screen has had myKeyAt frames.
class LATEKEYFEED : public CLOCKFEED
{
public:
    void flush() override
    {
        CLOCKFEED::flush();
        if (myFlushes == myKeyAt)
            pushKey(myKey);
    }
    // Frames drawn, as against idle ones.
    int drawn() const { return myFlushes - myIdles; }

    int myKeyAt = 30;
    TCOD_keycode_t myKey = TCODK_ESCAPE;
};

TEST_F(FrameTest, AScreenWithNothingChangedIdlesUntilAKeyComes)
{
    glbChooser->clear();
    glbChooser->appendChoice("one");
    glbChooser->appendChoice("two");
    glbChooser->setChoice(0);
    glbChooserActive = true;
    myFeed.myIdles = myFeed.myFlushes = 0;
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(frame_key(), 0);
    EXPECT_EQ(myFeed.myFlushes - myFeed.myIdles, 1);
    EXPECT_EQ(myFeed.myIdles, 19);
    // The key is read after an idle frame; the row it selects is drawn by the next one.
    pressKey(TCODK_DOWN);
    int key = frame_key();
    EXPECT_EQ(key, GFX_KEYDOWN);
    glbChooser->processKey(key);
    EXPECT_EQ(myFeed.myFlushes - myFeed.myIdles, 1);
    frame_key();
    EXPECT_EQ(myFeed.myFlushes - myFeed.myIdles, 2);
    EXPECT_EQ(frame_key(), 0);
    EXPECT_EQ(myFeed.myFlushes - myFeed.myIdles, 2);
    // What the overlay paints shows, and stays on screen through the idle frames.
    auto mark = [] { gfx_printchar(5, 24, 'Z', ATTR_NORMAL); };
    frame_invalidate();
    frame_key(mark);
    frame_key(mark);
    EXPECT_EQ(myFeed.myFlushes - myFeed.myIdles, 3);
    EXPECT_EQ(block(5, 24, 1, 1), "Z\n");
}

TEST_F(FrameTest, WhatTheMenuOrPopupShowsIsPartOfTheFrame)
{
    struct CASE
    {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"other rows", [] { glbChooser->appendChoice("three"); }},
        {"another selected row", [] { glbChooser->setChoice(2); }},
        {"another colour", [] { glbChooser->mySelectedAttr = ATTR_WHITE2; }},
        {"a header", [] { glbChooser->setPrequel("Which?\n\n"); }},
        {"the popup's text", [] { glbPopUp->appendText("more"); }},
        {"the popup's bar", [] { glbPopUp->fillRect(0, 0, 5, 1, ATTR_SILVER_ON_MAROON2); }},
        {"the popup moved", [] { glbPopUp->move(12, 3); }},
    };
    glbChooser->clear();
    glbChooser->appendChoice("one");
    glbChooser->appendChoice("two");
    glbChooser->setChoice(0);
    glbChooserActive = true;
    glbPopUp->clear();
    glbPopUp->appendText("Hello");
    framesUntilSkipped();
    for (const CASE &c : cases) {
        // The popup covers the menu.
        glbPopUpActive = std::string(c.what).find("popup") != std::string::npos;
        framesUntilSkipped();
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(framesUntilSkipped(), FLUSHED_ONCE);
    }
}

TEST_F(FrameTest, EveryScreenThatWaitsForAKeyDrawsOnlyWhatChanged)
{
    PANEL paused(12, 5, false);
    struct CASE
    {
        const char *what;
        TCOD_keycode_t key;
        std::function<void()> run;
    } cases[] = {
        {"the options menu", TCODK_ESCAPE, [] { optionsMenu(); }},
        {"a text popup", TCODK_ESCAPE, [] { popupText("Hello", 0); }},
        {"the inventory", TCODK_ESCAPE, [] { inventoryMenu(); }},
        {"examine", TCODK_ESCAPE, [] { doExamine(); }},
        {"the question popup", TCODK_ENTER, [] { popupQuestion("Name it?"); }},
        {"the pause", TCODK_ENTER, [&paused] { paused.appendText("1\n2\n3\n4"); }},
        {"the save-failed screen", TCODK_ENTER, [] { savefailed_askTryAgain("full\n"); }},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        LATEKEYFEED feed;
        feed.myKey = c.key;
        gfx_setWindow(&feed);
        frame_invalidate();
        c.run();
        EXPECT_TRUE(feed.myEvents.empty());
        // The first frame, and the whole screen each shows once on opening or closing.
        EXPECT_LE(feed.drawn(), 4);
        EXPECT_GE(feed.myIdles, 26);
    }
    gfx_setWindow(&myFeed);
}

TEST_F(FrameTest, ATimedPopupShowsItsBarFillingThenIdles)
{
    LATEKEYFEED feed;
    feed.myStepMs = 50;
    feed.myClock = &theTime;
    feed.myKeyAt = 40;
    gfx_setWindow(&feed);
    popupText("Hello", 1000);
    // A frame every 50 ms: the bar grows in each of the first 20, then nothing moves.
    EXPECT_GE(feed.drawn(), 20);
    EXPECT_LE(feed.drawn(), 24);
    EXPECT_GE(feed.myIdles, 16);
    gfx_setWindow(&myFeed);
}

} // namespace
