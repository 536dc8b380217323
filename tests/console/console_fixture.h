#pragma once
// The console layer under test: an off-screen 80x25 console, a fed window, the built-in
// colours and a clock that stands still until a test moves it.

#include "console/gfxengine.h"
#include "console/gfxfeed.h"

#include <gtest/gtest.h>
#include <libtcod.hpp>

#include <cstdint>
#include <string>

class CONSOLETEST : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The characters of screen row y, trailing blanks removed.
    std::string row(int y);
    // The characters of a rectangle, one text row per screen row.
    std::string block(int x, int y, int w, int h);
    // Whether the cell shows the attribute's colours (foreground unpulsed).
    bool hasAttr(int x, int y, ATTR_NAMES attr);

    static void setTime(int64_t ms) { theTime = ms; }
    static int64_t fakeClock() { return theTime; }
    static int64_t theTime;

    TCODConsole myScreen{80, 25};
    GFX_FEED myFeed;
};
