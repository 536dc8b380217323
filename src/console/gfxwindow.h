#pragma once
// Where the console layer meets the window. Painting goes to gfx_console(), the root console
// unless a test paints an off-screen one; flushes, key events and the closed state come from
// gfx_window(), libtcod's root window unless a test installs a GFX_FEED. The frame of the
// screens that wait for a key is a callback that the program sets at start-up.

#include <libtcod.hpp>

#include <functional>

// The console's cap on flushes, set at start-up; an idle frame lasts as long.
constexpr int GFX_FRAMES_PER_SECOND = 60;

class GFX_WINDOW
{
public:
    virtual ~GFX_WINDOW() = default;
    // Draws the root console (and paces the frame).
    virtual void flush() = 0;
    // Lets a frame's time pass without drawing: the pace of a frame with nothing new to show.
    virtual void idle() = 0;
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

// What a screen paints over the whole screen in each of its frames (the line editor's text).
typedef std::function<void()> GFX_OVERLAY;

// One pass of a screen that waits for a key: its frame shown, then one key polled without
// waiting (0 for none).
typedef int (*GFX_FRAMEKEY)(const GFX_OVERLAY &overlay);
// The program's pass, which draws and flushes only when something on the screen changed;
// null restores the plain pass below.
void gfx_setFrameKey(GFX_FRAMEKEY frameKey);
// The whole screen without flushing, for the plain pass (nothing when no redraw is set).
typedef void (*GFX_REDRAW)();
void gfx_setRedraw(GFX_REDRAW redraw);
// One pass of a screen that waits for a key: the program's pass when it set one; else the
// plain pass: the whole screen (the redraw callback), the overlay, a flush and gfx_getKey(false).
int gfx_frameKey(const GFX_OVERLAY &overlay = GFX_OVERLAY());
