// Start-up: every long-lived object, in order, with the checks that let the program end with
// a clear message instead of running broken.

#include "ui/startup.h"

#include "console/chooser.h"
#include "console/panel.h"
#include "core/rand.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/gamefiles.h"
#include "sim/msg.h"
#include "ui/defedit_ask.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/keys.h"
#include "ui/redraw.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

int glbLevel = 1;
bool glbReloadedLevel = true;

const char *const STARTUP_CONFIG = "../orbelline.cfg";
const char *const STARTUP_WORDLIST = "../wordlist/wordlist.txt";
const char *const STARTUP_FONT = "terminal.png";

namespace {
void
setupChooser(CHOOSER *chooser, ATTR_NAMES bar, ATTR_NAMES selectedBar)
{
    chooser->move(40, 12, CHOOSER::JUSTIFY_CENTER, CHOOSER::JUSTIFY_CENTER);
    chooser->setBorder(true, ' ', ATTR_WHITE_ON_LILAC);
    chooser->setIndent(1);
    chooser->setRigthMargin(1);
    chooser->setAttr(ATTR_NORMAL, ATTR_HILITE, bar, selectedBar);
}

PANEL *
newPanel(int w, int h, int x, int y)
{
    PANEL *panel = new PANEL(w, h, false);
    panel->move(x, y);
    return panel;
}

void
buildVictoryNotice()
{
    glbVictoryInfo = newPanel(26, 5, 28, 2);
    glbVictoryInfo->setIndent(2);
    glbVictoryInfo->setBorder(true, ' ', ATTR_WHITE_ON_OLIVE);
    glbVictoryInfo->clear();
    glbVictoryInfo->appendText("\n");
    glbVictoryInfo->appendText("Morvane's Tesseract is solved!");
    glbVictoryInfo->appendText("\n\n");
    glbVictoryInfo->appendText("Press [V] to finish.");
}

// The coin stack in the colour of gold.
void
startCoinStack()
{
    glbCoinStack = new FIREFLY(0, 20, 25, FIRECURVE_COIN, false);
    glbCoinStack->myLastRatio.store(-1.0f);
    glbCoinStack->myConstantMode.store(!glbConfig->myCoinsDynamic.load());
    const ATTR_DEF *gold = GAMEDEF::attrdef(GAMEDEF::itemdef(ITEM_GOLD)->attr);
    glbCoinStack->setBase(gold->fg_r, gold->fg_g, gold->fg_b);
}
} // namespace

const char *
startup_worldFile()
{
    static BUF path;
    path = worldname_path(".txt");
    return path.buffer();
}

bool
startup_checkFont(const char *path)
{
    static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream is(path, std::ios::binary);
    unsigned char head[8] = {};
    if (!is || !is.read(reinterpret_cast<char *>(head), sizeof head) ||
        memcmp(head, PNG_SIGNATURE, sizeof head) != 0) {
        fprintf(stderr, "Cannot read the font \"%s\": it must be a PNG image beside the program.\n",
                path);
        return false;
    }
    return true;
}

bool
startup_openConsole(bool fullScreen)
{
    // libtcod reports a display it cannot open by throwing.
    try {
        TCODConsole::initRoot(80, 25, "Orbelline", fullScreen);
    } catch (const std::exception &error) {
        fprintf(stderr, "Cannot open the game's window: %s\n", error.what());
        return false;
    }
    return true;
}

void
startup_buildScreens()
{
    glbDisplay = new DISPLAY(0, 0, 80, 20, 80);
    glbMessagePanel = new PANEL(40, 5, false);
    msg_registerpanel(glbMessagePanel);
    glbMessagePanel->move(20, 20);
    glbPopUp = newPanel(50, 20, 15, 5);
    glbPopUp->setBorder(true, ' ', ATTR_WHITE_ON_LILAC);
    glbPopUp->setRigthMargin(1);
    glbPopUp->setIndent(1);
    glbStatusPanel = newPanel(30, 25, 65, 0);
    glbStatusPanel->myNoPadding = true;
    glbWeaponInfo = newPanel(30, 30, 1, 2);
    glbWeaponInfo->myNoPadding = true;
    buildVictoryNotice();
    glbLevel = 1;
    glbChooser = new CHOOSER();
    setupChooser(glbChooser, ATTR_DARKGREY, ATTR_BLACK_ON_GREY);
    glbLevelBuildStatus = new CHOOSER();
    setupChooser(glbLevelBuildStatus, ATTR_HILITE, ATTR_HILITE);
}

bool
startup_run()
{
    if (!gamefiles_claim(STARTUP_CONFIG))
        return false;
    TCOD_sys_set_fps(60);
    glbConfig = new CONFIG();
    glbConfig->load(STARTUP_CONFIG);
    if (!gamefiles_loadWordList(STARTUP_WORDLIST) || !startup_checkFont(STARTUP_FONT))
        return false;
    TCODConsole::setCustomFont(STARTUP_FONT,
                               TCOD_FONT_LAYOUT_ASCII_INCOL | TCOD_FONT_TYPE_GREYSCALE, 0, 0);
    if (!startup_openConsole(glbConfig->myFullScreen.load()))
        return false;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    rand_setseed(long(time(nullptr)));
    gamefiles_loadWorld(startup_worldFile());
    gfx_init();
    startup_buildScreens();
    gfx_setRedraw(redrawWorldNoFlush);
    ENGINE::setRedrawHook(redrawWorld);
    ENGINE::setDirectAnswerer(defedit_askQuestion);
    glbEngine = new ENGINE(glbDisplay);
    startCoinStack();
    ui_post(ACTION_RESTART, 1);
    glbReloadedLevel = glbEngine->awaitRebuild(true);
    return true;
}
