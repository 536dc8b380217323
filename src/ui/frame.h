#pragma once
// The frame of the main loop and of every screen that waits for a key. The whole screen is
// composed (redrawWorldNoFlush, then the screen's overlay) and flushed only when something on
// it may have changed since it was last shown: a new snapshot, new text in the message log, a
// coin-stack picture with coins elsewhere, a pulse step while a pulsing colour is on screen, a
// visual event alive or waiting, the map view's fade, the level-build progress, what the menu
// or popup shows, the examine cursor, console fade or a drawing setting, anything else painted
// on the console meanwhile, a window that lost its picture, or frame_invalidate (a key). A
// frame with nothing changed paints and flushes nothing, and a composed frame equal to the one
// on screen is not flushed; the window's idle frame then keeps the loop at the console's
// rate, so every animation keeps its pace and no loop spins. UI thread only.

#include "console/gfxwindow.h"

enum FRAME_NAMES
{
    FRAME_SKIPPED,   // nothing it shows changed: nothing painted, nothing flushed
    FRAME_UNCHANGED, // composed, and the same as the frame on screen: not flushed
    FRAME_FLUSHED    // composed and flushed
};

// One frame, the overlay painted over the composed screen.
FRAME_NAMES frame_show(const GFX_OVERLAY &overlay = GFX_OVERLAY());
// The next frame is composed whatever else holds (after a key, a popup or a question, which
// may have changed what the frame cannot see).
void frame_invalidate();
// Returns when the frame has had its time: at once after a flush, which the console's cap
// paces, else after the window's idle frame.
void frame_wait(bool flushed);
// One pass of a screen that waits for a key (the program's gfx_frameKey): frame_show,
// frame_wait and one key polled without waiting (0 for none). A key makes the next frame
// composed, since what the screen does with it may change what the frame cannot see.
int frame_key(const GFX_OVERLAY &overlay = GFX_OVERLAY());
// Forgets the shown frame and its snapshot (shut-down and tests).
void frame_release();
