/*
 * Checks what PANEL puts on the screen: padded rows, attributes, the ring, clipping at the edges,
 * and the string editor at the cursor. appendText and fillRect change the panel's own rows and
 * attributes; redraw then copies them to the place given by move, so the drawing tests compare the
 * screen after it.
 */
#include "console/panel.h"
#include "console_fixture.h"

#include <string>

namespace {
class PANELDRAW : public CONSOLETEST
{
};
} // namespace

TEST_F(PANELDRAW, DrawsRowsPaddedInTheirColours)
{
    PANEL panel(4, 2, false);
    panel.move(2, 1);
    panel.appendText("ab", 0);
    // Panel columns 1 and 2 become screen columns 3 and 4 after the move to (2, 1); the height of
    // 5 is cut to the two rows.
    panel.fillRect(1, 0, 2, 5, ATTR_RED);
    panel.redraw();
    EXPECT_EQ(block(0, 0, 8, 4), "        \n"
                                 "  ab    \n"
                                 "        \n"
                                 "        \n");
    EXPECT_TRUE(hasAttr(2, 1, ATTR_NORMAL));
    EXPECT_TRUE(hasAttr(3, 1, ATTR_RED));
    EXPECT_TRUE(hasAttr(4, 1, ATTR_RED)); // a padding blank in its cell's colour
    EXPECT_TRUE(hasAttr(4, 2, ATTR_RED));
    EXPECT_TRUE(hasAttr(5, 2, ATTR_NORMAL));
}

TEST_F(PANELDRAW, FillRectIsClippedToThePanel)
{
    PANEL panel(4, 3, false);
    // This covers columns -2 to 0 and rows -1 to 0, so just cell (0, 0) remains; the next call
    // keeps just (3, 2).
    panel.fillRect(-2, -1, 3, 2, ATTR_RED);
    panel.fillRect(3, 2, 9, 9, ATTR_GREEN);
    int red = 0, green = 0;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++) {
            red += panel.myAttrs[j][i] == ATTR_RED;
            green += panel.myAttrs[j][i] == ATTR_GREEN;
        }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(panel.myAttrs[0][0], ATTR_RED);
    EXPECT_EQ(green, 1);
    EXPECT_EQ(panel.myAttrs[2][3], ATTR_GREEN);
}

TEST_F(PANELDRAW, NoPaddingLeavesTheCellsAfterTheText)
{
    for (int x = 0; x < 10; x++)
        myScreen.setChar(x, 0, 'Z');
    PANEL panel(6, 1, false);
    panel.myNoPadding = true;
    panel.appendText("ab", 0);
    panel.redraw();
    EXPECT_EQ(row(0), "abZZZZZZZZ");
}

TEST_F(PANELDRAW, RingLeavesOutTheSidesOnColumnAndRowZero)
{
    PANEL panel(3, 2, false);
    panel.move(1, 1);
    panel.setBorder(true, '#', ATTR_RED);
    panel.appendText("ab", 0);
    panel.redraw();
    // The left and top sides would fall on column 0 and row 0 and are left out, but the right and
    // bottom sides keep their corners there.
    EXPECT_EQ(block(0, 0, 6, 4), "    # \n"
                                 " ab # \n"
                                 "    # \n"
                                 "##### \n");
    EXPECT_TRUE(hasAttr(4, 0, ATTR_RED));

    myScreen.clear();
    PANEL inside(3, 1, false);
    inside.move(2, 2);
    inside.setBorder(true, '*', ATTR_RED);
    inside.redraw();
    EXPECT_EQ(block(0, 0, 7, 5), "       \n"
                                 " ***** \n"
                                 " *   * \n"
                                 " ***** \n"
                                 "       \n");
    inside.erase();
    EXPECT_EQ(block(0, 0, 7, 5), "       \n"
                                 "       \n"
                                 "       \n"
                                 "       \n"
                                 "       \n");
    EXPECT_TRUE(hasAttr(1, 1, ATTR_NORMAL));
    EXPECT_TRUE(hasAttr(3, 2, ATTR_NORMAL));
}

TEST_F(PANELDRAW, PanelsReachingPastTheEdgeAreClipped)
{
    PANEL panel(6, 4, false);
    panel.myMore = false;
    // Two columns hang off the left and two rows off the bottom, so "abcde" shows as "cde", one
    // padding blank and the ring.
    panel.move(-2, 23);
    panel.setBorder(true, '#', ATTR_NORMAL);
    panel.appendText("abcde\nfghij", 0);
    panel.redraw();
    EXPECT_EQ(block(0, 22, 6, 3), "##### \n"
                                  "cde # \n"
                                  "hij # \n");
    // Now panel row 1 falls on screen row 0, and columns 76 to 79 hold its first four characters.
    panel.move(76, -1);
    panel.redraw();
    EXPECT_EQ(block(75, 0, 5, 1), "#fghi\n");
}

TEST_F(PANELDRAW, GetStringTypesAtTheCursorWithinTheWidth)
{
    PANEL panel(20, 5, false);
    panel.move(5, 5);
    myFeed.type("bob");
    myFeed.pushKey(TCODK_ENTER);
    char answer[11];
    panel.getString("Name? ", answer, 10);
    EXPECT_STREQ(answer, "bob");
    EXPECT_STREQ(panel.myLines[0], "Name? bob");
    EXPECT_EQ(panel.myCursorLine, 1);
    EXPECT_EQ(row(5), "     Name? bob");

    PANEL narrow(10, 3, false);
    narrow.myMore = false;
    myFeed.type("abcdef");
    myFeed.pushKey(TCODK_ENTER);
    narrow.getString("Name? ", answer, 10);
    // The prompt takes 6 of 10 columns, which leaves 4 cells: "abc" stays and the last cell takes
    // d, e and f in turn.
    EXPECT_STREQ(answer, "abcf");
}
