// What the level's squares and creatures post to the map view: the flight of a bullet, one
// event a square, and single events with their fields.

#include "display_fixture.h"

#include "sim/mob.h"
#include "world/room.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Posts events from squares and creatures of a small walled room and reads them back from the
// queue of a view attached to the map. The map must point at myView before anything is posted, and
// the queue must be emptied between cases, or events of one case would be counted in the next.
// Whoever removes an event owns its text and has to free it; taken() does so and clears the
// pointer in the copies it returns, so those serve to check the other fields only.
class EventPostTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        myRoom = fix_room(myMap.get(), {"#########", "#.......#", "#.......#", "#########"});
        myMap->myDisplay = &myView;
    }
    void TearDown() override
    {
        // Frees the texts of events that a test left in the queue.
        taken();
        myMap->myDisplay = nullptr;
        DISPLAYTEST::TearDown();
    }

    // Everything posted since the last call, texts freed.
    std::vector<EVENT> taken()
    {
        // The stored copy shares its text pointer with the event just removed, so it is cleared
        // once the text is freed.
        std::vector<EVENT> events;
        EVENT event;
        while (myView.myIncoming.remove(event)) {
            events.push_back(event);
            free(event.myText);
            events.back().myText = nullptr;
        }
        return events;
    }

    DISPLAY myView{0, 0, 9, 5, 2};
    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
};

TEST_F(EventPostTest, ABulletPostsOneEventOnEachSquareOfItsFlight)
{
    struct CASE
    {
        const char *what;
        int range, dx, dy;
        bool stopAtMob;
        int squares;
    };
    // From (2, 1): three squares east are free, then a creature at (6, 1), then the wall.
    const CASE cases[] = {
        {"range 3", 3, 1, 0, false, 3},           {"past the creature", 9, 1, 0, false, 5},
        {"up to the creature", 9, 1, 0, true, 3}, {"into the wall", 9, -1, 0, false, 1},
        {"diagonal", 9, 1, 1, false, 1},          {"no direction", 9, 0, 0, false, 0},
    };
    // Placed once for all cases; stopAtMob alone decides whether it ends the flight.
    fix_mob(myRoom, 6, 1, MOB_ONE);
    POS from = myRoom->buildPos(2, 1);
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        from.displayBullet(c.range, c.dx, c.dy, '*', ATTR_LIGHTBLUE, c.stopAtMob);
        std::vector<EVENT> events = taken();
        // Fatal on a mismatch, because the loop below indexes events up to c.squares.
        ASSERT_EQ((int)events.size(), c.squares);
        for (int i = 0; i < c.squares; i++) {
            const EVENT &e = events[i];
            EXPECT_EQ(e.myPos.roomId(), myRoom->getId());
            // The starting square gets no event, so event 0 is already one step out: 2 + 1 * 1 = 3
            // when flying east.
            EXPECT_EQ(e.myPos.x(), 2 + (i + 1) * c.dx);
            EXPECT_EQ(e.myPos.y(), 1 + (i + 1) * c.dy);
            EXPECT_EQ(e.myType, EVENTTYPE_FORE | EVENTTYPE_SYMBOL);
            EXPECT_EQ(e.mySymbol, '*');
            EXPECT_EQ(e.myAttr, ATTR_LIGHTBLUE);
            EXPECT_EQ(e.myUID, -1);
            EXPECT_EQ(e.myTime, -1);
        }
    }
}

TEST_F(EventPostTest, SquaresAndCreaturesPostTheirFieldsAndACopyOfTheText)
{
    MOB *mob = fix_mob(myRoom, 3, 2, MOB_ONE);
    char text[] = "*snap*";
    struct CASE
    {
        const char *what;
        const char *text;
        bool byMob;
    };
    const CASE cases[] = {{"square", nullptr, false},
                          {"square with text", text, false},
                          {"creature", nullptr, true},
                          {"creature with text", text, true}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.what);
        EVENTTYPE_NAMES type = EVENTTYPE_NAMES(0x88);
        POS at = myRoom->buildPos(5, 1);
        if (c.byMob)
            mob->postEvent(type, ' ', ATTR_LIGHTORANGE, c.text);
        else if (c.text)
            at.postEvent(type, ' ', ATTR_LIGHTORANGE, c.text);
        else
            at.postEvent(type, ' ', ATTR_LIGHTORANGE);

        EVENT e;
        ASSERT_TRUE(myView.myIncoming.remove(e));
        EXPECT_EQ(e.myType, type);
        EXPECT_EQ(e.mySymbol, ' ');
        EXPECT_EQ(e.myAttr, ATTR_LIGHTORANGE);
        EXPECT_EQ(e.myTime, -1);
        if (c.byMob) {
            // An event is tied either to a creature, by its UID and with no valid position, or to
            // a square, with UID -1.
            EXPECT_FALSE(e.myPos.valid());
            EXPECT_EQ(e.myUID, mob->getUID());
        } else {
            EXPECT_EQ(e.myPos.x(), 5);
            EXPECT_EQ(e.myPos.y(), 1);
            EXPECT_EQ(e.myUID, -1);
        }
        if (c.text) {
            ASSERT_NE(e.myText, nullptr);
            // A different address with equal characters shows a real copy, so the caller's buffer
            // need not outlive the call.
            EXPECT_NE(e.myText, c.text);
            EXPECT_STREQ(e.myText, "*snap*");
        } else {
            EXPECT_EQ(e.myText, nullptr);
        }
        // Does nothing for the cases without text, as free() accepts null.
        free(e.myText);
        // The queue is empty again, so each call posted exactly one event.
        EXPECT_FALSE(myView.myIncoming.remove(e));
    }

    // Without a view nothing is posted, and nothing goes wrong.
    myMap->myDisplay = nullptr;
    myRoom->buildPos(5, 1).postEvent(EVENTTYPE_NAMES(3), ' ', ATTR_LIGHTORANGE, text);
    mob->postEvent(EVENTTYPE_NAMES(3), ' ', ATTR_LIGHTORANGE, text);
    // The view is attached again only after both calls, so an empty queue shows that they were
    // dropped and not held back.
    myMap->myDisplay = &myView;
    EXPECT_TRUE(taken().empty());
}

} // namespace
