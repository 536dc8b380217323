// CHOOSER: scrolling to the selection and painting the box.

#include "console/chooser.h"

#include <algorithm>
#include <cstring>

// Moves myScroll just far enough to bring the selection onto a row that no marker covers. With no
// header, height 5, 10 choices and scroll 0, choice 4 would fall under the "V" row, so the scroll
// becomes 1 and choice 4 lands on the fourth row.
void
CHOOSER::updateScroll()
{
    int count = myChoices.entries();
    if (!count || myChoice < 0)
        return;
    int header = myPrequel.entries();
    // The "^" row hides the first visible choice.
    int above = myScroll > 0 ? 1 : 0;
    // With scroll 3, choice 3 lies under the "^"; the scroll becomes 2 and the marker hides choice
    // 2 instead.
    if (myChoice < myScroll + above) {
        myScroll = std::max(myChoice - above, 0);
        return;
    }
    // The same condition as the "V" test in redraw, so the two must change together.
    int below = myScroll + myHeight - header < count ? 1 : 0;
    if (header + myChoice - myScroll >= myHeight - below) {
        // The scroll that puts the last choice on the bottom row; going further would leave blank
        // rows.
        int last = count + header - myHeight;
        myScroll = std::max(std::min(last, header + myChoice + 1 - myHeight + below), 0);
    }
}

void
CHOOSER::paintText(int left, int y, const char *text, ATTR_NAMES attr, ATTR_NAMES barAttr,
                   int barCells)
{
    int len = int(strlen(text));
    // Cells outside the text are painted as blanks, which erases what was there and lets the bar
    // run on past the text.
    for (int m = 0; m < myWidth; m++) {
        int at = m - myIndent;
        u8 symbol = at >= 0 && at < len ? u8(text[at]) : ' ';
        gfx_printchar(left + m, y, symbol, m < barCells ? barAttr : attr);
    }
}

void
CHOOSER::paintRow(int left, int y, u8 symbol, ATTR_NAMES attr)
{
    for (int m = 0; m < myWidth; m++)
        gfx_printchar(left + m, y, symbol, attr);
}

void
CHOOSER::redraw()
{
    updateScroll();
    int left = getX(), top = getY();
    int header = myPrequel.entries(), count = myChoices.entries();
    for (int k = 0; k < myHeight; k++) {
        int y = top + k;
        if (y < 0 || y > 24)
            continue;
        int i = myScroll + k - header;
        if (k < header) {
            paintText(left, y, myPrequel(k), myHeaderAttr, myHeaderAttr, 0);
        } else if (k == myHeight - 1 && i < count - 1) {
            // Tested before "^", so a single row left for choices shows "V" while more follow.
            paintRow(left, y, 'V', myNormalAttr);
        } else if (k == header && myScroll > 0) {
            paintRow(left, y, '^', myNormalAttr);
        } else if (i >= 0 && i < count) {
            bool selected = i == myChoice;
            int percent = myPercents(i);
            // Adding 50 rounds to the nearest cell: 50 percent of 15 cells is 800 / 100 = 8.
            int bar = percent ? (percent * myWidth + 50) / 100 : 0;
            paintText(left, y, myChoices(i), selected ? mySelectedAttr : myChoiceAttrs(i),
                      selected ? mySelectedBarAttr : myBarAttr, bar);
        } else {
            paintRow(left, y, ' ', myNormalAttr);
        }
    }
    if (myBorder)
        gfx_printring(left, top, myWidth, myHeight, myBorderSymbol, myBorderAttr);
}
