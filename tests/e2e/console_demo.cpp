// A test fixture, not part of the game: opens the game's window with its font and walks through
// the console widgets for the end-to-end driver. Stages, each ended by the driver's keys:
// 1. key echo: every cooked key code is listed on row 2 until Escape;
// 2. a panel that pauses with "-- MORE --";
// 3. a menu, left with Enter;
// 4. a line entry;
// 5. the results, shown until the window is closed.
// Every stage also ends when the window is closed; the program then shuts down and returns 0.

#include "console/chooser.h"
#include "console/gfxengine.h"
#include "console/panel.h"
#include "defs/gamedef.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <fstream>
#include <libtcod.hpp>
#include <stdexcept>
#include <string>

namespace {
PANEL *glbPanel = nullptr;
CHOOSER *glbMenu = nullptr;
std::string glbTitle = "Orbelline console demo";
std::string glbEcho;

void
printText(int x, int y, const std::string &text)
{
    for (size_t i = 0; i < text.size(); i++)
        gfx_printchar(x + int(i), y, u8(text[i]), ATTR_NORMAL);
}

void
redrawScreen()
{
    gfx_updatepulsetime();
    TCODConsole::root->setDefaultBackground(TCODColor::black);
    TCODConsole::root->clear();
    printText(0, 0, glbTitle);
    printText(0, 2, glbEcho);
    if (glbPanel)
        glbPanel->redraw();
    if (glbMenu)
        glbMenu->redraw();
}

void
echoKeys()
{
    glbTitle = "Stage 1: keys (Escape ends)";
    glbEcho = "keys:";
    while (!gfx_isWindowClosed()) {
        redrawScreen();
        int key = gfx_getKey(false);
        if (key == GFX_KEYESCAPE)
            return;
        if (key)
            glbEcho += " " + std::to_string(key);
    }
}

void
showPanel(PANEL &panel)
{
    glbTitle = "Stage 2: panel";
    glbPanel = &panel;
    panel.appendText("line 1\nline 2\nline 3\nline 4\nline 5\n", 0);
    panel.appendText("panel done", 0);
}

int
pickFruit()
{
    glbTitle = "Stage 3: menu";
    CHOOSER menu;
    menu.move(40, 12, CHOOSER::JUSTIFY_CENTER, CHOOSER::JUSTIFY_CENTER);
    menu.setBorder(true, ' ', ATTR_WHITE_ON_LILAC);
    menu.setIndent(1);
    menu.setRigthMargin(1);
    menu.setPrequel("Pick a fruit:\n");
    for (const char *fruit : {"Apple", "Banana", "Cherry", "Durian", "Elderberry"})
        menu.appendChoice(fruit, 0);
    menu.setChoice(0);
    glbMenu = &menu;
    int chosen = -1;
    while (!gfx_isWindowClosed()) {
        redrawScreen();
        gfx_update();
        int key = gfx_getKey(false);
        if (menu.processKey(key))
            continue;
        if (key == GFX_KEYENTER || key == ' ') {
            chosen = menu.getChoice();
            break;
        }
        if (key == GFX_KEYESCAPE)
            break;
    }
    glbMenu = nullptr;
    return chosen;
}

void
showResults(PANEL &panel, const char *fruit, const char *name)
{
    glbTitle = "Stage 5: results";
    panel.myMore = false;
    panel.clear();
    panel.appendText("Chose: ", 0);
    panel.appendText(fruit, 0);
    panel.newLine();
    panel.appendText("Typed: ", 0);
    panel.appendText(name, 0);
    while (!gfx_isWindowClosed()) {
        redrawScreen();
        gfx_getKey(false);
    }
}

void
runStages()
{
    echoKeys();
    PANEL panel(40, 5, false);
    panel.move(20, 10);
    panel.setBorder(true, ' ', ATTR_WHITE_ON_LILAC);
    if (!gfx_isWindowClosed())
        showPanel(panel);
    glbPanel = nullptr;
    const char *fruits[] = {"Apple", "Banana", "Cherry", "Durian", "Elderberry"};
    int chosen = gfx_isWindowClosed() ? -1 : pickFruit();
    panel.clear();
    glbPanel = &panel;
    glbTitle = "Stage 4: line entry";
    char name[21] = "";
    if (!gfx_isWindowClosed())
        panel.getString("Name? ", name, 20);
    showResults(panel, chosen >= 0 ? fruits[chosen] : "nothing", name);
    glbPanel = nullptr;
}

bool
openWindow()
{
    if (!std::ifstream("terminal.png")) {
        std::fprintf(stderr, "console demo: cannot read the font \"terminal.png\"\n");
        return false;
    }
    TCOD_sys_set_fps(60);
    TCODConsole::setCustomFont("terminal.png",
                               TCOD_FONT_LAYOUT_ASCII_INCOL | TCOD_FONT_TYPE_GREYSCALE, 0, 0);
    try {
        TCODConsole::initRoot(80, 25, "Orbelline", false);
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "console demo: cannot open the window: %s\n", error.what());
        return false;
    }
    return true;
}
} // namespace

int
main()
{
    if (!openWindow())
        return 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    GAMEDEF::reset(true);
    gfx_init();
    gfx_setRedraw(redrawScreen);
    runStages();
    std::printf("console demo: window closed\n");
    gfx_shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    TCOD_quit();
    return 0;
}
