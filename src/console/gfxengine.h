#pragma once
// The console layer: the only code that touches screen cells and input devices. Painting goes
// to gfx_console(), keys and flushes to gfx_window() (gfxwindow.h). Cells outside the console
// are silently skipped, so callers may paint boxes that reach past the edge. UI thread only.

#include "console/gfxwindow.h"
#include "defs/glbdef.h"

#include <SDL2/SDL_joystick.h>

class TCODNoise;

// The program's key codes: printable characters are themselves.
enum GFX_Keycode
{
    GFX_KEYNONE = 0,
    GFX_KEYBACKSPACE = 8,
    GFX_KEYTAB = 9,
    GFX_KEYENTER = 10,
    GFX_KEYESCAPE = 27,
    GFX_KEYSPACE = 32,
    GFX_KEYUP = 257,
    GFX_KEYLEFT,
    GFX_KEYRIGHT,
    GFX_KEYDOWN,
    GFX_KEYPAGEUP,
    GFX_KEYPAGEDOWN,
    GFX_KEYHOME,
    GFX_KEYEND,
    GFX_KEYF1,
    GFX_KEYF12 = GFX_KEYF1 + 11
};

// Bits of the direction mask of gfx_cookDir.
enum GFX_Cookdir
{
    GFX_COOKDIR_HORIZONTAL = 1, // left, right; with VERTICAL also the diagonals
    GFX_COOKDIR_VERTICAL = 2,
    GFX_COOKDIR_STAY = 4,
    GFX_COOKDIR_ALL = 7
};

extern TCODNoise *glbPulseNoise;
extern float glbPulseVal;
// Set whenever a pulsing colour is painted; whoever needs to know clears it first.
extern bool glbPulsePainted;
extern int glbJoyStickNum;
extern SDL_Joystick *glbJoyStick;
extern int glbJoyDelay;     // ms a stick direction is held before it repeats
extern int glbJoyRepeat;    // ms between stick repeats
extern int glbButtonRepeat; // ms before and between button repeats

// Creates the pulse noise and opens joystick glbJoyStickNum when SDL has one by that index
// (the SDL joystick subsystem must be initialised).
void gfx_init();
void gfx_shutdown();

void gfx_printchar(int x, int y, u8 symbol, ATTR_NAMES attr);
void gfx_printchar(int x, int y, u8 symbol);
void gfx_printchar(int x, int y, u8 symbol, u8 r, u8 g, u8 b);
void gfx_printchar(int x, int y, u8 symbol, u8 fr, u8 fg, u8 fb, u8 br, u8 bg, u8 bb);
void gfx_printattr(int x, int y, ATTR_NAMES attr);
void gfx_printattrfore(int x, int y, ATTR_NAMES attr);
void gfx_printattrback(int x, int y, ATTR_NAMES attr);
// The ring one cell outside the box (x, y, w, h), by the rules of panels and menus: a side
// whose column is 0 (left, right) or whose row is 0 (top, bottom) is left out.
void gfx_printring(int x, int y, int w, int h, u8 symbol, ATTR_NAMES attr);
// Fades the cell's present colours from white (t = 0) through grey (0.5) to themselves (1).
void gfx_fadefromwhite(int x, int y, float t);
// One step of the pulse; the screen redraw calls it once a frame.
void gfx_updatepulsetime();
void gfx_update();

// One poll of keyboard and joystick (flushing first); with wait, polls until a key comes or
// the window is closed. 0 for no key.
int gfx_getKey(bool wait);
// One poll of keyboard and joystick without a flush; 0 for no key.
int gfx_pollKey();
// Drops every pending key press and joystick key.
void gfx_clearKeyBuf();
// Turns a direction key allowed by the mask (GFX_Cookdir bits) into a step and consumes it.
bool gfx_cookDir(int &key, int &dx, int &dy, int mask);
// Edits a line of at most `length` printable ASCII characters at x, y, redrawing the screen
// each pass; Enter, Escape or a closed window end it with the text kept. `buffer` holds
// length + 1 bytes; a length of 0 or less gives "" at once.
void gfx_getString(int x, int y, ATTR_NAMES attr, char *buffer, int length);

// Cooks one key event alone: a TEXT event of one printable character gives it, the key-down of
// a character or digit key gives no key (its TEXT event follows), the rest go by the table.
// The readers also drop the TEXT event that repeats a keypad key or Space.
int cookKey(const TCOD_key_t &key);
// The joystick's key for this poll, 0 for none.
int cookJoyKeys();
