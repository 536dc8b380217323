/*
 * Drives CHOOSER through its public calls and reads back its state and the cells it draws. The
 * fixture fills the list with numbered items, sends keys, and reads the first column or a whole
 * row of the box from the off-screen console. Box size is read straight after choices or headers
 * change, but myScroll only after a redraw, since drawing is what brings the selection into view.
 */
#include "console/chooser.h"
#include "console_fixture.h"

#include <string>

namespace {
class CHOOSERTEST : public CONSOLETEST
{
protected:
    void fill(int count)
    {
        // Labels are five characters wide up to item9 and six from item10 on; the width checks
        // depend on this.
        for (int i = 0; i < count; i++)
            myChooser.appendChoice(("item" + std::to_string(i)).c_str(), 0);
    }
    // Draws the chooser; returns the first character of every box row.
    std::string column()
    {
        // Cleared first, so marks left by an earlier draw can't pass for new ones.
        myScreen.clear();
        myChooser.redraw();
        std::string marks;
        for (int k = 0; k < myChooser.myHeight; k++)
            marks += char(myScreen.getChar(myChooser.getX(), myChooser.getY() + k));
        return marks;
    }
    // The text of box row k, as drawn.
    std::string boxRow(int k)
    {
        std::string text;
        for (int m = 0; m < myChooser.myWidth; m++)
            text += char(myScreen.getChar(myChooser.getX() + m, myChooser.getY() + k));
        return text;
    }
    int press(int key)
    {
        // processKey zeroes a key it uses through its reference parameter. Here that is press's
        // own copy, so the callers' tables stay intact.
        myChooser.processKey(key);
        return myChooser.getChoice();
    }

    CHOOSER myChooser;
};
} // namespace

TEST_F(CHOOSERTEST, AppendGrowsTheBoxUpToTwentyOneRows)
{
    // The labels run from 0 to 24 characters, so the longest gives the width 24, while 25 choices
    // stop at 21 rows.
    for (int i = 0; i < 25; i++)
        EXPECT_EQ(myChooser.appendChoice(std::string(i, 'x').c_str(), 0), i);
    EXPECT_EQ(myChooser.myHeight, 21);
    EXPECT_EQ(myChooser.myWidth, 24);
    myChooser.clear();
    EXPECT_EQ(myChooser.myHeight, 0);
    EXPECT_EQ(myChooser.myWidth, 0);
    EXPECT_EQ(myChooser.getChoice(), -1);
    // Indent and right margin both count towards the width: 2 + 3 for the label + 3 = 8.
    myChooser.setIndent(2);
    myChooser.setRigthMargin(3);
    myChooser.appendChoice("abc", 0);
    EXPECT_EQ(myChooser.myWidth, 8);
}

TEST_F(CHOOSERTEST, HeaderLinesChangeTheHeight)
{
    fill(5);
    // A carriage return with its newline ends one line, not two: 3 header lines + 5 choices = 8
    // rows.
    myChooser.setPrequel("one\ntwo\r\nthree");
    EXPECT_EQ(myChooser.myHeight, 8);
    // The new header replaces the old one: 1 + 5 = 6 rows, and its 20 characters outgrow the 5 of
    // the choices.
    myChooser.setPrequel("a much longer header");
    EXPECT_EQ(myChooser.myHeight, 6);
    EXPECT_EQ(myChooser.myWidth, 20);
    // The last newline ends a line without opening another, so the header is "question" and one
    // empty line.
    myChooser.setPrequel("question\n\n");
    EXPECT_EQ(myChooser.myPrequel.entries(), 2);
    EXPECT_STREQ(myChooser.myPrequel(1), "");
    myChooser.setPrequel(nullptr);
    EXPECT_EQ(myChooser.myHeight, 5);
}

TEST_F(CHOOSERTEST, SetChoiceClamps)
{
    // On an empty list the request for 3 gives 0, not the -1 that clear and setNoChoice leave.
    myChooser.setChoice(3);
    EXPECT_EQ(myChooser.getChoice(), 0);
    fill(4);
    const int cases[][2] = {{-5, 0}, {100, 3}, {2, 2}};
    for (const auto &c : cases) {
        myChooser.setChoice(c[0]);
        EXPECT_EQ(myChooser.getChoice(), c[1]) << c[0];
    }
    myChooser.setNoChoice();
    EXPECT_EQ(myChooser.getChoice(), -1);
}

TEST_F(CHOOSERTEST, KeysMoveTheSelection)
{
    fill(25);
    // Single steps wrap at both ends (0 up to 24, 24 down to 0). Page keys move by 10 and stop at
    // the ends instead: 15 to 5, but 2 to 0 and 20 to 24.
    const struct
    {
        int from, key, to;
    } cases[] = {
        {0, GFX_KEYUP, 24},
        {24, GFX_KEYDOWN, 0},
        {5, 'k', 4},
        {5, 'j', 6},
        {5, '8', 4},
        {5, '2', 6},
        {2, GFX_KEYPAGEUP, 0},
        {15, GFX_KEYPAGEUP, 5},
        {20, GFX_KEYPAGEDOWN, 24},
        {3, GFX_KEYPAGEDOWN, 13},
        {17, GFX_KEYHOME, 0},
        {3, GFX_KEYEND, 24},
    };
    for (const auto &c : cases) {
        myChooser.setChoice(c.from);
        EXPECT_EQ(press(c.key), c.to) << "from " << c.from << " key " << c.key;
    }
    myChooser.setChoice(4);
    // A key the chooser doesn't use must stay in the variable for other handlers; a used one is
    // set to 0.
    int key = 'h';
    EXPECT_FALSE(myChooser.processKey(key));
    EXPECT_EQ(key, 'h');
    key = GFX_KEYDOWN;
    EXPECT_TRUE(myChooser.processKey(key));
    EXPECT_EQ(key, 0);
}

TEST_F(CHOOSERTEST, KeysWithoutChoicesChangeNothing)
{
    for (int key : {int(GFX_KEYUP), int(GFX_KEYDOWN), int(GFX_KEYPAGEUP), int(GFX_KEYPAGEDOWN),
                    int(GFX_KEYHOME), int(GFX_KEYEND)}) {
        // Even with nothing to select, these keys count as used, and the choice stays -1.
        int used = key;
        EXPECT_TRUE(myChooser.processKey(used));
        EXPECT_EQ(myChooser.getChoice(), -1);
    }
    myChooser.redraw();
    myChooser.appendChoice("only", 0);
    EXPECT_EQ(press(GFX_KEYEND), 0);
    // With one choice, wrapping up from 0 lands on 0 again.
    EXPECT_EQ(press(GFX_KEYUP), 0);
}

TEST_F(CHOOSERTEST, LongListsScrollWithMarks)
{
    // Two header rows leave 19 of the 21 rows for the list, so 18 choices fit above a "V" row.
    myChooser.move(10, 0, CHOOSER::JUSTIFY_LEFT, CHOOSER::JUSTIFY_LEFT);
    myChooser.setPrequel("Pick\none");
    fill(30);
    ASSERT_EQ(myChooser.myHeight, 21);
    const std::string header = "Po";
    myChooser.setChoice(0);
    EXPECT_EQ(column(), header + std::string(18, 'i') + "V");
    // Down to the last row above the "V" row: no scrolling yet.
    myChooser.setChoice(17);
    EXPECT_EQ(column(), header + std::string(18, 'i') + "V");
    EXPECT_EQ(myChooser.myScroll, 0);
    // One further: a "^" row appears and the selection stays above the "V" row.
    myChooser.setChoice(18);
    // Box row r stands for choice myScroll + r - 2. With a scroll of 1 the "^" covers choice 1 on
    // row 2, and row 19 shows 1 + 19 - 2 = 18.
    EXPECT_EQ(column(), header + "^" + std::string(17, 'i') + "V");
    EXPECT_EQ(myChooser.myScroll, 1);
    EXPECT_EQ(boxRow(19), "item18");
    // End: the last choice on the last row, no "V" row.
    press(GFX_KEYEND);
    EXPECT_EQ(column(), header + "^" + std::string(18, 'i'));
    EXPECT_EQ(boxRow(20), "item29");
    // A selection hidden under the "^" row scrolls back to the row below it.
    ASSERT_EQ(myChooser.myScroll, 11);
    myChooser.setChoice(11);
    // Called for its redraw, which moves the scroll; the marks aren't needed.
    column();
    EXPECT_EQ(myChooser.myScroll, 10);
    EXPECT_EQ(boxRow(3), "item11");
    press(GFX_KEYHOME);
    EXPECT_EQ(column(), header + std::string(18, 'i') + "V");
    EXPECT_EQ(myChooser.myScroll, 0);
    // Wrapping up from the first choice shows the last.
    press(GFX_KEYUP);
    column();
    EXPECT_EQ(boxRow(20), "item29");
}

TEST_F(CHOOSERTEST, RowsShowIndentBarsAndColours)
{
    myChooser.setAttr(ATTR_NORMAL, ATTR_HILITE, ATTR_RED, ATTR_GREEN);
    myChooser.move(10, 5, CHOOSER::JUSTIFY_LEFT, CHOOSER::JUSTIFY_LEFT);
    myChooser.setIndent(1);
    // With no minimum, the width is the indent plus the longest label: 1 + 20 = 21.
    myChooser.myMinWidth = 0;
    myChooser.appendChoice("half of twenty cells", 50);
    // A choice keeps the normal attribute in force when it was appended: row 0 stays ATTR_NORMAL
    // past its bar, and only later rows turn yellow.
    myChooser.myNormalAttr = ATTR_YELLOW;
    myChooser.appendChoice("b", 0);
    myChooser.appendChoice("c", 100);
    ASSERT_EQ(myChooser.myWidth, 21);
    // The selected row draws its bar in the fourth attribute, not the third. At 100 percent, (100
    // * 21 + 50) / 100 = 21 cells, the full width.
    myChooser.setChoice(2);
    myChooser.redraw();
    EXPECT_EQ(boxRow(0), " half of twenty cells");
    // (50 * 21 + 50) / 100 = 11 bar cells.
    for (int m = 0; m < 21; m++)
        EXPECT_TRUE(hasAttr(10 + m, 5, m < 11 ? ATTR_RED : ATTR_NORMAL)) << m;
    EXPECT_TRUE(hasAttr(10, 6, ATTR_YELLOW));
    for (int m = 0; m < 21; m++)
        EXPECT_TRUE(hasAttr(10 + m, 7, ATTR_GREEN)) << m;
}

TEST_F(CHOOSERTEST, JustifyPlacesTheBoxAroundTheAnchor)
{
    fill(4); // 5 wide, 4 high
    const struct
    {
        CHOOSER::Justify h, v;
        int x, y;
    } cases[] = {
        {CHOOSER::JUSTIFY_LEFT, CHOOSER::JUSTIFY_LEFT, 40, 12},
        {CHOOSER::JUSTIFY_CENTER, CHOOSER::JUSTIFY_CENTER, 38, 10},
        {CHOOSER::JUSTIFY_RIGHT, CHOOSER::JUSTIFY_RIGHT, 35, 8},
    };
    // Centring subtracts half the size, rounded down: 40 - 5 / 2 = 38 and 12 - 4 / 2 = 10. Right
    // justification subtracts all of it: 35 and 8.
    for (const auto &c : cases) {
        myChooser.move(40, 12, c.h, c.v);
        EXPECT_EQ(myChooser.getX(), c.x);
        EXPECT_EQ(myChooser.getY(), c.y);
        myScreen.clear();
        myChooser.redraw();
        EXPECT_EQ(myScreen.getChar(c.x, c.y), 'i');
    }
}

TEST_F(CHOOSERTEST, BorderAndClippingAtTheEdges)
{
    myChooser.setBorder(true, '#', ATTR_RED);
    // The border lies one cell outside the box, so its left side would be column 0 and its top row
    // 0; both are left out.
    myChooser.move(1, 1, CHOOSER::JUSTIFY_LEFT, CHOOSER::JUSTIFY_LEFT);
    myChooser.appendChoice("ab", 0);
    myChooser.setChoice(0);
    myChooser.redraw();
    EXPECT_EQ(block(0, 0, 4, 3), "   #\n"
                                 " ab#\n"
                                 "####\n");
    myScreen.clear();
    fill(6);
    // Only columns 78 and 79 and rows 23 and 24 are on the console, so two characters of "ab" and
    // "item0" show and the right and bottom borders vanish.
    myChooser.move(78, 23, CHOOSER::JUSTIFY_LEFT, CHOOSER::JUSTIFY_LEFT);
    myChooser.redraw();
    EXPECT_EQ(block(77, 22, 3, 3), "###\n"
                                   "#ab\n"
                                   "#it\n");
}
