// The map view's life cycle and its frame: which memory survives, the layout of the squares
// around the centre, then the cells, the events and the bubbles.

#include "ui/display.h"

#include "core/assert.h"
#include "core/wallclock.h"
#include "world/map.h"

#include <algorithm>

DISPLAY *glbDisplay = nullptr;

DISPLAY::DISPLAY(int x, int y, int w, int h, int b) : myX(x), myY(y), myW(w), myH(h), myB(b)
{
    ORB_ASSERT(w > 0 && h > 0 && b >= 0);
    int cells = memWidth() * memHeight();
    myGlyphs = new u8[cells];
    myPositions = new POS[cells];
    mySpareGlyphs = new u8[cells];
    mySparePositions = new POS[cells];
    myYellFlags = new YELL_STATE[w * h]();
    // Blanks the main pair only. The spare glyphs stay uninitialised until blankSpare() fills them
    // at the start of a whole-memory move.
    clear();
}

DISPLAY::~DISPLAY()
{
    delete myScreenPos;
    delete[] myGlyphs;
    delete[] myPositions;
    delete[] mySpareGlyphs;
    delete[] mySparePositions;
    delete[] myYellFlags;
    // Texts are owned by the view whether their events were already taken or still wait in the
    // queue, so both places are emptied.
    for (int i = 0; i < myEvents.entries(); i++)
        free(myEvents(i).myText);
    EVENT event;
    while (myIncoming.remove(event))
        free(event.myText);
}

void
DISPLAY::display(POS centre, bool blind)
{
    MAP *map = centre.map();
    int mapId = map ? map->myId : -1;
    if (!map || mapId != myLastMapId || myForcedClear.load(std::memory_order_relaxed)) {
        myForcedClear.store(false, std::memory_order_relaxed);
        clear();
        myLastMapId = mapId;
    }

    int dx, dy;
    // find() gives the new centre's offset in the old layout. A step to offset (1, 0) scrolls the
    // memory by (-1, 0), which brings that square's cell to the middle. A centre the old layout
    // doesn't contain leaves nothing to align, so the memory is dropped.
    if (myScreenPos && myScreenPos->find(centre, dx, dy))
        scrollMemory(-dx, -dy);
    else
        clear();

    delete myScreenPos;
    myScreenPos = new SCRPOS(centre, myB + (myW + 1) / 2, myB + (myH + 1) / 2);

    // Needs the scrolled memory and the new layout together, and must precede drawCells() so that
    // forgotten squares aren't drawn in grey.
    keepConsistent(blind);
    int64_t now = wallclock_millis();
    drawCells(blind, now);
    takeEvents(now);
    drawEvents(now, centre);
    // Last frame's flags would still block places, so they are reset before any bubble looks for
    // room.
    std::fill(myYellFlags, myYellFlags + myW * myH, YELLSTATE_NONE);
    drawBubbles();
}

POS
DISPLAY::lookup(int sx, int sy) const
{
    if (!myScreenPos)
        return POS();
    // Undoes the drawing offset: screen cell (myX + myW / 2, myY + myH / 2) becomes (0, 0), the
    // centre.
    return myScreenPos->lookup(sx - myX - myW / 2, sy - myY - myH / 2);
}

void
DISPLAY::clear()
{
    int cells = memWidth() * memHeight();
    std::fill(myGlyphs, myGlyphs + cells, u8(' '));
    std::fill(myPositions, myPositions + cells, POS());
    delete myScreenPos;
    myScreenPos = nullptr;
}

void
DISPLAY::fadeFromWhite()
{
    myFading = true;
    myFadeStart = wallclock_millis();
}
