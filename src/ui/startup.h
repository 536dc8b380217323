#pragma once
// The program's start-up and shut-down. Start-up builds every long-lived object in a fixed
// order and starts the engine and coin-stack threads; each check that fails prints a clear
// message on stderr. Shut-down stops the engine thread and writes the settings, the world
// file and the saved game, each atomically (sim/gamefiles.h), and stops the coin-stack
// thread, so that the process ends with no thread left running.

#include "defs/worldname.h"

#include <string>

// Depth of a new game.
extern int glbLevel;
// Whether the first level came from the saved game.
extern bool glbReloadedLevel;

// The files start-up reads, relative to the working directory.
extern const char *const STARTUP_CONFIG;
extern const char *const STARTUP_WORDLIST;
extern const char *const STARTUP_FONT;

// False, after a message naming the file, when the font image cannot be read as a PNG.
bool startup_checkFont(const char *path);
// Opens the 80 x 25 root console; false, after a message, when no display can be opened or
// the window would be shown nowhere.
bool startup_openConsole(bool fullScreen);
// Whether SDL's video driver in use draws nowhere ("offscreen", "dummy") without the player
// having asked for a driver (askedDriver: SDL_VIDEODRIVER, null when unset).
bool startup_showsNothing(const char *driver, const char *askedDriver);
// The screen objects: map view, message log, popup, panels and the two choosers.
void startup_buildScreens();
// The whole start-up up to the first level (the first options menu excepted): the game's own
// files and the display, then the player's files. False, after a message (notice_say), when
// the program cannot run; nothing is created before the display is open.
bool startup_run();
// After a failed check of the game's own files: when one of them does not exist (most often
// the game was started from another folder), a message that says where the game must run.
void startup_sayWhereToRun();
// Each notice kept since the start (a file set aside, repaired or fallen back) in a popup of
// its own, oldest first; start-up shows them before the first options menu.
void startup_showNotices();
// Title of the message box of a refused start.
constexpr const char *STARTUP_REFUSED_TITLE = "Orbelline cannot start";
// The kept notices, one a line, as stderr had them; they are then forgotten.
std::string startup_refusalText();
// A refused start: closes the console and shows startup_refusalText in a message box, which
// waits for the player; nothing shows without a display.
void startup_showRefusal();
// Writes what shut-down keeps, in order: settings, world definitions, saved game (when
// asked and the avatar lives); stops the threads and closes the console. When a write fails,
// the failures are shown in the window and the player may have the writes tried again. True
// when every write succeeded (failures are reported on stderr too).
bool shutdownEverything(bool saveGame);
// The path of the world file of glbWorldName.
const char *startup_worldFile();
