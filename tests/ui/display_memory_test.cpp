// The view's memory: single cells, whole-memory moves, and how frames keep, shift and forget
// what was seen.

#include "display_fixture.h"

#include "sim/mob.h"
#include "world/room.h"

#include <memory>

namespace {

// Memory cells hold their own coordinates as glyph and square, so that moves can be traced.
void
fillMemory(DISPLAY &view, ROOM *room)
{
    // Glyphs repeat along diagonals: (1, 2) and (2, 1) both hold 'd'. The square kept with the
    // glyph tells such cells apart.
    for (int my = 0; my < view.memHeight(); my++)
        for (int mx = 0; mx < view.memWidth(); mx++)
            view.note(mx, my, u8('a' + (mx + my) % 26), room->buildPos(mx, my));
}

void
expectHolds(const DISPLAY &view, int mx, int my, int fromX, int fromY)
{
    POS held = view.recallPos(mx, my);
    EXPECT_EQ(held.x(), fromX) << mx << "," << my;
    EXPECT_EQ(held.y(), fromY) << mx << "," << my;
    EXPECT_EQ(view.recall(mx, my), u8('a' + (fromX + fromY) % 26)) << mx << "," << my;
}

void
expectBlank(const DISPLAY &view, int mx, int my)
{
    EXPECT_EQ(view.recall(mx, my), ' ') << mx << "," << my;
    EXPECT_EQ(view.recallPos(mx, my).roomId(), -1) << mx << "," << my;
}

class DisplayMemoryTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        // Big enough to name every memory cell of the small views.
        std::vector<std::string> rows(20, std::string(20, '.'));
        myRoom = fix_room(myMap.get(), rows);
    }

    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
};

TEST_F(DisplayMemoryTest, CellsOutsideTheMemoryReadBlankAndIgnoreWrites)
{
    DISPLAY view(0, 0, 3, 2, 1); // memory 5 x 4
    // The margin of 1 counts on both sides: 3 + 2 columns and 2 + 2 rows.
    EXPECT_EQ(view.memWidth(), 5);
    EXPECT_EQ(view.memHeight(), 4);
    view.note(4, 3, 'q', myRoom->buildPos(1, 1));
    EXPECT_EQ(view.recall(4, 3), 'q');
    for (auto [mx, my] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 4}}) {
        view.note(mx, my, 'z', myRoom->buildPos(2, 2));
        expectBlank(view, mx, my);
    }
    view.clear();
    expectBlank(view, 4, 3);
}

TEST_F(DisplayMemoryTest, ScrollMovesCellsAndBlanksTheUncovered)
{
    DISPLAY view(0, 0, 3, 2, 1);
    // Besides the zero shift there is one that leaves a 2 x 3 piece, (3, 1), and two of the full
    // width or height, (5, 0) and (0, -4), after which no cell may survive.
    struct CASE
    {
        int sx, sy;
    } cases[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 2}, {-2, -1}, {3, 1}, {5, 0}, {0, -4}};
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.sx << "," << c.sy);
        fillMemory(view, myRoom);
        view.scrollMemory(c.sx, c.sy);
        for (int my = 0; my < 4; my++) {
            for (int mx = 0; mx < 5; mx++) {
                // A positive shift moves cells right and down, so the source is the cell less the
                // shift. With (-2, -1), cell (0, 0) takes old (2, 1), while (3, 0) would need
                // column 5 and must be blank.
                int fx = mx - c.sx, fy = my - c.sy;
                if (fx >= 0 && fx < 5 && fy >= 0 && fy < 4)
                    expectHolds(view, mx, my, fx, fy);
                else
                    expectBlank(view, mx, my);
            }
        }
    }
}

TEST_F(DisplayMemoryTest, ScrollReusesTheTwoBuffers)
{
    DISPLAY view(0, 0, 3, 2, 1);
    // The raw pointers show which buffer is current: a real shift swaps the two, a zero shift
    // leaves them alone, and the next real shift comes back to the first.
    u8 *glyphs = view.myGlyphs, *spare = view.mySpareGlyphs;
    view.scrollMemory(1, 1);
    EXPECT_EQ(view.myGlyphs, spare);
    view.scrollMemory(0, 0);
    EXPECT_EQ(view.myGlyphs, spare);
    view.scrollMemory(-1, 0);
    EXPECT_EQ(view.myGlyphs, glyphs);
}

TEST_F(DisplayMemoryTest, HalfTurnReadsTheMirroredCell)
{
    DISPLAY view(0, 0, 3, 2, 1);
    fillMemory(view, myRoom);
    // The mirror maps the 5 x 4 memory onto itself, (0, 0) reading (4, 3), so nothing is lost
    // although four rows have no middle one.
    view.rotateMemory(2);
    for (int my = 0; my < 4; my++)
        for (int mx = 0; mx < 5; mx++)
            expectHolds(view, mx, my, 4 - mx, 3 - my);
    view.rotateMemory(-2);
    for (int my = 0; my < 4; my++)
        for (int mx = 0; mx < 5; mx++)
            expectHolds(view, mx, my, mx, my);
}

TEST_F(DisplayMemoryTest, QuarterTurnsAboutTheCentreCell)
{
    DISPLAY view(0, 0, 5, 5, 1); // memory 7 x 7, centre (3, 3)
    fillMemory(view, myRoom);
    view.rotateMemory(1);
    // new (mx, my) = old (cx + my - cy, cx + cy - mx)
    expectHolds(view, 3, 3, 3, 3);
    expectHolds(view, 0, 0, 0, 6);
    expectHolds(view, 6, 0, 0, 0);
    // The cell right of the centre now holds what was above it: the contents turned clockwise.
    expectHolds(view, 4, 3, 3, 2);
    // Three more quarters complete the circle, and a square memory loses nothing on the way.
    view.rotateMemory(3);
    for (int my = 0; my < 7; my++)
        for (int mx = 0; mx < 7; mx++)
            expectHolds(view, mx, my, mx, my);
    view.rotateMemory(4);
    expectHolds(view, 2, 5, 2, 5);

    // A memory wider than high loses what turns outside it.
    DISPLAY wide(0, 0, 3, 1, 1); // memory 5 x 3, centre (2, 1)
    fillMemory(wide, myRoom);
    wide.rotateMemory(3);
    // new (mx, my) = old (cx + cy - my, cy - cx + mx)
    expectHolds(wide, 2, 1, 2, 1);
    expectHolds(wide, 1, 0, 3, 0);
    // The old cells would be (3, -1) here and (1, 3) for (4, 2), both outside the three rows.
    expectBlank(wide, 0, 0);
    expectBlank(wide, 4, 2);
}

// A 7 x 5 view at screen (2, 1) with a margin of 4: memory 15 x 13, centre cell (7, 6).
class DisplayFrameTest : public DISPLAYTEST
{
protected:
    void SetUp() override
    {
        DISPLAYTEST::SetUp();
        myMap.reset(fix_emptyLevel());
        myRoom = fix_room(myMap.get(), {
                                           "#######", //
                                           "#.....#", //
                                           "#..@..#", //
                                           "#.1.$.#", //
                                           "#######", //
                                       });
        fix_mob(myRoom, 2, 3, MOB_ONE);
        see(myRoom);
    }

    std::string screen() const { return block(2, 1, 7, 5); }
    POS at(int x, int y) const { return myRoom->buildPos(x, y); }

    std::unique_ptr<MAP> myMap;
    ROOM *myRoom = nullptr;
    // A memory cell less the margin of 4 is a view cell, and adding (2, 1) gives the screen cell:
    // the centre (7, 6) is view (3, 2) and screen (5, 3).
    DISPLAY myView{2, 1, 7, 5, 4};
};

TEST_F(DisplayFrameTest, OneSquareEastShiftsTheMemoryWestAndStandingStillKeepsIt)
{
    myView.display(at(3, 2), false);
    EXPECT_EQ(screen(), "#######\n"
                        "#.....#\n"
                        "#..@..#\n"
                        "#.1.$.#\n"
                        "#######\n");
    see(myRoom, false);
    myView.display(at(4, 2), false);
    // Creatures are not remembered; the item is, by its kind's symbol.
    EXPECT_EQ(screen(), "###### \n"
                        ".....# \n"
                        ".....# \n"
                        "...$.# \n"
                        "###### \n");
    EXPECT_TRUE(isMemoryGrey(2, 1));
    EXPECT_TRUE(isMemoryGrey(5, 4));
    // The centre is the same as in the last frame, so the memory must not shift a second time.
    myView.display(at(4, 2), false);
    EXPECT_EQ(screen(), "###### \n"
                        ".....# \n"
                        ".....# \n"
                        "...$.# \n"
                        "###### \n");
    // The margin kept what left the view: walking back shows it again.
    myView.display(at(1, 2), false);
    // With the centre at x = 4, room column 0 lay in memory column 3, just left of the view.
    // Walking to x = 1 shifts the memory by three, which brings it to column 6, view column 2.
    EXPECT_EQ(screen(), "  #####\n"
                        "  #....\n"
                        "  #....\n"
                        "  #...$\n"
                        "  #####\n");
}

TEST_F(DisplayFrameTest, FirstFrameShowsOnlyWhatIsInView)
{
    // Three squares of the row are in view and the memory starts blank, so the rest of the room
    // must not show even though it is within the view's reach.
    see(myRoom, false);
    for (int x = 2; x <= 4; x++)
        at(x, 2).setFlag(MAPFLAG_FOV, true);
    myView.display(at(3, 2), false);
    EXPECT_EQ(screen(), "       \n"
                        "       \n"
                        "  .@.  \n"
                        "       \n"
                        "       \n");
}

TEST_F(DisplayFrameTest, ForcedClearNewLevelAndLostCentreForget)
{
    myView.display(at(3, 2), false);
    see(myRoom, false);
    const std::string empty = "       \n"
                              "       \n"
                              "       \n"
                              "       \n"
                              "       \n";

    // The request only takes effect in the next frame, which also resets the flag. The centre
    // stays put, so nothing else would make that frame forget.
    myView.requestClear();
    myView.display(at(3, 2), false);
    EXPECT_EQ(screen(), empty);
    EXPECT_FALSE(myView.myForcedClear.load());

    // Seen again, then the centre moves to another level.
    see(myRoom);
    myView.display(at(3, 2), false);
    see(myRoom, false);
    std::unique_ptr<MAP> other(fix_emptyLevel());
    ROOM *elsewhere = fix_room(other.get(), {"...", "...", "..."});
    // No square of the new level was marked in view, so anything on the screen would be left over
    // from the old one.
    myView.display(elsewhere->buildPos(1, 1), false);
    EXPECT_EQ(myView.myLastMapId, other->myId);
    EXPECT_EQ(screen(), empty);

    // A room that the last frame's layout did not reach.
    see(myRoom);
    ROOM *far = fix_room(myMap.get(), {"...", "...", "..."});
    myView.display(at(3, 2), false);
    see(myRoom, false);
    // The level is the same but no portal joins the two rooms, so there is no shift that would
    // carry the old memory over to the new centre.
    myView.display(far->buildPos(1, 1), false);
    EXPECT_EQ(screen(), empty);

    // No level at all.
    see(myRoom);
    myView.display(at(3, 2), false);
    myView.display(POS(), false);
    EXPECT_EQ(myView.myLastMapId, -1);
    EXPECT_EQ(screen(), empty);
}

TEST_F(DisplayFrameTest, BlindDrawsOnlyTheCentreLive)
{
    myView.display(at(3, 2), true);
    EXPECT_EQ(screen(), "       \n"
                        "       \n"
                        "   @   \n"
                        "       \n"
                        "       \n");
    myView.display(at(3, 2), false);
    myView.display(at(3, 2), true);
    // All but the centre comes from memory, so the creature at (2, 3) has given way to floor.
    EXPECT_EQ(screen(), "#######\n"
                        "#.....#\n"
                        "#..@..#\n"
                        "#...$.#\n"
                        "#######\n");
    EXPECT_TRUE(isMemoryGrey(3, 4));
    EXPECT_TRUE(isMemoryGrey(6, 3));
    EXPECT_FALSE(isMemoryGrey(5, 3));
}

TEST_F(DisplayFrameTest, BlindComparesOnlyTheCentresNeighbours)
{
    myView.display(at(3, 2), false);
    // Stale squares: one beside the centre (7, 6), one beside the visible (5, 3) only.
    POS stranger = myRoom->buildPos(19, 19);
    // The room is only 7 x 5, so square (19, 19) cannot match what lies at either cell.
    myView.note(8, 7, 'Z', stranger);
    myView.note(9, 5, 'Z', stranger);
    myView.display(at(3, 2), true);
    // Cell (8, 7) touches the centre (7, 6) diagonally, so the blind frame compares it and erases
    // the mismatch. Cell (9, 5) is two columns off and keeps its stale glyph until a frame with
    // sight paints over it.
    EXPECT_EQ(myView.recall(8, 7), ' ');
    EXPECT_EQ(myView.recall(9, 5), 'Z');
    EXPECT_EQ(myScreen.getChar(2 + 5, 1 + 1), 'Z');
    myView.display(at(3, 2), false);
    EXPECT_EQ(myView.recall(9, 5), '.');
}

TEST_F(DisplayFrameTest, LookupGivesTheSquareOfAScreenCell)
{
    EXPECT_EQ(myView.lookup(5, 3).roomId(), -1);
    myView.display(at(3, 2), false);
    POS centre = myView.lookup(2 + 3, 1 + 2);
    EXPECT_EQ(centre.roomId(), myRoom->getId());
    EXPECT_EQ(centre.x(), 3);
    EXPECT_EQ(centre.y(), 2);
    POS corner = myView.lookup(2, 1);
    EXPECT_EQ(corner.x(), 0);
    EXPECT_EQ(corner.y(), 0);
    // Clearing drops the remembered squares along with the glyphs, so the lookup finds nothing
    // until another frame is drawn.
    myView.clear();
    EXPECT_EQ(myView.lookup(5, 3).roomId(), -1);
}

// Room a leads east into room b; after relinking it leads into room c. The remembered square
// of b beside a visible square of a is erased; the one further away stays.
TEST_F(DisplayFrameTest, ChangedPortalErasesTheStaleNeighbour)
{
    std::unique_ptr<MAP> map(fix_emptyLevel());
    const char *plain[] = {"#####", "#...#", "#...#", "#...#", "#####"};
    const char *gold[] = {"#####", "#$$$#", "#$$$#", "#$$$#", "#####"};
    ROOM *a = fix_room(map.get(), std::vector<std::string>(plain, plain + 5));
    ROOM *b = fix_room(map.get(), std::vector<std::string>(gold, gold + 5));
    ROOM *c = fix_room(map.get(), std::vector<std::string>(plain, plain + 5));
    ASSERT_TRUE(fix_portal(a, 3, 2, 1, b, 1, 2, 3));
    see(a);
    see(b);
    // The centre is view column 4, so a's floor takes columns 3 to 5 and the squares through the
    // portal columns 6 to 8.
    DISPLAY view(0, 0, 9, 1, 4);
    view.display(a->buildPos(2, 2), false);
    EXPECT_EQ(block(0, 0, 9, 1), "  #...$$$\n");

    a->removeAllPortals();
    b->removeAllPortals();
    ASSERT_TRUE(fix_portal(a, 3, 2, 1, c, 1, 2, 3));
    // Room c was never marked in view, so columns 6 to 8 can now show only what is remembered of
    // b.
    see(b, false);
    view.display(a->buildPos(2, 2), false);
    // Column 6 lies beside the visible square in column 5 and remembers b, where the layout now
    // has c, so it goes blank. Columns 7 and 8 touch no visible square and keep their gold.
    EXPECT_EQ(block(0, 0, 9, 1), "  #... $$\n");
}

} // namespace
