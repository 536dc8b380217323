#pragma once
// The definition editor under test: built-in definitions, the shared menu and the popup
// painting an off-screen console, scripted keys, and every frame shown kept as text. Direct
// questions are answered by defedit_askQuestion, as in the game.

#include "console/chooser.h"
#include "console/gfxfeed.h"
#include "console/panel.h"

#include <gtest/gtest.h>
#include <libtcod.hpp>

#include <string>
#include <vector>

class MOB;

// A fed window that keeps the text of every distinct frame flushed to the screen.
class EDITORFEED : public GFX_FEED
{
public:
    void flush() override;

    TCODConsole *myScreen = nullptr;
    std::vector<std::string> myFrames;
};

class EDITORTEST : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Script: keys are queued before the code under test runs; once they are used up the
    // window counts as closed, which ends every loop.
    void key(TCOD_keycode_t vk, int times = 1);
    // Home, `row` times down, then Enter: picks a row of the menu shown.
    void pick(int row);
    // Types the text and Enter.
    void answer(const char *text);
    // Closes the window after the queued keys.
    void close() { myFeed.close(); }

    // The index of the first frame at or after `from` that shows the text; -1 when none.
    int frameWith(const std::string &text, int from = 0) const;
    // Whether the cell shows the colours of the attribute.
    bool hasAttr(int x, int y, int attr) const;
    // A monster of kind MOB_ONE at the level, on no map; freed by the fixture.
    MOB *monster(int level);

    TCODConsole myScreen{80, 25};
    EDITORFEED myFeed;
    CHOOSER myChooser;
    PANEL myPopUp{50, 20, false};
    std::vector<MOB *> myMobs;
    // The program's own screens, when another test built them.
    CHOOSER *mySavedChooser = nullptr;
    PANEL *mySavedPopUp = nullptr;
};
