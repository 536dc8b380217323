#pragma once
// The UI loop and the ends of a game: death, escape and a claimed victory, each followed by
// the options menu and a new game.

#include "ui/keys.h"

class MOB;

// Runs passes until one ends the program or the window is closed.
UI_RESULT uiloop_run();
// One pass: redraw, popups, questions, the end of the game, one key.
UI_RESULT uiloop_pass();

// Starts a new game and shows the welcome text; true when the window was closed. Without
// noPost it posts the restart, without noWait it waits for the level (and whether it came
// from the saved game); `loaded` chooses the "Back" welcome otherwise.
bool reloadLevel(bool noPost, bool noWait, bool loaded);
// The two-second fade after the avatar's death, with a world turn every 200 ms.
void deathCoolDown();
// Judges the snapshot drawn last: no avatar, a dead one or an escaped one end the game.
UI_RESULT uiloop_endOfGame();
// The 'v' key: a living avatar with every face solved wins, otherwise a message.
UI_RESULT victoryClaim();
// The options menu after an ending: Quit ends the program, anything else a new game.
UI_RESULT uiloop_afterEnding();
// Registers the text variable "GOLD": the avatar's gold, else "lack of" the gold's name.
void uiloop_setGold(MOB *avatar);
