// The main loop's frame: a frame with nothing changed paints and flushes nothing, and each
// thing that can change on screen without a key still gets composed and flushed.

#include "keys_fixture.h"

#include "console/gfxengine.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/frame.h"
#include "ui/redraw.h"
#include "world/room.h"

#include <functional>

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

} // namespace
