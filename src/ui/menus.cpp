// The options menu.

#include "ui/menus.h"

#include "console/chooser.h"
#include "defs/config.h"
#include "ui/firefly.h"
#include "ui/frame.h"
#include "ui/popups.h"
#include "ui/redraw.h"

namespace {
// Negates the flag with a separate load and store, which relies on a single thread doing the
// flipping; relaxed order is enough because no other data is published through the flag.
void
flip(std::atomic<bool> &setting)
{
    setting.store(!setting.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void
toggleAnimation()
{
    flip(glbConfig->myCoinsDynamic);
    if (!glbCoinStack)
        return;
    // Constant mode is the inverse of the setting just flipped: animation on stores false here.
    glbCoinStack->myConstantMode.store(!glbConfig->myCoinsDynamic.load(),
                                       std::memory_order_relaxed);
    // Ratios from redraw_coinTarget lie between 0 and 1, so -1 can equal none of them.
    glbCoinStack->myLastRatio.store(-1.0f, std::memory_order_relaxed);
}

// Acts on the selected row; true when the menu closes, with `quit` set for Quit.
bool
actOnRow(int row, bool &quit)
{
    switch (row) {
    case OPTION_INSTRUCTIONS:
        popupEntry("game", "help");
        break;
    case OPTION_PLAY:
        return true;
    case OPTION_ANIMATION:
        toggleAnimation();
        break;
    case OPTION_COLORBLIND:
        flip(glbConfig->myColorBlind);
        break;
    case OPTION_FULLSCREEN:
        menus_toggleFullScreen();
        break;
    case OPTION_EASYMODE:
        flip(glbConfig->myEasyMode);
        // The label of this row depends on the setting, so the rows are filled again, with the
        // cursor kept on the row just toggled.
        buildOptionsMenu(OPTION_EASYMODE);
        break;
    case OPTION_QUIT:
        quit = true;
        return true;
    default:
        break;
    }
    // A popup may have run: the menu shows again.
    glbChooserActive = true;
    return false;
}
} // namespace

void
menus_toggleFullScreen()
{
    // The setting flips even when there is no window to switch, so the choice is still kept in
    // glbConfig.
    flip(glbConfig->myFullScreen);
    // Only a real root console has a window to switch.
    if (TCODConsole::root && gfx_console() == TCODConsole::root)
        TCODConsole::setFullscreen(glbConfig->myFullScreen.load());
}

void
buildOptionsMenu(OPTION_NAMES cursor)
{
    glbChooser->clear();
    glbChooser->myNormalAttr = ATTR_NORMAL;
    // Rows are appended in the order of their OPTION_NAMES values, so a row's index is its
    // enumerator; the switch in actOnRow relies on that.
    for (int row = 0; row < NUM_OPTIONS; row++) {
        if (row == OPTION_EASYMODE) {
            bool easy = glbConfig->myEasyMode.load(std::memory_order_relaxed);
            glbChooser->appendChoice(easy ? "Switch to Normal Mode" : "Switch to Easy Mode");
            continue;
        }
        glbChooser->appendChoice(glb_optiondefs[row]);
    }
    glbChooser->setChoice(cursor);
    glbChooserActive = true;
}

bool
optionsMenu()
{
    buildOptionsMenu(OPTION_PLAY);
    bool quit = false;
    while (!gfx_isWindowClosed()) {
        int key = frame_key();
        glbChooser->processKey(key);
        if (key == GFX_KEYESCAPE)
            break;
        // Only Enter and Space reach actOnRow; a false from it keeps the menu running, and `quit`
        // stays false unless the Quit row sets it.
        if ((key == GFX_KEYENTER || key == GFX_KEYSPACE) && actOnRow(glbChooser->getChoice(), quit))
            break;
    }
    glbChooserActive = false;
    return quit;
}
