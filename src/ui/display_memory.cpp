// The glyph and position memory: reads and writes of single cells, whole-memory moves built
// in the spare buffers, and the pass that forgets squares no longer beside what is in view.

#include "ui/display.h"

#include "core/rand.h"
#include "world/map.h"

#include <algorithm>
#include <utility>

u8
DISPLAY::recall(int mx, int my) const
{
    return inMemory(mx, my) ? myGlyphs[my * memWidth() + mx] : u8(' ');
}

POS
DISPLAY::recallPos(int mx, int my) const
{
    return inMemory(mx, my) ? myPositions[my * memWidth() + mx] : POS();
}

void
DISPLAY::note(int mx, int my, u8 glyph, POS pos)
{
    if (!inMemory(mx, my))
        return;
    myGlyphs[my * memWidth() + mx] = glyph;
    myPositions[my * memWidth() + mx] = pos;
}

void
DISPLAY::forget(int mx, int my)
{
    note(mx, my, ' ', POS());
}

void
DISPLAY::blankSpare()
{
    int cells = memWidth() * memHeight();
    std::fill(mySpareGlyphs, mySpareGlyphs + cells, u8(' '));
    std::fill(mySparePositions, mySparePositions + cells, POS());
}

void
DISPLAY::swapSpare()
{
    std::swap(myGlyphs, mySpareGlyphs);
    std::swap(myPositions, mySparePositions);
}

void
DISPLAY::scrollMemory(int sx, int sy)
{
    if (!sx && !sy)
        return;
    int mw = memWidth(), mh = memHeight();
    int x0 = std::max(0, sx), x1 = std::min(mw, mw + sx);
    blankSpare();
    for (int my = std::max(0, sy); my < std::min(mh, mh + sy) && x0 < x1; my++) {
        int from = (my - sy) * mw - sx, to = my * mw;
        std::copy(myGlyphs + from + x0, myGlyphs + from + x1, mySpareGlyphs + to + x0);
        std::copy(myPositions + from + x0, myPositions + from + x1, mySparePositions + to + x0);
    }
    swapSpare();
}

void
DISPLAY::rotateMemory(int quarterTurns)
{
    int turns = quarterTurns & 3;
    if (!turns)
        return;
    int mw = memWidth(), mh = memHeight();
    int cx = mw / 2, cy = mh / 2;
    blankSpare();
    for (int my = 0; my < mh; my++) {
        for (int mx = 0; mx < mw; mx++) {
            // The source cell: quarter turns about the centre cell, the half turn mirrors
            // the whole memory.
            int ox, oy;
            switch (turns) {
            case 1:
                ox = cx + my - cy;
                oy = cx + cy - mx;
                break;
            case 2:
                ox = mw - 1 - mx;
                oy = mh - 1 - my;
                break;
            default:
                ox = cx + cy - my;
                oy = cy - cx + mx;
                break;
            }
            if (!inMemory(ox, oy))
                continue;
            mySpareGlyphs[my * mw + mx] = myGlyphs[oy * mw + ox];
            mySparePositions[my * mw + mx] = myPositions[oy * mw + ox];
        }
    }
    swapSpare();
}

// Every remembered neighbour of a square in view must be what a step from that square
// reaches now; after a slice turn or a changed portal it may not be, and is forgotten.
void
DISPLAY::keepConsistent(bool blind)
{
    int ox = myB + myW / 2, oy = myB + myH / 2;
    for (int my = 0; my < memHeight(); my++) {
        for (int mx = 0; mx < memWidth(); mx++) {
            if (blind && (mx != ox || my != oy))
                continue;
            POS s = myScreenPos->lookup(mx - ox, my - oy);
            // The flag first: most cells are out of view, and it is the cheaper test.
            if ((s.flag() & MAPFLAG_FOV) && s.valid())
                forgetStrangers(mx, my, s);
        }
    }
}

void
DISPLAY::forgetStrangers(int mx, int my, POS seen)
{
    for (int angle = 0; angle < 8; angle++) {
        int dx, dy;
        rand_angletodir(angle, dx, dy);
        int nx = mx + dx, ny = my + dy;
        if (!inMemory(nx, ny))
            continue;
        POS held = myPositions[ny * memWidth() + nx];
        if (held.roomId() < 0 && myGlyphs[ny * memWidth() + nx] == ' ')
            continue;
        auto same = [&held](POS p) {
            return p.roomId() == held.roomId() && p.x() == held.x() && p.y() == held.y();
        };
        if (!same(seen.delta(0, dy).delta(dx, 0)) && !same(seen.delta(dx, 0).delta(0, dy)))
            forget(nx, ny);
    }
}
