#pragma once
// A window fed by a program instead of a keyboard: tests queue key events as libtcod would
// send them. It counts as closed once close() was called and every queued event was read, or
// after myFlushLimit flushes, so that no modal loop under test can spin for ever. A feed shows
// no picture: an idle frame counts as a flush of the same one (and in myIdles), so that a
// test's clock, its scripted events and the limit see one frame a pass either way.

#include "console/gfxwindow.h"

#include <deque>

class GFX_FEED : public GFX_WINDOW
{
public:
    void flush() override { myFlushes++; }
    void idle() override
    {
        myIdles++;
        flush();
    }
    bool pollKey(TCOD_key_t &key) override;
    bool isClosed() override
    {
        return (myClosing && myEvents.empty()) || myFlushes >= myFlushLimit;
    }

    void push(const TCOD_key_t &key);
    // A key-down of a key that is no character key.
    void pushKey(TCOD_keycode_t vk);
    // A key-down as libtcod reports it: vk with its unshifted character in c.
    void pushKeyDown(TCOD_keycode_t vk, char c);
    void pushText(const char *text);
    // Each character as a US keyboard sends it: its key-down, then its TEXT event.
    void type(const char *text);
    void close() { myClosing = true; }

    int myFlushes = 0;
    int myIdles = 0;
    int myFlushLimit = 100000;
    bool myClosing = false;
    std::deque<TCOD_key_t> myEvents;
};
