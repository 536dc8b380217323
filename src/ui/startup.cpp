// Start-up: every long-lived object, in order, with the checks that let the program end with
// a clear message instead of running broken.

#include "ui/startup.h"

#include "console/chooser.h"
#include "console/panel.h"
#include "core/notice.h"
#include "core/rand.h"
#include "defs/config.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/gamefiles.h"
#include "sim/msg.h"
#include "ui/defedit_ask.h"
#include "ui/display.h"
#include "ui/firefly.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/redraw.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

// Brings the program up to its first level. startup_run claims the game files, reads settings and
// word list, checks the font, opens the console and loads the world, and only then builds the
// screens and starts the engine. The steps that can fail with false all come before the screens
// and the engine, so a false result leaves neither behind. The objects made here live in globals
// that the rest of the UI shares, and later steps read what earlier ones stored there, such as
// glbConfig.
int glbLevel = 1;
bool glbReloadedLevel = true;

const char *const STARTUP_CONFIG = "../orbelline.cfg";
const char *const STARTUP_WORDLIST = "../wordlist/wordlist.txt";
const char *const STARTUP_FONT = "terminal.png";

namespace {
// The font image holds 16 by 16 glyphs; a smaller glyph than this cannot be read.
constexpr int FONT_COLUMNS = 16;
constexpr int FONT_MINGLYPH = 4;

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
    // Outside the 0 to 1 that redraw_coinTarget gives, so it cannot equal a real ratio.
    glbCoinStack->myLastRatio.store(-1.0f);
    glbCoinStack->myConstantMode.store(!glbConfig->myCoinsDynamic.load());
    // Gold's item definition holds the number of an attribute, and that attribute's foreground is
    // the colour; the definitions must therefore be in place before this runs.
    const ATTR_DEF *gold = GAMEDEF::attrdef(GAMEDEF::itemdef(ITEM_GOLD)->attr);
    glbCoinStack->setBase(gold->fg_r, gold->fg_g, gold->fg_b);
}
} // namespace

const char *
startup_worldFile()
{
    // Static so that the returned pointer outlives the call. The next call assigns the path anew,
    // so a caller that needs the old text longer must copy it.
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
        notice_say("Cannot read the font \"%s\": it must be a PNG image beside the program.", path);
        return false;
    }
    // Decoded as the console will, 16 by 16 glyphs: libtcod would fall back silently to a
    // font of its own.
    TCOD_Tileset *tiles =
        TCOD_tileset_load(path, FONT_COLUMNS, FONT_COLUMNS, 256, TCOD_CHARMAP_CP437);
    if (!tiles) {
        // libtcod's message ends with the decoder's reason, after its own source position.
        const char *why = TCOD_get_error();
        if (const char *last = strrchr(why, '\n'))
            why = last + 1;
        notice_say("Cannot read the font \"%s\": the PNG image cannot be decoded (%s).", path, why);
        return false;
    }
    int width = tiles->tile_width, height = tiles->tile_height;
    TCOD_tileset_delete(tiles);
    if (width < FONT_MINGLYPH || height < FONT_MINGLYPH) {
        notice_say("Cannot use the font \"%s\": its glyphs would be %d by %d pixels, less than %d "
                   "by %d.",
                   path, width, height, FONT_MINGLYPH, FONT_MINGLYPH);
        return false;
    }
    return true;
}

// Without a display SDL falls back to a video driver that draws nowhere: the game would run
// unseen. Only a player who named such a driver gets it.
bool
startup_showsNothing(const char *driver, const char *askedDriver)
{
    // A null driver returns false here, so the caller's message, printed on true, always has a
    // name to show.
    if (!driver || (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0))
        return false;
    // An empty setting counts as none: "dummy" with "" asked gives true, while "dummy" with
    // "dummy" asked gives false and the game goes on.
    return !askedDriver || !*askedDriver;
}

bool
startup_openConsole(bool fullScreen)
{
    // libtcod reports a display it cannot open by throwing.
    try {
        TCODConsole::initRoot(80, 25, "Orbelline", fullScreen);
    } catch (const std::exception &error) {
        notice_say("Cannot open the game's window: %s", error.what());
        return false;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    if (startup_showsNothing(driver, getenv("SDL_VIDEODRIVER"))) {
        notice_say("Cannot open the game's window: no display was found (only SDL's \"%s\" video "
                   "driver started, which shows nothing).",
                   driver);
        TCOD_quit();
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
    // Both bars get the same attribute, so the selected one does not stand out as it does in the
    // shared menu.
    setupChooser(glbLevelBuildStatus, ATTR_HILITE, ATTR_HILITE);
}

// The game's own files, which a start reads before it creates anything. Most often a start
// from the wrong folder finds none of them: the message then says where the game must run.
static bool
startup_loadOwnFiles()
{
    bool ok = gamefiles_loadWordList(STARTUP_WORDLIST) && startup_checkFont(STARTUP_FONT) &&
              gamefiles_loadGameData();
    if (!ok)
        startup_sayWhereToRun();
    return ok;
}

bool
startup_run()
{
    TCOD_sys_set_fps(GFX_FRAMES_PER_SECOND);
    // Nothing is created before the game knows that it can run: its own files and the display
    // come first, then the claim on the player's files, then those files.
    if (!startup_loadOwnFiles())
        return false;
    TCODConsole::setCustomFont(STARTUP_FONT,
                               TCOD_FONT_LAYOUT_ASCII_INCOL | TCOD_FONT_TYPE_GREYSCALE, 0, 0);
    if (!startup_openConsole(false) || !gamefiles_claim(STARTUP_CONFIG))
        return false;
    glbConfig = new CONFIG();
    glbConfig->load(STARTUP_CONFIG);
    // The window opened before the settings could say how.
    if (glbConfig->myFullScreen.load())
        TCODConsole::setFullscreen(true);
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    rand_setseed(long(time(nullptr)));
    if (!gamefiles_loadWorld(startup_worldFile()))
        return false;
    gfx_init();
    startup_buildScreens();
    gfx_setFrameKey(frame_key);
    ENGINE::setRedrawHook(redrawWorld);
    ENGINE::setDirectAnswerer(defedit_askQuestion);
    glbEngine = new ENGINE(glbDisplay);
    startCoinStack();
    ui_post(ACTION_RESTART, 1);
    glbReloadedLevel = glbEngine->awaitRebuild(true);
    return true;
}
