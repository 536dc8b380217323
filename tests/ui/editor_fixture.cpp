// The definition editor's fixture.

#include "editor_fixture.h"

#include "console/gfxengine.h"
#include "core/rand.h"
#include "core/text.h"
#include "core/wallclock.h"
#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/engine.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "ui/defedit_ask.h"
#include "ui/redraw.h"
#include "world/fixture.h"

#include <sstream>

namespace {
// Prompts that show whether the asker set its text variables first.
const char theQueries[] = "query::mob_editrange\n"
                          "    Missiles of $(MOBNAME).\n"
                          "query::mob_attackedit\n"
                          "    Attack of $(MOBNAME).\n"
                          "query::choose_element\n"
                          "    Which element?\n"
                          "query::mob_attackdamage\n"
                          "    How hard does $(MOBNAME) hit?\n";

// Puts the program's global screen, window, clock and definition tables under a test's control and
// hands them back afterwards. SetUp points the globals at members of the fixture; the helpers then
// only queue keys, which the editor reads once the test calls it, while each flush leaves its text
// for frameWith() to search. TearDown must unhook those globals, since the members die with the
// test.
int64_t
stillClock()
{
    return 1000;
}
} // namespace

// Only a repeat of the frame just before is dropped: A, A, B, A is kept as A, B, A, so the order
// of screens can be tested.
void
EDITORFEED::flush()
{
    GFX_FEED::flush();
    std::string text;
    for (int y = 0; y < myScreen->getHeight(); y++) {
        for (int x = 0; x < myScreen->getWidth(); x++)
            text += char(myScreen->getChar(x, y));
        text += '\n';
    }
    if (myFrames.empty() || myFrames.back() != text)
        myFrames.push_back(text);
}

void
EDITORTEST::SetUp()
{
    fix_init();
    if (!glbPulseNoise)
        gfx_init();
    // Static because the fixture object is new for each test, while the texts are to be read once
    // per process.
    static bool textRead = false;
    if (!textRead) {
        textRead = true;
        std::istringstream is(theQueries);
        text_readstream(is);
    }
    GAMEDEF::reset(true);
    ITEM::initSystem();
    // A fixed seed gives each test the same random draws, whatever ran before it.
    rand_setseed(7);
    myScreen.clear();
    myFeed.myScreen = &myScreen;
    gfx_setConsole(&myScreen);
    gfx_setWindow(&myFeed);
    gfx_setRedraw(redrawWorldNoFlush);
    wallclock_setSource(stillClock);
    glbPulseVal = 1.0f;
    myChooser.move(40, 12, CHOOSER::JUSTIFY_CENTER, CHOOSER::JUSTIFY_CENTER);
    mySavedChooser = glbChooser;
    mySavedPopUp = glbPopUp;
    glbChooser = &myChooser;
    glbPopUp = &myPopUp;
    ENGINE::setDirectAnswerer(defedit_askQuestion);
}

void
EDITORTEST::TearDown()
{
    for (MOB *mob : myMobs)
        delete mob;
    ENGINE::setDirectAnswerer(nullptr);
    glbChooserActive = glbPopUpActive = false;
    glbChooser = mySavedChooser;
    glbPopUp = mySavedPopUp;
    redraw_releaseSnapshot();
    gfx_setConsole(nullptr);
    gfx_setWindow(nullptr);
    gfx_setRedraw(nullptr);
    wallclock_setSource(nullptr);
    // The other tests of the program expect the built-in tables.
    GAMEDEF::reset(true);
    ITEM::initSystem();
}

void
EDITORTEST::key(TCOD_keycode_t vk, int times)
{
    for (int i = 0; i < times; i++)
        myFeed.pushKey(vk);
}

// Home makes the row absolute, wherever the cursor was: pick(2) queues Home, Down, Down, Enter.
void
EDITORTEST::pick(int row)
{
    key(TCODK_HOME);
    key(TCODK_DOWN, row);
    key(TCODK_ENTER);
}

void
EDITORTEST::answer(const char *text)
{
    myFeed.type(text);
    key(TCODK_ENTER);
}

// A negative start counts as 0, so the -1 of a failed search can be passed on.
int
EDITORTEST::frameWith(const std::string &text, int from) const
{
    // Frames are kept row by row; a text never spans two rows.
    for (int i = from < 0 ? 0 : from; i < int(myFeed.myFrames.size()); i++) {
        if (myFeed.myFrames[i].find(text) != std::string::npos)
            return i;
    }
    return -1;
}

bool
EDITORTEST::hasAttr(int x, int y, int attr) const
{
    const ATTR_DEF *def = GAMEDEF::attrdef(attr);
    return myScreen.getCharForeground(x, y) == TCODColor(def->fg_r, def->fg_g, def->fg_b) &&
           myScreen.getCharBackground(x, y) == TCODColor(def->bg_r, def->bg_g, def->bg_b);
}

// TearDown deletes the creature through myMobs, so a test must not.
MOB *
EDITORTEST::monster(int level)
{
    MOB *mob = MOB::create(MOB_ONE);
    mob->myLevel = level;
    myMobs.push_back(mob);
    return mob;
}
