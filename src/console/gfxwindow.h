#pragma once
// Where the console layer meets the window. Painting goes to gfx_console(), the root console
// unless a test paints an off-screen one; flushes, key events and the closed state come from
// gfx_window(), libtcod's root window unless a test installs a GFX_FEED. The whole-screen
// redraw of the modal loops is a callback that the program sets at start-up.

#include <libtcod.hpp>

class GFX_WINDOW
{
public:
    virtual ~GFX_WINDOW() = default;
    // Draws the root console (and paces the frame).
    virtual void flush() = 0;
    // One pending key event without waiting; false when there is none.
    virtual bool pollKey(TCOD_key_t &key) = 0;
    virtual bool isClosed() = 0;
};

TCODConsole *gfx_console();
// Null restores the root console.
void gfx_setConsole(TCODConsole *console);

GFX_WINDOW *gfx_window();
// Null restores the root window.
void gfx_setWindow(GFX_WINDOW *window);
bool gfx_isWindowClosed();
// True once for each time the root window lost what the last flush showed (shown again,
// exposed, resized, restored), so that it must be flushed again; false for other windows.
bool gfx_takeWindowDamage();

typedef void (*GFX_REDRAW)();
void gfx_setRedraw(GFX_REDRAW redraw);
// The whole screen, without flushing (nothing when no redraw is set).
void gfx_redraw();
// The whole screen, then a flush.
void gfx_redrawAndFlush();
