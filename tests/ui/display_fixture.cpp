// The view fixture.

#include "display_fixture.h"

#include "console/gfxengine.h"
#include "core/wallclock.h"
#include "world/room.h"
#include "defs/config.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"

int64_t DISPLAYTEST::theTime = 0;

void
DISPLAYTEST::SetUp()
{
    fix_init();
    myScreen.clear();
    // The console is a member of the fixture, so this pointer holds only as long as the test
    // object; TearDown takes it back.
    gfx_setConsole(&myScreen);
    // The clock is static and keeps the value the last test left, so it is set back here.
    theTime = 1000;
    wallclock_setSource(fakeClock);
    glbPulseVal = 1.0f;
    glbConfig->myColorBlind = false;
}

void
DISPLAYTEST::TearDown()
{
    gfx_setConsole(nullptr);
    wallclock_setSource(nullptr);
}

std::string
DISPLAYTEST::block(int x, int y, int w, int h) const
{
    std::string text;
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++)
            text += char(myScreen.getChar(i, j));
        text += '\n';
    }
    return text;
}

void
DISPLAYTEST::see(ROOM *room, bool inView)
{
    room->setAllFlags(MAPFLAG_FOV, inView);
}

bool
DISPLAYTEST::hasAttr(int x, int y, ATTR_NAMES attr) const
{
    const ATTR_DEF *def = GAMEDEF::attrdef(attr);
    // Both colours must match exactly: the right foreground on another background does not count.
    return myScreen.getCharForeground(x, y) == TCODColor(def->fg_r, def->fg_g, def->fg_b) &&
           myScreen.getCharBackground(x, y) == TCODColor(def->bg_r, def->bg_g, def->bg_b);
}
