#pragma once
// The main loop's frame. The whole screen is composed (redrawWorldNoFlush) and flushed only
// when something on it may have changed since the main loop last showed it: a new snapshot,
// new text in the message log, a coin-stack picture with coins elsewhere, a pulse step while a
// pulsing colour is on screen, a visual event alive or waiting, the map view's fade, the
// level-build progress, the menu, popup, examine cursor, console fade or a drawing setting,
// anything else painted on the console meanwhile, a window that lost its picture, or
// frame_invalidate. A frame with nothing changed paints and flushes nothing, and a composed
// frame equal to the one on screen is not flushed; frame_wait then keeps the loop at the
// console's rate, so every animation keeps its pace. UI thread only.

enum FRAME_NAMES
{
    FRAME_SKIPPED,   // nothing it shows changed: nothing painted, nothing flushed
    FRAME_UNCHANGED, // composed, and the same as the frame on screen: not flushed
    FRAME_FLUSHED    // composed and flushed
};

// One frame of the main loop.
FRAME_NAMES frame_show();
// The next frame is composed whatever else holds (after a key, a popup or a question, which
// may have changed what the frame cannot see).
void frame_invalidate();
// Returns when the frame that began at the previous call has had its time (a sixtieth of a
// second, the console's cap); at once after a flush, which the cap paces already.
void frame_wait(bool flushed);
// Forgets the shown frame and its snapshot (shut-down and tests).
void frame_release();
