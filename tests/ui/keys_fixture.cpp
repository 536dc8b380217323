// The UI fixture.

#include "keys_fixture.h"

#include "console/panel.h"
#include "core/text.h"
#include "sim/mob.h"
#include "support/tmptree.h"
#include "ui/display.h"
#include "ui/frame.h"
#include "ui/redraw.h"
#include "ui/startup.h"

// The frame is shown first and the clock moves after it, so code that reads the time during a
// frame sees the time before the step. With myStepMs at 0 time stands still.
void
CLOCKFEED::flush()
{
    GFX_FEED::flush();
    if (myClock)
        *myClock += myStepMs;
}

void
UITEST::SetUp()
{
    DISPLAYTEST::SetUp();
    // The screen objects and texts are globals, so they are built for the first test of the
    // process and reused by the later ones.
    static bool built = false;
    if (!built) {
        gfx_init();
        startup_buildScreens();
        text_readfile(orb_sourcePath("text.txt").c_str());
        built = true;
    }
    // No modal loop under test may spin for ever.
    myFeed.myFlushLimit = 5000;
    myFeed.myClock = &theTime;
    gfx_setWindow(&myFeed);
    // The line editor and the pause take their frames from the UI, as in the game.
    gfx_setFrameKey(frame_key);
    myEngine = new ENGINE(glbDisplay, 1);
    myEngine->stop();
    glbEngine = myEngine;
}

void
UITEST::TearDown()
{
    redraw_releaseSnapshot();
    glbEngine = nullptr;
    delete myEngine;
    // The feed is a member of the fixture, so the global window pointer must let go of it before
    // the fixture is destroyed.
    gfx_setWindow(nullptr);
    gfx_setFrameKey(nullptr);
    glbChooserActive = glbPopUpActive = false;
    DISPLAYTEST::TearDown();
}

void
UITEST::publish(MAP *map)
{
    // Taking the new reference before dropping the old one keeps a level alive when it is
    // published again while the engine holds its only reference: the count goes 1, 2, 1 and never
    // reaches 0.
    map->incRef();
    AUTOLOCK hold(myEngine->myMapLock);
    if (myEngine->myPublishedMap)
        myEngine->myPublishedMap->decRef();
    myEngine->myPublishedMap = map;
}

MOB *
UITEST::publishRoom()
{
    myLevel = fix_emptyLevel();
    fix_room(myLevel, {
                          "#######", //
                          "#.....#", //
                          "#..@..#", //
                          "#.....#", //
                          "#######", //
                      });
    myLevel->myAvatar->myHP = 40;
    publish(myLevel);
    return myLevel->myAvatar;
}

MOB *
UITEST::avatar()
{
    redrawWorldNoFlush();
    return glbMap ? glbMap->myAvatar : nullptr;
}

std::vector<COMMAND>
UITEST::commands()
{
    std::vector<COMMAND> taken;
    COMMAND cmd;
    while (myEngine->myCommandQueue.remove(cmd))
        taken.push_back(cmd);
    return taken;
}

std::string
UITEST::log() const
{
    std::string text;
    for (int row = 0; row < glbMessagePanel->myHeight; row++) {
        // A blank is kept only after a non-blank, and each row's end adds one if needed, so text
        // wrapped over two rows can be searched as one sentence. Rows "Hi  you " and "East" give
        // "Hi you East ".
        for (const char *p = glbMessagePanel->myLines[row]; *p; p++)
            if (*p != ' ' || (!text.empty() && text.back() != ' '))
                text += *p;
        if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    return text;
}

std::string
UITEST::screen() const
{
    return block(0, 0, 80, 25);
}
