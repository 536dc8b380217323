// PANEL: drawing, the pause and typed answers.

#include "console/panel.h"

#include <algorithm>
#include <cstring>

// Draws the panel's cells and waits for the player. Rows are painted from the text and attribute
// arrays, then the border ring; a typed answer is edited in place and afterwards appended like
// other text. Public operations hold myLock until they return, even while waiting for input.
void
PANEL::paintRow(int row)
{
    int y = myY + row;
    // The text ends at a zero byte or at the panel's width; cells after it are blanked unless
    // myNoPadding leaves the screen there as it was.
    int len = int(strnlen(myLines[row], myWidth));
    for (int i = 0; i < myWidth; i++) {
        if (i < len)
            gfx_printchar(myX + i, y, u8(myLines[row][i]), myAttrs[row][i]);
        else if (!myNoPadding)
            gfx_printchar(myX + i, y, ' ', myAttrs[row][i]);
    }
}

void
PANEL::redraw()
{
    AUTOLOCK guard(myLock);
    for (int j = 0; j < myHeight; j++)
        if (myY + j >= 0 && myY + j <= 24)
            paintRow(j);
    if (myBorder)
        gfx_printring(myX, myY, myWidth, myHeight, myBorderSymbol, myBorderAttr);
}

void
PANEL::erase()
{
    AUTOLOCK guard(myLock);
    for (int j = 0; j < myHeight; j++)
        for (int i = 0; i < myWidth; i++)
            gfx_printchar(myX + i, myY + j, ' ', ATTR_NORMAL);
    if (myBorder)
        gfx_printring(myX, myY, myWidth, myHeight, ' ', ATTR_NORMAL);
}

void
PANEL::fillRect(int x, int y, int w, int h, ATTR_NAMES attr)
{
    AUTOLOCK guard(myLock);
    // Clips to existing cells: x = -2 with w = 5 colours columns 0 to 2.
    int left = std::max(x, 0), right = std::min(x + w, myWidth);
    for (int j = std::max(y, 0); j < std::min(y + h, myHeight); j++)
        for (int i = left; i < right; i++)
            myAttrs[j][i] = attr;
}

void
PANEL::awaitKey()
{
    AUTOLOCK guard(myLock);
    if (!myMore)
        return;
    appendLocked("-- MORE --\n", 0, false);
    while (!gfx_frameKey() && !gfx_isWindowClosed()) {
    }
}

void
PANEL::getString(const char *prompt, char *buffer, int length)
{
    AUTOLOCK guard(myLock);
    appendLocked(prompt ? prompt : "", 0, true);
    scrollIntoRows();
    if (!myHeight) {
        gfx_getString(myX, myY, myCurrentAttr, buffer, 0);
        return;
    }
    // Takes myLock again, so the lock must let its holder re-enter.
    redraw();
    // With width 30 and column 25, a length of 10 gives 5 cells. At the right edge it gives 0, and
    // myCurrentAttr stands in for the missing cell.
    int cells = std::min(length, myWidth - myCursorColumn);
    ATTR_NAMES attr =
        myCursorColumn < myWidth ? myAttrs[myCursorLine][myCursorColumn] : myCurrentAttr;
    gfx_getString(myX + myCursorColumn, myY + myCursorLine, attr, buffer, cells);
    appendLocked(buffer, 0, true);
    newLine();
}
