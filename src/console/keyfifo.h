#pragma once
// A first-in first-out ring of key events of a fixed size, allocated with its owner and never
// grown. The root window empties SDL's queue into it on every poll and hands the events out
// one at a time, so that SDL never keeps more than a frame's events (SDL holds on to every
// queue entry it ever allocated). A full ring drops further events, as a full keyboard
// buffer does.

#include <libtcod.hpp>

class GFX_KEYFIFO
{
public:
    // Events, not presses: a character key gives its key-down and its TEXT event. Far above
    // any typeahead of a player.
    static constexpr int CAPACITY = 1024;

    // False when the ring is full and the event was dropped.
    bool push(const TCOD_key_t &key);
    // The oldest event; false when there is none.
    bool pop(TCOD_key_t &key);
    void clear();
    int size() const { return myCount; }

private:
    TCOD_key_t myKeys[CAPACITY];
    int myFirst = 0;
    int myCount = 0;
};
