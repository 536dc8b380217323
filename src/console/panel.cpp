// PANEL: storage, appending with word wrap, scrolling and the history.

#include "console/panel.h"

#include "core/assert.h"

#include <algorithm>
#include <cstring>

PANEL::PANEL(int w, int h, bool keepHistory)
    : myLines(nullptr), myX(0), myY(0), myWidth(w), myHeight(h), myCursorLine(0), myCursorColumn(0),
      myIndent(0), myRightMargin(1), myAttrs(nullptr), myMore(true), myBorder(false),
      myBorderAttr(ATTR_NORMAL), myBorderSymbol(' '), myNoPadding(false),
      myCurrentAttr(ATTR_NORMAL), myKeepHistory(keepHistory)
{
    // Runs after the initialisers because it fills the rows with myCurrentAttr.
    allocate(w, h);
}

PANEL::~PANEL()
{
    deleteData();
}

// Overwrites the row pointers without freeing them, so a caller with rows must save them first, as
// resize does. Rows start zeroed, which makes them empty strings, and have spare bytes beyond w
// for the ending zero of a full row.
void
PANEL::allocate(int w, int h)
{
    ORB_ASSERT(w >= 1 && h >= 0);
    myWidth = w;
    myHeight = h;
    myLines = new char *[h];
    myAttrs = new ATTR_NAMES *[h];
    for (int j = 0; j < h; j++) {
        myLines[j] = new char[w + 10]();
        myAttrs[j] = new ATTR_NAMES[w];
        std::fill(myAttrs[j], myAttrs[j] + w, myCurrentAttr);
    }
}

void
PANEL::deleteData()
{
    AUTOLOCK guard(myLock);
    for (int j = 0; myLines && j < myHeight; j++) {
        delete[] myLines[j];
        delete[] myAttrs[j];
    }
    delete[] myLines;
    delete[] myAttrs;
    // With null pointers a second call finds no rows to free.
    myLines = nullptr;
    myAttrs = nullptr;
    clearHistory();
}

void
PANEL::move(int x, int y)
{
    AUTOLOCK guard(myLock);
    myX = x;
    myY = y;
}

void
PANEL::setIndent(int indent)
{
    AUTOLOCK guard(myLock);
    myIndent = indent;
}

void
PANEL::setRigthMargin(int margin)
{
    AUTOLOCK guard(myLock);
    myRightMargin = margin;
}

void
PANEL::setBorder(bool on, u8 symbol, ATTR_NAMES attr)
{
    AUTOLOCK guard(myLock);
    myBorder = on;
    myBorderSymbol = symbol;
    myBorderAttr = attr;
}

// Recolours every row already written and sets the colour of later text.
void
PANEL::setAttr(ATTR_NAMES attr)
{
    AUTOLOCK guard(myLock);
    myCurrentAttr = attr;
    for (int j = 0; j < myHeight; j++)
        std::fill(myAttrs[j], myAttrs[j] + myWidth, attr);
}

void
PANEL::clearRow(int row)
{
    myLines[row][0] = 0;
    std::fill(myAttrs[row], myAttrs[row] + myWidth, myCurrentAttr);
}

// Leaves at least one column for text: width 10 with indent 12 gives 9.
int
PANEL::indentColumns() const
{
    return std::clamp(myIndent, 0, myWidth - 1);
}

// The column at which a row counts as full. It lies past the indent, so each row takes at least
// one character, and never past the width. Width 10 and margin 1 give 9; margin 20 with indent 3
// gives 4.
int
PANEL::wrapColumn() const
{
    return std::min(std::max(myWidth - myRightMargin, indentColumns() + 1), myWidth);
}

void
PANEL::writeChar(char c)
{
    ORB_ASSERT(myCursorColumn < myWidth);
    myLines[myCursorLine][myCursorColumn] = c;
    // The row stays a valid string after each character; in the last column this zero uses the
    // spare bytes.
    myLines[myCursorLine][myCursorColumn + 1] = 0;
    myAttrs[myCursorLine][myCursorColumn] = myCurrentAttr;
    myCursorColumn++;
}

// The cursor may stand below the last row after shrinkToFit. Scrolling is put off until something
// is written, and each scrollUp brings the cursor one row nearer.
void
PANEL::scrollIntoRows()
{
    while (myHeight > 0 && myCursorLine >= myHeight)
        scrollUp();
}

void
PANEL::appendText(const char *text, int linesSoFar)
{
    if (!text)
        return;
    // newLine and scrollUp lock again further down, so the lock must be one its holder can take
    // twice.
    AUTOLOCK guard(myLock);
    appendLocked(text, linesSoFar, true);
}

// The caller holds the lock. Returns the number of lines since the last pause, which counts on
// from the number passed in.
int
PANEL::appendLocked(const char *text, int lines, bool mayPause)
{
    scrollIntoRows();
    if (!myHeight)
        return lines;
    const char *p = text;
    int start = myCursorColumn; // where this call's text begins on the cursor row
    while (*p) {
        if (*p == '\n') {
            myLines[myCursorLine][myCursorColumn] = 0;
            p++;
        } else if (myCursorColumn >= wrapColumn()) {
            // May step back in the text, so that a word moved to the next row is read and written
            // again there.
            p = wrapRow(p, start);
        } else {
            writeChar(*p++);
            continue;
        }
        newLine();
        lines = pauseCheck(lines + 1, mayPause);
        start = myCursorColumn;
    }
    return lines;
}

// Ends a full row and returns where the text goes on. With a wrap column of 9, "hello world" has
// filled the row with "hello wor"; the scan stops at c = 6, the row is cut at 5 and p goes back 3
// to the "w", so the rows read "hello" and "world".
const char *
PANEL::wrapRow(const char *p, int start)
{
    int cut = myCursorColumn;
    if (*p != ' ') {
        // Back to the last blank of this call's text on the row. Without one the word moves
        // whole, unless it began at the indent: then no row could hold it, so it is cut here.
        int c = myCursorColumn;
        while (c > start && myLines[myCursorLine][c - 1] != ' ')
            c--;
        if (c > start) {
            cut = c - 1;
            p -= myCursorColumn - c;
        } else if (start != indentColumns()) {
            cut = start;
            p -= myCursorColumn - start;
        }
    }
    myLines[myCursorLine][cut] = 0;
    // The blanks at the break are dropped, so the next row begins with a word.
    while (*p == ' ')
        p++;
    return p;
}

// Allows height - 2 lines between pauses: at height 10 the eighth new line waits for a key and the
// count restarts. Panels of one or two rows never pause.
int
PANEL::pauseCheck(int lines, bool mayPause)
{
    if (myHeight <= 2)
        return 0;
    if (lines < myHeight - 2)
        return lines;
    if (mayPause)
        awaitKey();
    return 0;
}

void
PANEL::newLine()
{
    AUTOLOCK guard(myLock);
    myCursorColumn = 0;
    if (!myHeight)
        return;
    myCursorLine++;
    scrollIntoRows();
    // The indent is written as real blanks, so text starts at indentColumns().
    for (int i = indentColumns(); i > 0; i--)
        writeChar(' ');
}

void
PANEL::clear()
{
    AUTOLOCK guard(myLock);
    for (int j = 0; j < myHeight; j++)
        clearRow(j);
    myCursorLine = 0;
    myCursorColumn = 0;
    // writeChar needs a row to write to, so a panel of height 0 gets no indent.
    for (int i = myHeight ? indentColumns() : 0; i > 0; i--)
        writeChar(' ');
}

// Replaces the cursor row from column 0, without the indent; null just empties it. Longer text
// wraps onto further rows and may scroll or pause.
void
PANEL::setCurrentLine(const char *text)
{
    AUTOLOCK guard(myLock);
    scrollIntoRows();
    if (!myHeight)
        return;
    myLines[myCursorLine][0] = 0;
    myCursorColumn = 0;
    if (text)
        appendLocked(text, 0, true);
}

// Rotates the row pointers instead of copying text; the old top row is emptied and becomes the
// bottom one. With history on, a copy of its text is kept first, owned by myHistory until
// scrollDown or clearHistory frees it.
void
PANEL::scrollUp()
{
    AUTOLOCK guard(myLock);
    if (!myHeight)
        return;
    if (myKeepHistory) {
        char *kept = new char[myWidth + 10];
        std::memcpy(kept, myLines[0], myWidth + 10);
        myHistory.append(kept);
    }
    char *top = myLines[0];
    ATTR_NAMES *topAttrs = myAttrs[0];
    for (int j = 1; j < myHeight; j++) {
        myLines[j - 1] = myLines[j];
        myAttrs[j - 1] = myAttrs[j];
    }
    myLines[myHeight - 1] = top;
    myAttrs[myHeight - 1] = topAttrs;
    clearRow(myHeight - 1);
    // The cursor moves up along with its text.
    myCursorLine = std::max(myCursorLine - 1, 0);
}

// The reverse of scrollUp: the bottom row's text is lost and the newest history line returns at
// the top, or a blank row when there is none. History holds no colours, so the line comes back in
// myCurrentAttr.
void
PANEL::scrollDown()
{
    AUTOLOCK guard(myLock);
    if (!myHeight)
        return;
    char *bottom = myLines[myHeight - 1];
    ATTR_NAMES *bottomAttrs = myAttrs[myHeight - 1];
    for (int j = myHeight - 1; j > 0; j--) {
        myLines[j] = myLines[j - 1];
        myAttrs[j] = myAttrs[j - 1];
    }
    myLines[0] = bottom;
    myAttrs[0] = bottomAttrs;
    clearRow(0);
    int kept = myHistory.entries();
    if (kept) {
        char *text = myHistory(kept - 1);
        // Copies a full row buffer, which relies on every history line having been made at the
        // present width.
        std::memcpy(myLines[0], text, myWidth + 10);
        delete[] text;
        myHistory.removeAt(kept - 1);
    }
    myCursorLine = std::min(myCursorLine + 1, myHeight - 1);
}

int
PANEL::getHistoryLine()
{
    AUTOLOCK guard(myLock);
    return myHistory.entries() + myCursorLine;
}

// A scroll takes one line from the history but also lowers the cursor, so the number falls only
// once the cursor is on the bottom row. At height 4 with 6 lines kept and the cursor on row 2,
// going from 8 to 7 takes two scrolls. It stops early when the history runs out.
void
PANEL::scrollToHistoryLine(int line)
{
    AUTOLOCK guard(myLock);
    while (getHistoryLine() > line && myHistory.entries())
        scrollDown();
}

void
PANEL::clearHistory()
{
    AUTOLOCK guard(myLock);
    for (int i = 0; i < myHistory.entries(); i++)
        delete[] myHistory(i);
    myHistory.clear();
}

void
PANEL::resize(int w, int h)
{
    AUTOLOCK guard(myLock);
    char **oldLines = myLines;
    ATTR_NAMES **oldAttrs = myAttrs;
    int oldW = myWidth, oldH = myHeight;
    allocate(w, h);
    int keepW = std::min(oldW, w);
    for (int j = 0; j < std::min(oldH, h); j++) {
        // Copies no ending zero; the new row is zeroed already.
        std::memcpy(myLines[j], oldLines[j], strnlen(oldLines[j], keepW));
        std::copy(oldAttrs[j], oldAttrs[j] + keepW, myAttrs[j]);
    }
    for (int j = 0; j < oldH; j++) {
        delete[] oldLines[j];
        delete[] oldAttrs[j];
    }
    delete[] oldLines;
    delete[] oldAttrs;
    // Kept lines have the old width's buffer size, which scrollDown would misread.
    clearHistory();
    if (myCursorColumn >= w)
        myCursorColumn = w - 1;
    // A cursor equal to h is left one below the last row, which shrinkToFit counts on; the next
    // write scrolls it in.
    if (h < myCursorLine)
        myCursorLine = std::max(h - 1, 0);
}

// Keeps just the rows above the cursor's and moves the panel down by half of what went, so its
// middle stays about in place. Height 10 with the cursor on row 3 becomes height 3, and myY grows
// by 7 / 2 = 3.
void
PANEL::shrinkToFit()
{
    AUTOLOCK guard(myLock);
    if (myCursorLine >= myHeight - 1)
        return;
    int removed = myHeight - myCursorLine;
    resize(myWidth, myCursorLine);
    myY += removed / 2;
}
