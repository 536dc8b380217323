/*
 * Checks the paint calls cell by cell on the off-screen console: clipping at its edges, which
 * parts of a cell each call changes, pulsing, fading and rings. The clipping tests run one shared
 * table of calls and compare snapshots of the whole console. The colour tests compare exact RGB
 * values, so they also fix how fractions are cut off. The pulse is a global factor, which a test
 * sets directly or derives from the fake clock.
 */
#include "console_fixture.h"

#include "defs/gamedef.h"

#include <cmath>
#include <functional>

namespace {
class GFXPAINT : public CONSOLETEST
{
protected:
    // A snapshot of every cell: character and both colours.
    std::string snapshot()
    {
        std::string all;
        for (int y = 0; y < 25; y++)
            for (int x = 0; x < 80; x++) {
                TCODColor f = myScreen.getCharForeground(x, y);
                TCODColor b = myScreen.getCharBackground(x, y);
                // Seven bytes per cell, row by row; the edge test below computes its offsets from
                // this layout.
                all += {char(myScreen.getChar(x, y)),
                        char(f.r),
                        char(f.g),
                        char(f.b),
                        char(b.r),
                        char(b.g),
                        char(b.b)};
            }
        return all;
    }

    // A custom attribute: foreground, background, pulse.
    ATTR_NAMES makeAttr(u8 fr, u8 fg, u8 fb, u8 br, u8 bg, u8 bb, bool pulse)
    {
        int idx = GAMEDEF::createNewAttrDef();
        ATTR_DEF *def = GAMEDEF::attrdef(idx);
        *def = ATTR_DEF{br, bg, bb, fr, fg, fb, pulse};
        return ATTR_NAMES(idx);
    }
};

// The edge test expects every call here to change a cleared cell visibly, so a new entry needs a
// character or colour that differs from a blank one.
const std::function<void(int, int)> glbPaintCalls[] = {
    [](int x, int y) { gfx_printchar(x, y, 'A', ATTR_HILITE); },
    [](int x, int y) { gfx_printchar(x, y, 'B'); },
    [](int x, int y) { gfx_printchar(x, y, 'C', 1, 2, 3); },
    [](int x, int y) { gfx_printchar(x, y, 'D', 1, 2, 3, 4, 5, 6); },
    [](int x, int y) { gfx_printattr(x, y, ATTR_HILITE); },
    [](int x, int y) { gfx_printattrfore(x, y, ATTR_RED); },
    [](int x, int y) { gfx_printattrback(x, y, ATTR_BLACK_ON_RED); },
    [](int x, int y) { gfx_fadefromwhite(x, y, 0.25f); },
};
} // namespace

TEST_F(GFXPAINT, EveryPaintCallSkipsCellsOffTheConsole)
{
    // (80, 0) matters as well as the far cells: without a check on x, a flat index y * 80 + x
    // would paint (0, 1).
    const int outside[][2] = {{-1, 0}, {0, -1}, {80, 0}, {0, 25}, {80, 25}, {-5, -5}, {1000, 3}};
    std::string before = snapshot();
    for (const auto &paint : glbPaintCalls)
        for (const auto &cell : outside)
            paint(cell[0], cell[1]);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GFXPAINT, EveryPaintCallReachesTheEdgeCells)
{
    const int edges[][2] = {{0, 0}, {79, 0}, {0, 24}, {79, 24}};
    for (const auto &paint : glbPaintCalls) {
        // Each call starts from blank cells; otherwise the marks of the previous call could hide a
        // call that paints nothing.
        myScreen.clear();
        std::string before = snapshot();
        for (const auto &cell : edges)
            paint(cell[0], cell[1]);
        std::string after = snapshot();
        for (const auto &cell : edges) {
            // Cell (79, 24) starts at (24 * 80 + 79) * 7 = 13993, and its seven bytes end exactly
            // at the snapshot's 14000.
            size_t at = size_t(cell[1] * 80 + cell[0]) * 7;
            EXPECT_NE(after.substr(at, 7), before.substr(at, 7)) << cell[0] << "," << cell[1];
        }
    }
}

TEST_F(GFXPAINT, AttributesSetCharacterAndBothColours)
{
    gfx_printchar(3, 4, 'x', ATTR_BLACK_ON_RED);
    EXPECT_EQ(myScreen.getChar(3, 4), 'x');
    EXPECT_TRUE(hasAttr(3, 4, ATTR_BLACK_ON_RED));

    // Without an attribute only the character changes; the cell keeps the colours of the call
    // before.
    gfx_printchar(3, 4, 'y');
    EXPECT_EQ(myScreen.getChar(3, 4), 'y');
    EXPECT_TRUE(hasAttr(3, 4, ATTR_BLACK_ON_RED));

    // Foreground and background calls must leave each other's half alone, so the red background
    // survives the first and white text the second.
    gfx_printattrfore(3, 4, ATTR_WHITE);
    EXPECT_EQ(myScreen.getCharForeground(3, 4), TCODColor(255, 255, 255));
    EXPECT_EQ(myScreen.getCharBackground(3, 4), TCODColor(255, 0, 0));
    gfx_printattrback(3, 4, ATTR_BLACK_ON_SKY);
    EXPECT_EQ(myScreen.getCharBackground(3, 4), TCODColor(64, 196, 255));
    gfx_printattr(3, 4, ATTR_HILITE);
    EXPECT_TRUE(hasAttr(3, 4, ATTR_HILITE));
    EXPECT_EQ(myScreen.getChar(3, 4), 'y');

    gfx_printchar(5, 5, 'z', 10, 20, 30);
    EXPECT_EQ(myScreen.getCharForeground(5, 5), TCODColor(10, 20, 30));
    EXPECT_EQ(myScreen.getCharBackground(5, 5), TCODColor(0, 0, 0));
}

TEST_F(GFXPAINT, PulseScalesTruncatesAndClampsTheForegroundOnly)
{
    ATTR_NAMES pulsed = makeAttr(200, 100, 3, 40, 50, 60, true);
    ATTR_NAMES steady = makeAttr(200, 100, 3, 40, 50, 60, false);
    // Fractions are cut off and results held to 0..255: 3 * 0.5 gives 1, 3 * 1.5 gives 4, 200 *
    // 1.5 = 300 gives 255, and a negative pulse gives 0.
    const struct
    {
        float pulse;
        TCODColor fore;
    } cases[] = {{1.0f, {200, 100, 3}}, {0.5f, {100, 50, 1}}, {1.5f, {255, 150, 4}},
                 {0.0f, {0, 0, 0}},     {-1.0f, {0, 0, 0}},   {3.0f, {255, 255, 9}}};
    for (const auto &c : cases) {
        glbPulseVal = c.pulse;
        gfx_printchar(0, 0, '*', pulsed);
        gfx_printattrfore(1, 0, pulsed);
        gfx_printattr(2, 0, pulsed);
        // Cells 0 to 2 cover the three calls that pulse the foreground. Cell 3 has the same
        // colours without pulsing, and cell 4 shows that a background call ignores the pulse.
        gfx_printchar(3, 0, '*', steady);
        gfx_printattrback(4, 0, pulsed);
        for (int x = 0; x < 3; x++) {
            EXPECT_EQ(myScreen.getCharForeground(x, 0), c.fore) << "pulse " << c.pulse;
        }
        EXPECT_EQ(myScreen.getCharBackground(0, 0), TCODColor(40, 50, 60));
        EXPECT_EQ(myScreen.getCharForeground(3, 0), TCODColor(200, 100, 3));
        EXPECT_EQ(myScreen.getCharBackground(4, 0), TCODColor(40, 50, 60));
    }
}

TEST_F(GFXPAINT, PulseFollowsTheClockAndRepeatsEveryMinute)
{
    gfx_init();
    float seen[5];
    const int64_t times[5] = {0, 1234, 7000, 31500, 59999};
    bool varies = false;
    for (int i = 0; i < 5; i++) {
        setTime(times[i]);
        gfx_updatepulsetime();
        seen[i] = glbPulseVal;
        EXPECT_TRUE(std::isfinite(seen[i]));
        varies |= seen[i] != seen[0];
        // Seven whole minutes later the value must be the same: 1234 and 421234 both leave 1234
        // modulo 60000.
        setTime(times[i] + 60000 * 7);
        gfx_updatepulsetime();
        EXPECT_FLOAT_EQ(glbPulseVal, seen[i]) << times[i];
    }
    // A constant pulse would pass the repeat check too, so at least one time must differ from the
    // first.
    EXPECT_TRUE(varies);
    gfx_shutdown();
}

TEST_F(GFXPAINT, FadeFromWhiteGoesThroughGreyToTheColour)
{
    // Foreground (30, 60, 90): grey 60; background (255, 0, 3): grey 86.
    const struct
    {
        float t;
        TCODColor fore, back;
    } cases[] = {
        {0.0f, {255, 255, 255}, {255, 255, 255}},  {0.25f, {157, 157, 157}, {170, 170, 170}},
        {0.5f, {60, 60, 60}, {86, 86, 86}},        {0.75f, {45, 60, 75}, {170, 43, 44}},
        {1.0f, {30, 60, 90}, {255, 0, 3}},         {1.5f, {30, 60, 90}, {255, 0, 3}},
        {-0.5f, {255, 255, 255}, {255, 255, 255}},
    };
    for (const auto &c : cases) {
        // Painted anew each round, because the fade reads the cell's current colours and
        // overwrites them.
        gfx_printchar(7, 7, '#', 30, 60, 90, 255, 0, 3);
        gfx_fadefromwhite(7, 7, c.t);
        EXPECT_EQ(myScreen.getCharForeground(7, 7), c.fore) << "t " << c.t;
        EXPECT_EQ(myScreen.getCharBackground(7, 7), c.back) << "t " << c.t;
        EXPECT_EQ(myScreen.getChar(7, 7), '#');
    }
}

TEST_F(GFXPAINT, RingLeavesOutSidesOnRowOrColumnZero)
{
    // Box at (1, 1), 3 x 2: its left side would be column 0, its top side row 0.
    gfx_printring(1, 1, 3, 2, '#', ATTR_NORMAL);
    EXPECT_EQ(block(0, 0, 6, 4), "    # \n"
                                 "    # \n"
                                 "    # \n"
                                 "##### \n");
    myScreen.clear();
    // Box columns 2 to 3 and row 2 put the ring on columns 1 to 4 and rows 1 to 3, so all four
    // sides show.
    gfx_printring(2, 2, 2, 1, '*', ATTR_NORMAL);
    EXPECT_EQ(block(0, 0, 6, 5), "      \n"
                                 " **** \n"
                                 " *  * \n"
                                 " **** \n"
                                 "      \n");
    myScreen.clear();
    // At the right and bottom edges the ring falls off the console.
    gfx_printring(78, 23, 2, 2, '+', ATTR_NORMAL);
    EXPECT_EQ(block(76, 21, 4, 4), "    \n"
                                   " +++\n"
                                   " +  \n"
                                   " +  \n");
}
