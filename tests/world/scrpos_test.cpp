// The screen layout around a square: plain rooms, portals of angle 0 and turned portals, and
// the order in which find picks among cells holding the same square.

#include "world/fixture.h"

#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A square room of the given side: walls round a floor.
std::vector<std::string>
plainRoom(int side)
{
    std::vector<std::string> rows;
    for (int y = 0; y < side; y++) {
        std::string row(side, '.');
        row.front() = row.back() = '#';
        if (y == 0 || y == side - 1)
            row = std::string(side, '#');
        rows.push_back(row);
    }
    return rows;
}

class ScrposTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(7);
        map.reset(fix_emptyLevel());
    }

    std::unique_ptr<MAP> map;
};

void
expectCell(const SCRPOS &window, int dx, int dy, const ROOM *room, int x, int y, int angle)
{
    SCOPED_TRACE("cell " + std::to_string(dx) + "," + std::to_string(dy));
    POS p = window.lookup(dx, dy);
    EXPECT_EQ(p.roomId(), room->getId());
    EXPECT_EQ(p.x(), x);
    EXPECT_EQ(p.y(), y);
    EXPECT_EQ(p.angle(), angle);
}

TEST_F(ScrposTest, RoomWithoutPortalsFillsOnlyItsOwnSquares)
{
    ROOM *room = fix_room(map.get(), plainRoom(13));
    POS centre = room->buildPos(6, 6);
    SCRPOS window(centre, 9, 8);
    for (int dy = -8; dy <= 8; dy++) {
        for (int dx = -9; dx <= 9; dx++) {
            POS p = window.lookup(dx, dy);
            bool inside = std::abs(dx) <= 6 && std::abs(dy) <= 6;
            SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
            if (inside) {
                EXPECT_EQ(p.roomId(), room->getId());
                EXPECT_EQ(p.x(), 6 + dx);
                EXPECT_EQ(p.y(), 6 + dy);
            } else {
                EXPECT_EQ(p.roomId(), -1);
            }
        }
    }
    // Outside the table.
    EXPECT_EQ(window.lookup(10, 0).roomId(), -1);
    EXPECT_EQ(window.lookup(0, -9).roomId(), -1);
}

TEST_F(ScrposTest, CentreKeepsItsAngleAndTurnsTheLayout)
{
    ROOM *room = fix_room(map.get(), plainRoom(13));
    POS centre = room->buildPos(6, 6);
    centre.setAngle(1);
    SCRPOS window(centre, 3, 3);
    // Angle 1: a walker step east is a room step south.
    expectCell(window, 0, 0, room, 6, 6, 1);
    expectCell(window, 2, 0, room, 6, 8, 1);
    expectCell(window, 0, 1, room, 5, 6, 1);
    expectCell(window, 1, 1, room, 5, 7, 1);
}

TEST_F(ScrposTest, StraightPortalContinuesInTheNextRoom)
{
    ROOM *a = fix_room(map.get(), plainRoom(9));
    ROOM *b = fix_room(map.get(), plainRoom(9));
    ASSERT_TRUE(fix_portal(a, 7, 4, 1, b, 1, 4, 3));
    SCRPOS window(a->buildPos(4, 4), 8, 4);
    expectCell(window, 3, 0, a, 7, 4, 0);
    expectCell(window, 4, 0, b, 1, 4, 0);
    expectCell(window, 7, 0, b, 4, 4, 0);
    // The diagonal beside the portal is led through it as well.
    expectCell(window, 4, 1, b, 1, 5, 0);
    // Back the other way, the rooms join the same way.
    SCRPOS back(b->buildPos(1, 4), 4, 0);
    expectCell(back, -1, 0, a, 7, 4, 0);
}

TEST_F(ScrposTest, TurnedPortalLaysTheOtherRoomOutTurned)
{
    ROOM *a = fix_room(map.get(), plainRoom(9));
    ROOM *b = fix_room(map.get(), plainRoom(9));
    // A's east side into B's north side: a quarter turn.
    ASSERT_TRUE(fix_portal(a, 7, 4, 1, b, 4, 1, 2));
    SCRPOS window(a->buildPos(4, 4), 8, 4);
    expectCell(window, 4, 0, b, 4, 1, 1);
    expectCell(window, 6, 0, b, 4, 3, 1);
    // Screen south is B's west for a walker turned once.
    expectCell(window, 5, 1, b, 3, 2, 1);
    expectCell(window, 5, -1, b, 5, 2, 1);
}

TEST_F(ScrposTest, FindPrefersInnerRingsThenTheRingOrder)
{
    ROOM *room = fix_room(map.get(), plainRoom(13));
    SCRPOS window(room->buildPos(6, 6), 4, 4);
    POS target = room->buildPos(8, 5);
    // Plant the same square in a far cell and in two cells of ring 1.
    window.set(4, 4, target);
    window.set(0, 1, target);
    window.set(-1, 0, target);
    int dx = 9, dy = 9;
    ASSERT_TRUE(window.find(target, dx, dy));
    // Ring 1 is searched (1, j), (-1, j), (j, 1), (j, -1) with j rising: (-1, 0) comes first.
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, 0);

    // Angle and level do not matter, the square does.
    POS turned = room->buildPos(7, 6).rotate(3);
    ASSERT_TRUE(window.find(turned, dx, dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 0);

    POS elsewhere = room->buildPos(12, 12);
    EXPECT_FALSE(window.find(elsewhere, dx, dy));
    // Writes outside the table are ignored.
    window.set(5, 0, target);
    EXPECT_EQ(window.lookup(5, 0).roomId(), -1);
}

} // namespace
