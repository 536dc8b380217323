// The drawing pass: squares in view are drawn live and remembered, the rest come from the
// memory in grey.

#include "ui/display.h"

#include "console/gfxengine.h"
#include "defs/config.h"
#include "defs/defrecords.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"

namespace {
// A fade from white runs this long (ms).
const float FADE_MS = 10000.0f;
} // namespace

void
DISPLAY::drawCells(bool blind, int64_t now)
{
    bool fading = myFading;
    float f = 0.0f;
    if (fading) {
        f = float(now - myFadeStart) / FADE_MS;
        if (f > 1.0f)
            myFading = false;
    }
    for (int j = 0; j < myH; j++) {
        for (int i = 0; i < myW; i++) {
            POS s = myScreenPos->lookup(i - myW / 2, j - myH / 2);
            int sx = myX + i, sy = myY + j;
            bool live =
                s.valid() && (s.flag() & MAPFLAG_FOV) && (!blind || (i == myW / 2 && j == myH / 2));
            if (live)
                drawLive(sx, sy, i + myB, j + myB, s);
            else
                gfx_printchar(sx, sy, recall(i + myB, j + myB), MEMORY_ATTR);
            if (fading)
                gfx_fadefromwhite(sx, sy, f);
        }
    }
}

// Creatures are drawn but never remembered; an item is remembered by its kind's symbol, a
// tile by its plain symbol (not its room letter, face colour or colour-blind glyph).
void
DISPLAY::drawLive(int sx, int sy, int mx, int my, POS s)
{
    const TILE_DEF *def = s.defn();
    note(mx, my, def->symbol, s);
    u8 glyph;
    ATTR_NAMES attr;
    if (MOB *mob = s.mob()) {
        mob->getLook(glyph, attr);
    } else if (ITEM *item = s.item()) {
        item->getLook(glyph, attr);
        note(mx, my, item->defn()->symbol, s);
    } else {
        glyph = def->roomsymbol ? u8(s.room_symbol()) : def->symbol;
        attr = ATTR_NAMES(def->attr);
        if (def->roomcolor) {
            attr = s.room_color();
            if (glbConfig->myColorBlind.load(std::memory_order_relaxed))
                glyph = s.colorblind_symbol(glyph);
        }
    }
    gfx_printchar(sx, sy, glyph, attr);
}
