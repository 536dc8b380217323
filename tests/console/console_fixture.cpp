/*
 * Points the console layer's global hooks at an off-screen console, a feed and a fake clock before
 * each test, and unhooks them afterwards because they outlive the fixture object. The readers take
 * their answers straight from the console's cells.
 */
#include "console_fixture.h"

#include "core/wallclock.h"
#include "defs/gamedef.h"

int64_t CONSOLETEST::theTime = 0;

void
CONSOLETEST::SetUp()
{
    GAMEDEF::reset(true);
    myScreen.clear();
    gfx_setConsole(&myScreen);
    gfx_setWindow(&myFeed);
    gfx_setRedraw(nullptr);
    theTime = 0;
    wallclock_setSource(fakeClock);
    glbPulseVal = 1.0f;
}

void
CONSOLETEST::TearDown()
{
    gfx_setConsole(nullptr);
    gfx_setWindow(nullptr);
    gfx_setRedraw(nullptr);
    wallclock_setSource(nullptr);
    GAMEDEF::reset(false);
}

std::string
CONSOLETEST::row(int y)
{
    std::string text = block(0, y, 80, 1);
    text.pop_back();
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string
CONSOLETEST::block(int x, int y, int w, int h)
{
    std::string text;
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++)
            text += char(myScreen.getChar(i, j));
        text += '\n';
    }
    return text;
}

bool
CONSOLETEST::hasAttr(int x, int y, ATTR_NAMES attr)
{
    const ATTR_DEF *def = GAMEDEF::attrdef(attr);
    return myScreen.getCharForeground(x, y) == TCODColor(def->fg_r, def->fg_g, def->fg_b) &&
           myScreen.getCharBackground(x, y) == TCODColor(def->bg_r, def->bg_g, def->bg_b);
}
