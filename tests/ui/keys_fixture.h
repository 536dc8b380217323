#pragma once
// The UI under test: the real screen objects on an off-screen console, keys from a feed, a
// clock that moves only when the screen is flushed, and an engine whose thread is stopped, so
// that its command queue only collects what the UI posts and its snapshot is whatever level
// the test publishes.

#include "console/gfxfeed.h"
#include "display_fixture.h"
#include "sim/engine.h"

#include <string>
#include <vector>

class MOB;

// A key feed whose every flush moves the fixture's clock by myStepMs.
class CLOCKFEED : public GFX_FEED
{
public:
    void flush() override;
    int myStepMs = 0;
    int64_t *myClock = nullptr;
};

class UITEST : public DISPLAYTEST
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A level of one room, the avatar at (3, 2) with 40 hit points, published.
    MOB *publishRoom();
    // Makes the level the engine's snapshot (the engine takes a reference).
    void publish(MAP *map);
    // A redraw, so that glbMap is the published level; its avatar.
    MOB *avatar();
    // Takes every command posted so far.
    std::vector<COMMAND> commands();
    // The message log's rows as one line, every run of blanks and line ends one blank.
    std::string log() const;
    // Every row of the screen, joined by '\n'.
    std::string screen() const;

    // Keys as libtcod sends them.
    void pressKey(TCOD_keycode_t vk) { myFeed.pushKey(vk); }
    void type(const char *text) { myFeed.type(text); }

    CLOCKFEED myFeed;
    ENGINE *myEngine = nullptr;
    MAP *myLevel = nullptr;
};
