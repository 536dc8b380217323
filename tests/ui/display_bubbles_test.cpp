// Shout bubbles: where the connector and the text go for speakers around the centre, how a
// newer bubble pushes an older one away, and the search for free space.

#include "display_fixture.h"

#include "sim/mob.h"
#include "world/room.h"

#include <cstdio>
#include <memory>

namespace {

// A 21 x 9 view at screen (0, 3) over a large floor room, centred on (15, 7): view cell
// (10, 4), screen cell (10, 7).
class DisplayBubblesTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        myRoom = fix_room(myMap.get(), std::vector<std::string>(15, std::string(30, '.')));
        see(myRoom);
    }

    void shout(int ox, int oy, const char *text)
    {
        MOB *speaker = fix_mob(myRoom, 15 + ox, 7 + oy, MOB_ONE);
        EVENT event;
        event.myType = EVENTTYPE_NAMES(EVENTTYPE_SHOUT | EVENTTYPE_LONG);
        event.myUID = speaker->getUID();
        event.myAttr = ATTR_LIGHTORANGE;
        event.myText = EVENT::copyText(text);
        myView.postEvent(event);
    }
    void frame()
    {
        myScreen.clear();
        myView.display(myRoom->buildPos(15, 7), false);
    }
    // The screen column where the text starts on the screen row, -1 when it is not there.
    int textAt(int screenRow, const char *text) const
    {
        size_t at = block(0, screenRow, 80, 1).find(text);
        return at == std::string::npos ? -1 : int(at);
    }

    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
    DISPLAY myView{0, 3, 21, 9, 2};
};

TEST_F(DisplayBubblesTest, PlacementAroundTheCentre)
{
    struct CASE
    {
        int ox, oy;       // speaker's offset from the centre
        int linkX, linkY; // screen cell of the connector
        char link;
        int textX, textY; // screen cell where "hey" starts
    } cases[] = {
        {0, 0, 11, 6, '/', 11, 5},    // at the centre: up and right
        {-3, 2, 6, 10, '/', 4, 11},   // below-left: down and left
        {-3, -2, 6, 4, '\\', 4, 3},   // above-left: up and left
        {4, 1, 15, 9, '\\', 15, 10},  // below-right: down and right
        {-1, 0, 8, 6, '\\', 6, 5},    // left on the centre row: up and left
        {2, -3, 13, 3, '/', 13, 2},   // second row of the view: the text goes above it
        {0, 4, 11, 12, '\\', 11, 13}, // bottom row leaning down: below the view
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "speaker " << c.ox << "," << c.oy);
        shout(c.ox, c.oy, "hey");
        frame();
        EXPECT_EQ(myScreen.getChar(c.linkX, c.linkY), c.link);
        EXPECT_EQ(textAt(c.textY, "hey"), c.textX);
        delete myRoom->getMob(15 + c.ox, 7 + c.oy);
        frame();
        EXPECT_EQ(myView.myEvents.entries(), 0);
    }
}

// The newer bubble sits next to its speaker; the older one moves off until one blank cell
// separates the texts.
TEST_F(DisplayBubblesTest, NewerBubbleClaimsItsPlaceFirst)
{
    shout(2, 0, "abc");
    theTime += 5;
    frame();
    shout(3, 0, "xyz");
    frame();
    // Speakers at view cells (12, 4) and (13, 4): the newer anchor is (15, 2).
    EXPECT_EQ(textAt(3 + 2, "xyz"), 14);
    EXPECT_EQ(myScreen.getChar(14, 3 + 3), '/');
    EXPECT_EQ(myScreen.getChar(13, 3 + 3), '/');
    EXPECT_EQ(textAt(3 + 2, "abc"), -1);
    EXPECT_EQ(textAt(3 + 1, "abc"), 13);
    EXPECT_EQ(myView.yellFlag(12, 1), DISPLAY::YELLSTATE_END);
    EXPECT_EQ(myView.yellFlag(16, 1), DISPLAY::YELLSTATE_END);
    EXPECT_EQ(myView.yellFlag(13, 2), DISPLAY::YELLSTATE_END);
}

TEST_F(DisplayBubblesTest, CheckRoomForText)
{
    myView.setYellFlag(10, 4, DISPLAY::YELLSTATE_END);
    myView.setYellFlag(14, 4, DISPLAY::YELLSTATE_CONNECTOR);
    myView.setYellFlag(0, 6, DISPLAY::YELLSTATE_TEXT);
    struct CASE
    {
        int cx, row, len;
        bool free;
    } cases[] = {
        {12, 4, 3, false}, // span 10..14 holds an end cell
        {13, 4, 3, true},  // span 11..15: only a connector
        {12, 4, 4, false}, // span 10..15
        {11, 4, 1, false}, // span 10..12
        {2, 6, 2, false},  // span 0..3
        {-3, 6, 2, true},  // span -5..-2: beside the view
        {12, 9, 40, true}, // below the view
    };
    for (const CASE &c : cases)
        EXPECT_EQ(myView.checkRoomForText(c.cx, c.row, c.len), c.free)
            << c.cx << "," << c.row << " len " << c.len;
    // Writes and reads outside the view.
    myView.setYellFlag(21, 0, DISPLAY::YELLSTATE_TEXT);
    EXPECT_EQ(myView.yellFlag(21, 0), DISPLAY::YELLSTATE_NONE);
    EXPECT_EQ(myView.yellFlag(-1, 4), DISPLAY::YELLSTATE_NONE);
}

TEST_F(DisplayBubblesTest, FindTextSpaceSearchesRingsOutward)
{
    struct CASE
    {
        const char *blocked; // rows 0..8 as text, 'T' marks text cells
        int cx, row, dy, len;
        int wantX, wantRow;
    } cases[] = {
        // Free at the anchor.
        {"", 12, 2, -1, 3, 12, 2},
        // The anchor's row is taken: one row further in the bubble's direction.
        {"2:10-14", 12, 2, -1, 1, 12, 1},
        {"2:10-14", 12, 2, 1, 1, 12, 3},
        // Both rows taken around the anchor: then downwards, at the ring's distance.
        {"1:5-14 2:5-14", 12, 2, -1, 1, 13, 3},
        // Past the top or bottom of the view: accepted at once.
        {"0:0-20", 12, 0, -1, 1, 12, -1},
        {"8:0-20", 12, 8, 1, 1, 12, 9},
        {"", 12, -2, -1, 5, 12, -2},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.blocked);
        DISPLAY view(0, 0, 21, 9, 1);
        for (const char *p = c.blocked; *p;) {
            int row, from, to, used;
            ASSERT_EQ(sscanf(p, "%d:%d-%d%n", &row, &from, &to, &used), 3);
            for (int i = from; i <= to; i++)
                view.setYellFlag(i, row, DISPLAY::YELLSTATE_TEXT);
            p += used;
            while (*p == ' ')
                p++;
        }
        int cx = c.cx, row = c.row;
        view.findTextSpace(cx, row, c.dy, c.len);
        EXPECT_EQ(cx, c.wantX);
        EXPECT_EQ(row, c.wantRow);
    }
}

} // namespace
