// Visual events: posted from the engine thread into the queue, taken by the frame, drawn
// until they expire or their creature is gone.

#include "ui/display.h"

#include "console/gfxengine.h"
#include "sim/mob.h"
#include "world/map.h"

#include <cstdlib>
#include <cstring>

char *
EVENT::copyText(const char *text)
{
    // strdup allocates with malloc, which is why the view releases texts with free() and not
    // delete[].
    return text ? strdup(text) : nullptr;
}

void
DISPLAY::postEvent(const EVENT &event)
{
    // Copying an EVENT copies just the text pointer, so the poster must not free or reuse the text
    // after this call.
    myIncoming.append(event);
}

// Everything that arrived since the last frame starts its life now.
void
DISPLAY::takeEvents(int64_t now)
{
    EVENT event;
    while (myIncoming.remove(event)) {
        // Life is counted from here, not from posting, so time spent in the queue doesn't shorten
        // it.
        event.myTime = now;
        myEvents.append(event);
    }
}

void
DISPLAY::killEvent(int idx)
{
    free(myEvents(idx).myText);
    myEvents.removeAt(idx);
}

bool
DISPLAY::eventOnScreen(const EVENT &event, int &ox, int &oy) const
{
    // The order matters: find() sets ox and oy, which the lookup then uses. When it fails, callers
    // must not use them.
    return myScreenPos->find(event.myPos, ox, oy) &&
           (myScreenPos->lookup(ox, oy).flag() & MAPFLAG_FOV);
}

void
DISPLAY::drawEvents(int64_t now, POS centre)
{
    MAP *map = centre.map();
    int idx = 0;
    while (idx < myEvents.entries()) {
        EVENT &event = myEvents(idx);
        int life = (event.myType & EVENTTYPE_LONG) ? LONG_LIFE : SHORT_LIFE;
        if (now - event.myTime > life) {
            killEvent(idx);
            // idx stays put because the removal moved the next event into this slot.
            continue;
        }
        if (event.myUID != -1) {
            MOB *mob = map ? map->findMob(event.myUID) : nullptr;
            if (!mob) {
                killEvent(idx);
                continue;
            }
            // Stored in the event because drawBubbles() reads it later in the frame; shouts
            // therefore pass through this loop too, although they aren't drawn here.
            event.myPos = mob->getPos();
        }
        int ox, oy;
        if (!(event.myType & EVENTTYPE_SHOUT) && eventOnScreen(event, ox, oy)) {
            int sx = myX + ox + myW / 2, sy = myY + oy + myH / 2;
            // The three tests are independent, so one event can recolour a cell and also replace
            // its symbol.
            if (event.myType & EVENTTYPE_FORE)
                gfx_printattrfore(sx, sy, event.myAttr);
            if (event.myType & EVENTTYPE_BACK)
                gfx_printattrback(sx, sy, event.myAttr);
            if (event.myType & EVENTTYPE_SYMBOL)
                gfx_printchar(sx, sy, event.mySymbol);
        }
        idx++;
    }
}

// Newer bubbles claim their places first.
void
DISPLAY::drawBubbles()
{
    // takeEvents() appends, so the newest event has the highest index.
    for (int idx = myEvents.entries() - 1; idx >= 0; idx--) {
        const EVENT &event = myEvents(idx);
        int ox, oy;
        if (!(event.myType & EVENTTYPE_SHOUT) || !event.myText || !eventOnScreen(event, ox, oy))
            continue;
        // Bubbles lean away from the centre: a speaker at (-3, 2) gets direction (-1, 1), down and
        // left, while one at (0, 0) gets (1, -1), up and right.
        drawYellMessage(ox + myW / 2, oy + myH / 2, ox < 0 ? -1 : 1, oy > 0 ? 1 : -1, event.myText,
                        event.myAttr);
    }
}
