#pragma once
// The map view under test: the small levels of the world tests, an off-screen 80x25 console
// and a clock that stands still until the test moves it.

#include "ui/display.h"
#include "world/fixture.h"

#include <gtest/gtest.h>
#include <libtcod.hpp>

#include <cstdint>
#include <string>

class ROOM;

class DISPLAYTEST : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The characters of a screen rectangle, one text row per line, each ending in '\n'.
    std::string block(int x, int y, int w, int h) const;
    // Marks every square of the room in view (or out of it).
    static void see(ROOM *room, bool inView = true);
    // Whether the cell is drawn in the colours of the attribute.
    bool hasAttr(int x, int y, ATTR_NAMES attr) const;
    bool isMemoryGrey(int x, int y) const { return hasAttr(x, y, DISPLAY::MEMORY_ATTR); }

    static int64_t theTime;
    static int64_t fakeClock() { return theTime; }

    TCODConsole myScreen{80, 25};
};
