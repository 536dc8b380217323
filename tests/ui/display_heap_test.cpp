// Long play through the map view: frames that walk the centre about, with events and shout
// bubbles arriving and expiring, hold no more heap at the end than after the first round.

#include "display_fixture.h"

#include "support/heapuse.h"
#include "world/room.h"

#include <memory>

namespace {

class DisplayHeapTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        myRoom = fix_room(myMap.get(), {
                                           "#########", //
                                           "#.......#", //
                                           "#.......#", //
                                           "#.......#", //
                                           "#########", //
                                       });
        see(myRoom);
    }

    void post(EVENTTYPE_NAMES type, int x, int y, const char *text)
    {
        EVENT event;
        event.myType = type;
        event.myPos = myRoom->buildPos(x, y);
        event.myAttr = ATTR_LIGHTORANGE;
        event.mySymbol = '*';
        event.myText = EVENT::copyText(text);
        myView.postEvent(event);
    }

    // One round: a walk along the room's floor, an event and a shout at every step, and
    // time enough for all of them to expire.
    void round()
    {
        for (int x = 1; x <= 7; x++) {
            post(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_SYMBOL), x, 1, nullptr);
            post(EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG), x, 3, "Who goes there?");
            myScreen.clear();
            myView.display(myRoom->buildPos(x, 2), false);
            theTime += 100;
        }
        theTime += DISPLAY::LONG_LIFE + 1;
        myView.display(myRoom->buildPos(4, 2), false);
    }

    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
    DISPLAY myView{0, 0, 21, 11, 4};
};

TEST_F(DisplayHeapTest, ManyFramesLeaveTheHeapAsItWas)
{
    round();
    size_t before = heap_inUse();
    for (int i = 0; i < 300; i++)
        round();
    EXPECT_EQ(heap_inUse(), before);
}

} // namespace
