// CHOOSER: the choice lists, keys, scrolling and drawing.

#include "console/chooser.h"

#include "core/buf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
const int CHOOSER_MAXHEIGHT = 21;
const int CHOOSER_PAGE = 10;

// The copy comes from strdup, so its owner must release it with free, not delete. Null becomes an
// empty string, which still takes up a row.
char *
copyText(const char *text)
{
    return strdup(text ? text : "");
}
} // namespace

CHOOSER::CHOOSER()
    : myX(0), myY(0), myWidth(0), myHeight(0), myScroll(0), myMinWidth(0),
      myJustifyH(JUSTIFY_CENTER), myJustifyV(JUSTIFY_CENTER), myIndent(0), myRightMargin(0),
      myBorder(false), myBorderAttr(ATTR_NORMAL), myBorderSymbol(' '), myNormalAttr(ATTR_NORMAL),
      mySelectedAttr(ATTR_HILITE), myBarAttr(ATTR_HILITE), myHeaderAttr(ATTR_NORMAL),
      mySelectedBarAttr(ATTR_HILITE), myChoice(-1)
{
}

CHOOSER::~CHOOSER()
{
    clear();
}

void
CHOOSER::clearPrequel()
{
    // The list holds bare pointers, so the texts are freed before the entries are dropped. The
    // height gives back one row per header line; the width stays as it was.
    for (int i = 0; i < myPrequel.entries(); i++)
        free(myPrequel(i));
    myHeight -= myPrequel.entries();
    myPrequel.clear();
}

void
CHOOSER::clear()
{
    // This must precede the reset of the height, from which it subtracts the header rows.
    // Position, margins and colours survive a clear.
    clearPrequel();
    for (int i = 0; i < myChoices.entries(); i++)
        free(myChoices(i));
    myChoices.clear();
    myPercents.clear();
    myChoiceAttrs.clear();
    myHeight = 0;
    myWidth = myMinWidth;
    myScroll = 0;
    myChoice = -1;
}

void
CHOOSER::widen(const char *text)
{
    // The width only grows here. Indent and margin count as they are now, so set them before
    // adding text.
    myWidth = std::max(myWidth, int(strlen(text)) + myIndent + myRightMargin);
}

int
CHOOSER::appendChoice(const char *text, int percent)
{
    char *copy = copyText(text);
    myChoices.append(copy);
    myPercents.append(percent);
    // The colour is fixed at this moment; a later setAttr does not recolour choices already in the
    // list.
    myChoiceAttrs.append(myNormalAttr);
    widen(copy);
    // Choices beyond the limit still join the list but no longer make the box taller. With 3
    // header lines set first, 18 choices fill the 21 rows.
    if (myHeight < CHOOSER_MAXHEIGHT)
        myHeight++;
    return myChoices.entries() - 1;
}

void
CHOOSER::setPrequel(const char *text)
{
    // The old lines are freed before the new text is read, so the argument must not point into
    // them.
    clearPrequel();
    if (!text)
        return;
    BUF rest;
    rest.strcpy(text);
    while (rest.isstring()) {
        BUF line = rest.extractLine();
        char *copy = copyText(line.buffer());
        myPrequel.append(copy);
        widen(copy);
        myHeight++;
    }
}

int
CHOOSER::clampChoice(int choice) const
{
    int count = myChoices.entries();
    // An empty list gives 0, which is then not a valid index.
    return count ? std::clamp(choice, 0, count - 1) : 0;
}

void
CHOOSER::setChoice(int choice)
{
    myChoice = clampChoice(choice);
}

void
CHOOSER::move(int x, int y, Justify h, Justify v)
{
    myX = x;
    myY = y;
    myJustifyH = h;
    myJustifyV = v;
}

void
CHOOSER::setBorder(bool on, u8 symbol, ATTR_NAMES attr)
{
    myBorder = on;
    myBorderSymbol = symbol;
    myBorderAttr = attr;
}

void
CHOOSER::setAttr(ATTR_NAMES normal, ATTR_NAMES selected, ATTR_NAMES bar, ATTR_NAMES selectedBar)
{
    myNormalAttr = normal;
    myHeaderAttr = normal;
    mySelectedAttr = selected;
    myBarAttr = bar;
    mySelectedBarAttr = selectedBar;
}

namespace {
int
placeBox(int anchor, int size, CHOOSER::Justify justify)
{
    switch (justify) {
    case CHOOSER::JUSTIFY_LEFT:
        return anchor;
    case CHOOSER::JUSTIFY_RIGHT:
        // The anchor lies just past the box: anchor 80 and size 20 cover 60 to 79.
        return anchor - size;
    case CHOOSER::JUSTIFY_CENTER:
        break;
    }
    // Halves round down, so anchor 40 and size 15 start at 33.
    return anchor - size / 2;
}
} // namespace

int
CHOOSER::getX() const
{
    return placeBox(myX, myWidth, myJustifyH);
}

int
CHOOSER::getY() const
{
    return placeBox(myY, myHeight, myJustifyV);
}

bool
CHOOSER::processKey(int &key)
{
    int count = myChoices.entries();
    int dx = 0, dy = 0;
    if (gfx_cookDir(key, dx, dy, GFX_COOKDIR_VERTICAL)) {
        // Single steps wrap around at both ends. From -1, no selection, down lands on the first
        // choice and up on the last.
        int next = myChoice + dy;
        if (next < 0)
            next = count - 1;
        else if (next >= count)
            next = 0;
        if (count)
            myChoice = clampChoice(next);
        return true;
    }
    int target;
    switch (key) {
    case GFX_KEYPAGEUP:
        // Page jumps stop at the ends instead of wrapping: with 12 choices, a page down from 5
        // aims at 15 and is clamped to 11.
        target = myChoice - CHOOSER_PAGE;
        break;
    case GFX_KEYPAGEDOWN:
        target = myChoice + CHOOSER_PAGE;
        break;
    case GFX_KEYHOME:
        target = 0;
        break;
    case GFX_KEYEND:
        target = count - 1;
        break;
    default:
        return false;
    }
    // With no choices the keys are used but change nothing.
    if (count)
        myChoice = clampChoice(target);
    key = 0;
    return true;
}
