// Visual events: their lifetimes on the wall clock, what each kind paints, creatures that
// are followed or gone, and posting from another thread.

#include "display_fixture.h"

#include "defs/defrecords.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/room.h"

#include <memory>
#include <thread>

namespace {

// A 9 x 5 view of a floor room, all in view, centred on (4, 2): screen cell (4, 2).
class DisplayEventsTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        myRoom = fix_room(myMap.get(),
                          {".........", ".........", ".........", ".........", "........."});
        see(myRoom);
    }

    void post(EVENTTYPE_NAMES type, int x, int y, ATTR_NAMES attr, u8 symbol = '!')
    {
        EVENT event;
        event.myType = type;
        event.myPos = myRoom->buildPos(x, y);
        event.myAttr = attr;
        event.mySymbol = symbol;
        myView.postEvent(event);
    }
    void shout(MOB *speaker, const char *text)
    {
        EVENT event;
        event.myType = EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG);
        event.myUID = speaker->getUID();
        event.mySymbol = ' ';
        event.myAttr = ATTR_LIGHTORANGE;
        event.myText = EVENT::copyText(text);
        myView.postEvent(event);
    }
    // Like the screen redraw, every frame starts from blank characters.
    void frame()
    {
        myScreen.clear();
        myView.display(myRoom->buildPos(4, 2), false);
    }
    // Whether the event of the lifetime cases at (6, 3) shows.
    bool shows(int type)
    {
        if (type & EVENTTYPE_SHOUT)
            return block(0, 0, 14, 8).find("oi") != std::string::npos;
        return myScreen.getChar(6, 3) == '!' || hasAttr(6, 3, ATTR_BLACK_ON_RED);
    }

    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
    DISPLAY myView{0, 0, 9, 5, 2};
};

TEST_F(DisplayEventsTest, LifetimesStartWhenTheViewTakesTheEvent)
{
    struct CASE
    {
        int type;
        int life;
    } cases[] = {{3, 150}, {5, 150}, {0x87, 2000}, {0x88, 2000}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.type);
        if (c.type & EVENTTYPE_SHOUT)
            shout(fix_mob(myRoom, 6, 3, MOB_ONE), "oi");
        else
            post(EVENTTYPE_NAMES(c.type), 6, 3, ATTR_BLACK_ON_RED);
        // Queued a while before the frame: that time does not count.
        theTime += 500;
        frame();
        EXPECT_TRUE(shows(c.type));
        theTime += c.life;
        frame();
        EXPECT_TRUE(shows(c.type));
        theTime += 1;
        frame();
        EXPECT_FALSE(shows(c.type));
        EXPECT_EQ(myView.myEvents.entries(), 0);
        if (MOB *mob = myRoom->getMob(6, 3))
            delete mob;
    }
}

TEST_F(DisplayEventsTest, EachKindPaintsItsPart)
{
    post(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_BACK), 1, 1, ATTR_BLACK_ON_RED);
    post(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_SYMBOL), 2, 1, ATTR_RED, '*');
    post(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_BACK | EVENTTYPE_SYMBOL | EVENTTYPE_LONG), 3, 1,
         ATTR_BLACK_ON_AMBER, '^');
    frame();
    EXPECT_EQ(block(0, 1, 5, 1), "..*^.\n");
    EXPECT_TRUE(hasAttr(1, 1, ATTR_BLACK_ON_RED));
    const ATTR_DEF *red = GAMEDEF::attrdef(ATTR_RED);
    EXPECT_EQ(myScreen.getCharForeground(2, 1), TCODColor(red->fg_r, red->fg_g, red->fg_b));
    // The symbol event keeps the square's background.
    EXPECT_EQ(myScreen.getCharBackground(2, 1), TCODColor(0, 0, 0));
    EXPECT_TRUE(hasAttr(3, 1, ATTR_BLACK_ON_AMBER));
    // Events are drawn by offset from the centre.
    post(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_SYMBOL), 4, 2, ATTR_RED, '+');
    frame();
    EXPECT_EQ(myScreen.getChar(4, 2), '+');
}

TEST_F(DisplayEventsTest, EventsOutOfViewStayAliveUndrawn)
{
    post(EVENTTYPE_NAMES(EVENTTYPE_SYMBOL | EVENTTYPE_LONG), 7, 3, ATTR_RED, '*');
    myRoom->buildPos(7, 3).setFlag(MAPFLAG_FOV, false);
    frame();
    EXPECT_EQ(myScreen.getChar(7, 3), ' ');
    EXPECT_EQ(myView.myEvents.entries(), 1);
    myRoom->buildPos(7, 3).setFlag(MAPFLAG_FOV, true);
    theTime += 100;
    frame();
    EXPECT_EQ(myScreen.getChar(7, 3), '*');
}

TEST_F(DisplayEventsTest, ShoutFollowsItsSpeakerAndDiesWithIt)
{
    MOB *speaker = fix_mob(myRoom, 5, 3, MOB_ONE);
    shout(speaker, "hey");
    frame();
    // Below and right of the centre: the bubble leans down and right, off the short view.
    EXPECT_EQ(myScreen.getChar(6, 4), '\\');
    EXPECT_EQ(block(6, 5, 3, 1), "hey\n");
    speaker->setPos(myRoom->buildPos(2, 1));
    theTime += 16;
    frame();
    EXPECT_EQ(myView.myEvents(0).myPos.x(), 2);
    // Up and left now; the text lies above the view, off the console.
    EXPECT_EQ(myScreen.getChar(1, 0), '\\');

    delete speaker;
    theTime += 16;
    frame();
    EXPECT_EQ(myView.myEvents.entries(), 0);
}

TEST_F(DisplayEventsTest, PostingFromAnotherThread)
{
    const int total = 300;
    std::thread engine([this] {
        for (int i = 0; i < total; i++) {
            EVENT event;
            event.myType = EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG);
            event.myPos = myRoom->buildPos(1, 1);
            event.myText = EVENT::copyText("busy");
            myView.postEvent(event);
            if (i % 50 == 0)
                myView.requestClear();
        }
    });
    int taken = 0;
    for (int n = 0; n < 100000 && taken < total; n++) {
        frame();
        taken = myView.myEvents.entries();
    }
    engine.join();
    frame();
    EXPECT_EQ(myView.myEvents.entries(), total);
    for (int i = 0; i < myView.myEvents.entries(); i++)
        EXPECT_EQ(myView.myEvents(i).myTime, theTime);
    // Queued and active events go with the view (leaks show under the sanitizers).
    post(EVENTTYPE_NAMES(3), 1, 1, ATTR_RED);
}

} // namespace
