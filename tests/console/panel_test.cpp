/*
 * Checks the text panel: how appended text wraps, indents, scrolls and pauses, and how resizing
 * and shrinking treat the rows and the cursor. Most tests append text and compare the stored rows,
 * joined by bars, with the expected picture; the pause tests also count the keys taken from the
 * feed or the flushes made while waiting. A panel pauses unless myMore is cleared, so a test that
 * appends many lines to a panel of three rows or more either clears it, queues keys or closes the
 * feed.
 */
#include "console/panel.h"
#include "console_fixture.h"

#include <cstring>
#include <vector>

namespace {
class PANELTEST : public CONSOLETEST
{
protected:
    // The panel's rows joined by '|', as stored.
    static std::string rows(const PANEL &panel)
    {
        // A panel of no rows and a panel of one empty row both give an empty string, so tests of
        // those check the height or cursor as well.
        std::string all;
        for (int j = 0; j < panel.myHeight; j++)
            all += std::string(j ? "|" : "") + panel.myLines[j];
        return all;
    }
    // Queues n single-event keys for the pauses to take.
    void queueKeys(int n)
    {
        for (int i = 0; i < n; i++)
            myFeed.pushKey(TCODK_ENTER);
    }
    // Right only while nothing but queueKeys has filled the feed, since it compares queue sizes.
    int keysTaken(int queued) { return queued - int(myFeed.myEvents.size()); }
};

struct WRAPCASE
{
    const char *name;
    // Each entry is a call of its own: a wrap may move a word back only as far as the start of the
    // current call's text. So 12345 followed by 6789abc breaks between the calls, although 6789
    // would still fit in the row.
    std::vector<const char *> appends;
    const char *rows;
};
} // namespace

TEST_F(PANELTEST, WrapsWithinTheTextOfOneCall)
{
    // 10 wide with the default right margin 1: 9 cells of text a row.
    const WRAPCASE cases[] = {
        {"break at the last blank", {"hello world"}, "hello|world||"},
        {"word that does not fit moves whole", {"ab cdefghijk"}, "ab|cdefghijk||"},
        {"word longer than the row is cut", {"abcdefghijklmnop"}, "abcdefghi|jklmnop||"},
        {"blank at the margin is skipped", {"123456789   abc"}, "123456789|abc||"},
        {"earlier call's full row stays", {"123456789", "abc"}, "123456789|abc||"},
        {"earlier call's text is never moved", {"12345", "6789abc"}, "12345|6789abc||"},
        {"break inside the later call", {"12345", "678 abcdef"}, "12345678|abcdef||"},
        {"line feeds", {"a\nb\n\nc"}, "a|b||c"},
        {"text after a line feed wraps too", {"x\nabcdefghijk"}, "x|abcdefghi|jk|"},
    };
    for (const WRAPCASE &c : cases) {
        // A fresh panel for each case; four rows hold every expected result, so nothing scrolls
        // away.
        PANEL panel(10, 4, false);
        panel.myMore = false;
        for (const char *text : c.appends)
            panel.appendText(text, 0);
        EXPECT_EQ(rows(panel), c.rows) << c.name;
    }
}

TEST_F(PANELTEST, IndentStartsEveryNewRow)
{
    PANEL panel(10, 4, false);
    panel.myMore = false;
    panel.setIndent(2);
    // The indent applies to rows started after it is set. Clearing restarts the first row, which
    // would otherwise begin at column 0.
    panel.clear();
    panel.appendText("one two three four", 0);
    // Ten columns less the margin of 1 and the indent of 2 leave 7 cells: "one two" fills them
    // exactly, and "three four" needs 10, so it is split.
    EXPECT_EQ(rows(panel), "  one two|  three|  four|");
}

TEST_F(PANELTEST, RowsTooNarrowForTheIndentStillTakeOneCharacter)
{
    const struct
    {
        // Each case leaves no cell for text: 3 columns less margin 1 and indent 2 is 0. A row must
        // still take one character, or wrapping would never advance. An indent wider than the
        // panel is cut to leave the last column free, so indent 5 in 2 columns gives one blank.
        int width, indent, margin;
        const char *rows;
    } cases[] = {
        {3, 2, 1, "  a|  b|  c|  d"},
        {2, 5, 1, " a| b| c| d"},
        {1, 0, 1, "a|b|c|d"},
        {4, 0, 9, "a|b|c|d"},
    };
    for (const auto &c : cases) {
        PANEL panel(c.width, 4, false);
        panel.myMore = false;
        panel.setIndent(c.indent);
        panel.setRigthMargin(c.margin);
        panel.clear();
        panel.appendText("abcd", 0);
        EXPECT_EQ(rows(panel), c.rows) << c.width << " wide, indent " << c.indent;
    }
}

TEST_F(PANELTEST, PausesEveryHeightMinusTwoLinesOfOneCall)
{
    const struct
    {
        int height;
        bool more;
        const char *text;
        // Height 5 pauses after every 3 lines, so 7 line feeds pause after the third and the
        // sixth. Wraps count like line feeds: 36 letters at 9 a row make three. At height 2 the
        // interval would be 0, and there is no pause at all.
        int pauses;
    } cases[] = {
        {5, true, "1\n2\n3\n4\n5\n6\n7\n", 2},
        {5, true, "1\n2\n", 0},
        {5, true, "abcdefghijklmnopqrstuvwxyz0123456789", 1}, // three wraps
        {3, true, "a\nb\n", 2}, // the pause text's own line end does not pause again
        {2, true, "1\n2\n3\n4\n5\n6\n", 0},
        {5, false, "1\n2\n3\n4\n5\n6\n7\n", 0},
    };
    for (const auto &c : cases) {
        myFeed.myEvents.clear();
        // More keys than any case takes, so an extra pause shows as a wrong count instead of
        // waiting for a key.
        queueKeys(5);
        PANEL panel(10, c.height, false);
        panel.myMore = c.more;
        panel.appendText(c.text, 0);
        EXPECT_EQ(keysTaken(5), c.pauses) << c.height << " rows: " << c.text;
    }
}

TEST_F(PANELTEST, PauseShowsMoreAndWaitsForAKey)
{
    PANEL panel(12, 5, false);
    myFeed.pushKey(TCODK_ENTER);
    panel.appendText("1\n2\n3\n4", 0);
    // The pause text takes a row of its own and stays there; the text goes on below it. Its 10
    // characters fit the 11 cells that 12 columns leave.
    EXPECT_EQ(rows(panel), "1|2|3|-- MORE --|4");
    EXPECT_GE(myFeed.myFlushes, 1);
}

namespace {
// The redraw callback takes no arguments, so the panel to draw is passed through this pointer,
// which must be set before a pause can call it.
PANEL *glbDrawn = nullptr;
void
drawPanel()
{
    glbDrawn->redraw();
}
} // namespace

TEST_F(PANELTEST, PauseRedrawsTheScreenUntilAKeyComes)
{
    PANEL panel(12, 3, false);
    glbDrawn = &panel;
    gfx_setRedraw(drawPanel);
    myFeed.pushKey(TCODK_ENTER);
    // Height 3 pauses after a single line, so this one line feed is enough.
    panel.appendText("a\n", 0);
    EXPECT_EQ(myFeed.myFlushes, 2); // one pass: the redraw's flush and the poll's
    EXPECT_EQ(row(0), "a");
    EXPECT_EQ(row(1), "-- MORE --");
}

TEST_F(PANELTEST, PauseEndsWhenTheWindowIsClosed)
{
    PANEL panel(10, 5, false);
    myFeed.close();
    panel.appendText("1\n2\n3\n4\n5\n6\n7\n8\n9\n", 0);
    // Nine line feeds at one pause per three lines; a closed window ends each wait without a key,
    // after that pass's two flushes.
    EXPECT_EQ(myFeed.myFlushes, 6); // three pauses, one pass each
}

TEST_F(PANELTEST, LineFeedCutsTheRestOfTheRow)
{
    PANEL panel(10, 3, false);
    panel.myMore = false;
    panel.appendText("abcdefgh", 0);
    panel.resize(6, 3);
    // The cursor stood at column 8 and is clamped to the last column, 5. The line feed then cuts
    // the row from there, which drops the f that the resize had kept.
    EXPECT_EQ(panel.myCursorColumn, 5);
    panel.appendText("\nx", 0);
    EXPECT_EQ(rows(panel), "abcde|x|");
}

TEST_F(PANELTEST, ResizeKeepsWhatFitsAndClampsTheCursor)
{
    PANEL panel(10, 5, false);
    panel.myMore = false;
    panel.appendText("abcdefgh\nxyz\n\n\nlast", 0);
    panel.fillRect(0, 0, 10, 5, ATTR_RED);
    panel.resize(5, 3);
    EXPECT_EQ(rows(panel), "abcde|xyz|");
    // The cursor was on row 4, at column 4: the row is clamped to the last one, while the column
    // still fits the new width.
    EXPECT_EQ(panel.myCursorLine, 2);
    EXPECT_EQ(panel.myCursorColumn, 4);
    EXPECT_EQ(panel.myAttrs[1][4], ATTR_RED);
    panel.resize(8, 6);
    EXPECT_EQ(rows(panel), "abcde|xyz||||");
    // Row 2 survived the first resize, but column 6 did not: cells added by growing start in the
    // normal attribute, not in that of their row.
    EXPECT_EQ(panel.myAttrs[2][6], ATTR_NORMAL);
    // A height equal to the cursor row leaves the cursor one row below the last.
    panel.resize(8, 2);
    EXPECT_EQ(panel.myCursorLine, 2);
}

TEST_F(PANELTEST, ShrinkCutsFromTheCursorRowAndRecentres)
{
    PANEL panel(20, 10, false);
    panel.move(4, 6);
    panel.appendText("one\ntwo\n", 0);
    panel.shrinkToFit();
    EXPECT_EQ(panel.myHeight, 2);
    // Eight of ten rows are cut, and half of them is added to the top: 6 + 4 = 10.
    EXPECT_EQ(panel.myY, 10);
    EXPECT_EQ(panel.myCursorLine, 2);
    // The cursor stayed on row 2, just below the shrunken panel; growing it again brings that row
    // back, and the text continues there.
    panel.resize(20, 5);
    panel.appendText("three", 0);
    EXPECT_EQ(rows(panel), "one|two|three||");
}

TEST_F(PANELTEST, AppendBelowTheLastRowScrollsFirst)
{
    PANEL panel(20, 10, false);
    panel.appendText("one\ntwo\n", 0);
    panel.shrinkToFit();
    panel.appendText("x", 0);
    // The cursor was on row 2 of a two-row panel, so the rows move up by one before x is written.
    EXPECT_EQ(rows(panel), "two|x");
    EXPECT_EQ(panel.myCursorLine, 1);
    panel.shrinkToFit(); // cursor on the bottom row: nothing to cut
    EXPECT_EQ(panel.myHeight, 2);
    panel.resize(20, 1);
    panel.newLine();
    EXPECT_EQ(rows(panel), "");
    EXPECT_EQ(panel.myCursorLine, 0);
}

TEST_F(PANELTEST, ShrinkToNoRowsLeavesAPanelThatTakesNothing)
{
    PANEL panel(10, 4, false);
    panel.appendText("abc", 0);
    // The cut starts at the cursor's own row, even when it holds text: with the cursor still on
    // row 0, nothing is left.
    panel.shrinkToFit();
    EXPECT_EQ(panel.myHeight, 0);
    panel.appendText("more\ntext", 0);
    panel.newLine();
    char answer[8] = "X";
    // No key is queued: with no row to edit in, the call must return at once, yet still write an
    // empty answer.
    panel.getString("name?", answer, 7);
    EXPECT_STREQ(answer, "");
    panel.redraw();
    panel.erase();
}

TEST_F(PANELTEST, ScrollingKeepsHistoryAndBringsItBack)
{
    PANEL panel(8, 2, true);
    panel.appendText("a\nb\nc\nd", 0);
    EXPECT_EQ(rows(panel), "c|d");
    // An assertion that stops the test, since the next check reads an entry that must exist.
    ASSERT_EQ(panel.myHistory.entries(), 2);
    EXPECT_STREQ(panel.myHistory(0), "a");
    // History lines count from the oldest: two rows in the history plus cursor row 1.
    EXPECT_EQ(panel.getHistoryLine(), 3);
    // The newest history row returns at the top and leaves the history, while the bottom row, d,
    // is lost.
    panel.scrollDown();
    EXPECT_EQ(rows(panel), "b|c");
    EXPECT_EQ(panel.myHistory.entries(), 1);
    panel.scrollToHistoryLine(0);
    EXPECT_EQ(rows(panel), "a|b");
    EXPECT_EQ(panel.myHistory.entries(), 0);
    // With the history empty, a blank row comes in at the top instead.
    panel.scrollDown();
    EXPECT_EQ(rows(panel), "|a");
    panel.clearHistory();

    PANEL forgetful(8, 2, false);
    forgetful.appendText("a\nb\nc", 0);
    EXPECT_EQ(forgetful.myHistory.entries(), 0);
}

TEST_F(PANELTEST, ClearAndSetCurrentLine)
{
    PANEL panel(10, 3, false);
    panel.myMore = false;
    panel.setIndent(1);
    panel.appendText("abc\ndef", 0);
    EXPECT_EQ(rows(panel), "abc| def|");
    panel.setCurrentLine("xy");
    // The whole row is replaced, its indent included.
    EXPECT_EQ(rows(panel), "abc|xy|");
    panel.setAttr(ATTR_RED);
    panel.clear();
    EXPECT_EQ(rows(panel), " ||");
    // The far corner, never written to, shows that clearing paints every column and row in the
    // current attribute.
    EXPECT_EQ(panel.myAttrs[2][9], ATTR_RED);
    panel.appendText("q", 0);
    EXPECT_EQ(rows(panel), " q||");
}

TEST(PANELDeathTest, APanelWithoutColumnsIsRefused)
{
    // The pattern is matched against what the dying process prints, so it depends on the wording
    // of the constructor's check.
    EXPECT_DEATH(PANEL(0, 3, false), "w >= 1");
}

namespace {
int glbPauses = 0;
int
pauseKeyPass(const GFX_OVERLAY &)
{
    glbPauses++;
    return gfx_pollKey();
}
} // namespace

TEST_F(PANELTEST, PauseWaitsThroughTheProgramsPassWhenItSetOne)
{
    glbPauses = 0;
    PANEL panel(12, 3, false);
    gfx_setFrameKey(pauseKeyPass);
    myFeed.pushKey(TCODK_ENTER);
    panel.appendText("a\n", 0);
    gfx_setFrameKey(nullptr);
    EXPECT_EQ(glbPauses, 1);
    // The program's pass replaces the redraw and both flushes of a plain pass, but the pause text
    // is still stored in the panel.
    EXPECT_EQ(myFeed.myFlushes, 0);
    EXPECT_EQ(rows(panel), "a|-- MORE --|");
}
