// The screen layout around a square: plain rooms, portals of angle 0 and turned portals, and
// the order in which find picks among cells holding the same square.

#include "world/fixture.h"

#include "defs/gamedef.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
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

// Cells handed to another holder stay as they were: the table lays out, and writes single
// cells, in storage of its own from then on; a table that adopts them reads them on its level.
TEST_F(ScrposTest, SharedCellsAreNeverWrittenAgain)
{
    ROOM *room = fix_room(map.get(), plainRoom(13));
    SCRPOS window(room->buildPos(6, 6), 4, 4);
    std::shared_ptr<const SCRPOS_CELL[]> shared = window.share();
    auto sharedAt = [&](int dx, int dy) { return shared[(dx + 4) + (dy + 4) * 9]; };
    EXPECT_EQ(sharedAt(2, 1).myX, 8);
    window.layout(room->buildPos(3, 3));
    EXPECT_EQ(sharedAt(2, 1).myX, 8);
    EXPECT_EQ(window.lookup(2, 1).x(), 5);

    SCRPOS other(4, 4);
    EXPECT_EQ(other.lookup(1, 1).roomId(), -1);
    other.adopt(shared, map.get());
    EXPECT_EQ(other.lookup(2, 1).x(), 8);
    EXPECT_EQ(other.lookup(2, 1).map(), map.get());
    other.set(2, 1, room->buildPos(1, 1));
    EXPECT_EQ(other.lookup(2, 1).x(), 1);
    EXPECT_EQ(other.lookup(1, 1).x(), 7);
    EXPECT_EQ(sharedAt(2, 1).myX, 8);
    other.layout(room->buildPos(3, 3));
    EXPECT_EQ(sharedAt(-1, 0).myX, 5);
    EXPECT_EQ(other.lookup(-1, 0).x(), 2);
}

// The window by its rule alone: each cell is POS::delta of one unit step from its source cell
// in the ring inside, ring by ring, and a cell of no room stays where its source is.
std::vector<POS>
referenceLayout(POS centre, int w, int h)
{
    std::vector<POS> cells((2 * w + 1) * (2 * h + 1));
    auto at = [&](int dx, int dy) -> POS & { return cells[(dx + w) + (dy + h) * (2 * w + 1)]; };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    at(0, 0) = centre;
    for (int i = 1; i <= std::max(w, h); i++) {
        for (int k = -i; k <= i; k++) {
            int s = sign(k);
            for (auto [tx, ty, sx, sy] :
                 {std::array<int, 4>{i, k, 1, s}, {-i, k, -1, s}, {k, i, s, 1}, {k, -i, s, -1}}) {
                if (std::abs(tx) > w || std::abs(ty) > h)
                    continue;
                const POS &source = at(tx - sx, ty - sy);
                at(tx, ty) = source.roomId() < 0 ? source : source.delta(sx, sy);
            }
        }
    }
    return cells;
}

// Lays the window out around the centre and checks every cell against the rule, fields and
// level alike, and the firsts: between them they hold exactly the squares of rooms that the
// cells hold, and their cells are given as the table holds them.
void
expectWindowFollowsTheRule(SCRPOS &window, POS centre)
{
    int w = window.myHalfWidth, h = window.myHalfHeight;
    SCOPED_TRACE("centre room " + std::to_string(centre.roomId()) + " at " +
                 std::to_string(centre.x()) + "," + std::to_string(centre.y()) + " angle " +
                 std::to_string(centre.angle()));
    std::vector<POS> expected = referenceLayout(centre, w, h);
    window.layout(centre);
    int mismatches = 0;
    std::set<std::array<int, 3>> squares, firstSquares;
    for (int dy = -h; dy <= h; dy++) {
        for (int dx = -w; dx <= w; dx++) {
            const POS &want = expected[(dx + w) + (dy + h) * (2 * w + 1)];
            POS got = window.lookup(dx, dy);
            bool same = got.roomId() == want.roomId() && got.x() == want.x() &&
                        got.y() == want.y() && got.angle() == want.angle() &&
                        got.map() == want.map();
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "cell " << dx << "," << dy << ": room " << got.roomId() << " at "
                              << got.x() << "," << got.y() << " angle " << got.angle()
                              << ", the rule gives room " << want.roomId() << " at " << want.x()
                              << "," << want.y() << " angle " << want.angle();
            if (got.roomId() >= 0)
                squares.insert({got.roomId(), got.x(), got.y()});
        }
    }
    EXPECT_EQ(mismatches, 0);
    ASSERT_EQ(window.firstCells().size(), window.firsts().size());
    for (size_t i = 0; i < window.firsts().size(); i++) {
        const SCRPOS_CELL &c = window.cells()[window.firsts()[i]], &copy = window.firstCells()[i];
        EXPECT_GE(c.myRoomId, 0);
        EXPECT_TRUE(copy.myRoomId == c.myRoomId && copy.myX == c.myX && copy.myY == c.myY &&
                    copy.myAngle == c.myAngle && copy.myTile == c.myTile);
        firstSquares.insert({c.myRoomId, c.myX, c.myY});
    }
    EXPECT_EQ(firstSquares, squares);
}

void
expectLayoutFollowsTheRule(POS centre, int w, int h)
{
    SCRPOS window(w, h);
    expectWindowFollowsTheRule(window, centre);
}

// Ragged rooms (outside squares inside their grids, walls at odd corners, water) joined
// straight and turned: every square and every angle as the centre, in a wide table and in a
// tall one.
TEST_F(ScrposTest, LayoutOfRaggedRoomsFollowsTheStepRule)
{
    ROOM *a = fix_room(map.get(), {
                                      "  #####  ", //
                                      " ##...## ", //
                                      "##..~..##", //
                                      "#.......#", //
                                      "#..# #..#", //
                                      "##.# #.##", //
                                      " #.....# ", //
                                      " ####### ", //
                                  });
    ROOM *b = fix_room(map.get(), {
                                      "#######", //
                                      "#.....#", //
                                      "#.# #.#", //
                                      "#.....#", //
                                      "### ###", //
                                  });
    ROOM *c = fix_room(map.get(), {
                                      " ### ", //
                                      "##.##", //
                                      "#...#", //
                                      "##.##", //
                                      " ### ", //
                                  });
    ASSERT_TRUE(fix_portal(a, 7, 3, 1, b, 1, 3, 3));
    ASSERT_TRUE(fix_portal(a, 2, 1, 0, c, 2, 3, 2));
    ASSERT_TRUE(fix_portal(b, 5, 3, 2, c, 3, 2, 1));
    for (ROOM *room : {a, b, c})
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                for (int angle = 0; angle < 4; angle++)
                    for (auto [w, h] : {std::array<int, 2>{14, 9}, {6, 11}})
                        expectLayoutFollowsTheRule(room->buildPos(x, y).rotate(angle), w, h);
}

// The field-of-view window of whole cubes, from squares of many rooms, before and after
// slice turns (which turn rooms and re-link the portals).
TEST_F(ScrposTest, WindowOfACubeFollowsTheStepRule)
{
    for (long seed : {3, 11, 29}) {
        fix_init(seed);
        std::unique_ptr<MAP> cube(fix_newCube(false));
        for (int turn = 0; turn < 3; turn++) {
            for (int r = turn; r < cube->myRooms.entries(); r += 5) {
                int count = 1;
                POS centre = cube->myRooms(r)->getRandomPos(POS(), &count);
                ASSERT_TRUE(centre.room());
                expectLayoutFollowsTheRule(centre, 40, 25);
            }
            cube->turnSlice(7 * turn + 4, turn % 2, 1 - turn % 2);
        }
    }
}

// One window laid out again and again, as the level's field-of-view window is: the walks it
// keeps near portals never outlive what they depend on (slice turns, which re-link the
// portals; a tile written next to a portal; a tile that stops being passable; the rooms of a
// level copied over from another).
TEST_F(ScrposTest, AWindowLaidOutAgainFollowsTheRuleAfterEveryChange)
{
    fix_init(3);
    std::unique_ptr<MAP> cube(fix_newCube(false));
    std::unique_ptr<MAP> other(fix_newCube(false));
    SCRPOS window(40, 25);
    std::vector<POS> centres;
    for (int r = 0; r < cube->myRooms.entries(); r += 4) {
        int count = 1;
        centres.push_back(cube->myRooms(r)->getRandomPos(POS(), &count));
    }
    auto layAll = [&] {
        for (const POS &centre : centres)
            expectWindowFollowsTheRule(window, centre);
    };
    layAll();
    layAll();
    cube->turnSlice(4, 0, 1);
    for (POS &centre : centres)
        centre = cube->myRooms(centre.roomId())->buildPos(centre.x(), centre.y());
    layAll();
    // Next to a portal: the square inside the first portal of a room in view.
    ROOM *room = cube->myRooms(centres[0].roomId());
    ASSERT_GT(room->myPortals.entries(), 0);
    POS entry = room->myPortals(0).mySrc;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (room->getTile(entry.x() + dx, entry.y() + dy) == TILE_FLOOR) {
                room->setTile(entry.x() + dx, entry.y() + dy, TILE_WALL);
                dx = dy = 2;
            }
    layAll();
    TILE_DEF *floor = GAMEDEF::tiledef(TILE_FLOOR);
    floor->ispassable = false;
    layAll();
    floor->ispassable = true;
    layAll();
    *cube = *other;
    for (POS &centre : centres)
        centre = cube->myRooms(centre.roomId())->buildPos(centre.x(), centre.y());
    layAll();
}

} // namespace
