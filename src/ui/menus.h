#pragma once
// The options menu, shown at start-up, on escape and 'O', and after every ending. Setting
// changes stay in glbConfig until shut-down writes them.

#include "defs/glbdef.h"

// Fills glbChooser with the option rows, selecting `cursor`; the chooser becomes active.
void buildOptionsMenu(OPTION_NAMES cursor);
// Runs the menu; true when Quit was chosen (escape, Play and a closed window give false).
bool optionsMenu();
// Flips screen.full and switches the window (the 'P' key and the menu row).
void menus_toggleFullScreen();
