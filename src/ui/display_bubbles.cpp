// Shout bubbles: a connector beside the speaker and the text on the nearest free row, with
// one blank cell kept at each end so that bubbles never touch.

#include "ui/display.h"

#include "console/gfxengine.h"
#include "core/assert.h"

#include <cstring>

DISPLAY::YELL_STATE
DISPLAY::yellFlag(int i, int j) const
{
    return inView(i, j) ? myYellFlags[j * myW + i] : YELLSTATE_NONE;
}

void
DISPLAY::setYellFlag(int i, int j, YELL_STATE state)
{
    if (inView(i, j))
        myYellFlags[j * myW + i] = state;
}

// Connectors never block, and neither do cells beside the view.
bool
DISPLAY::checkRoomForText(int cx, int row, int len) const
{
    int n = len + 2, start = cx - n / 2;
    for (int k = 0; k < n; k++) {
        YELL_STATE state = yellFlag(start + k, row);
        if (state == YELLSTATE_TEXT || state == YELLSTATE_END)
            return false;
    }
    return true;
}

// Rings around the anchor: first along the bubble's own direction, widening sideways, then
// rows downwards at the ring's distance. A row off the view is always free.
void
DISPLAY::findTextSpace(int &cx, int &row, int dy, int len) const
{
    const int cx0 = cx, row0 = row;
    auto accept = [&](int c, int r) {
        if (r >= 0 && r < myH && !checkRoomForText(c, r, len))
            return false;
        cx = c;
        row = r;
        return true;
    };
    for (int ring = 0; ring < myW + myH; ring++) {
        int r = row0 + ring * dy;
        if (r < 0 || r >= myH) {
            accept(cx0, r);
            return;
        }
        for (int k = 0; k <= ring; k++)
            if (accept(cx0 + k, r) || accept(cx0 - k, r))
                return;
        for (int m = 0; m <= ring; m++)
            if (accept(cx0 + ring, row0 + m) || accept(cx0 - ring, row0 + m))
                return;
    }
    ORB_ASSERT(!"We should always hit the auto-none areas and succeed");
}

void
DISPLAY::drawYellMessage(int i, int j, int dx, int dy, const char *text, ATTR_NAMES attr)
{
    int len = int(strlen(text));
    YELL_STATE link = yellFlag(i + dx, j + dy);
    if (link != YELLSTATE_CONNECTOR && link != YELLSTATE_TEXT) {
        gfx_printchar(myX + i + dx, myY + j + dy, dx == dy ? '\\' : '/', attr);
        setYellFlag(i + dx, j + dy, YELLSTATE_CONNECTOR);
    }
    int cx = i + 2 * dx, row = j + 2 * dy;
    findTextSpace(cx, row, dy, len);
    int left = cx - len / 2;
    for (int k = 0; k < len; k++) {
        gfx_printchar(myX + left + k, myY + row, u8(text[k]), attr);
        setYellFlag(left + k, row, YELLSTATE_TEXT);
    }
    setYellFlag(left - 1, row, YELLSTATE_END);
    setYellFlag(left + len, row, YELLSTATE_END);
}
