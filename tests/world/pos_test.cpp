// Positions: frames, steps through portals in every walker frame, the diagonal path choice and
// the bullet traces.

#include "world/pos.h"

#include "console/panel.h"
#include "core/rand.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fixture.h"
#include "world/map.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 5 by 5 room: a 3 by 3 floor inside a ring of outside squares that serve as portal entries.
const std::initializer_list<const char *> RING_ROOM = {"     ", " ... ", " ... ", " ... ", "     "};

// The floor square in the middle of side dir (0 south, 1 east, 2 north, 3 west).
void
sideOpening(int dir, int &x, int &y)
{
    int dx, dy;
    rand_getdirection(dir, dx, dy);
    x = 2 + dx;
    y = 2 + dy;
}

void
expectAt(POS p, int room, int x, int y, int angle)
{
    EXPECT_EQ(p.roomId(), room);
    EXPECT_EQ(p.x(), x);
    EXPECT_EQ(p.y(), y);
    EXPECT_EQ(p.angle(), angle);
}

class PosTest : public ::testing::Test
{
protected:
    PosTest()
    {
        fix_init();
        myLevel.reset(fix_emptyLevel());
    }
    std::unique_ptr<MAP> myLevel;
};

TEST_F(PosTest, DefaultPositionIsNowhere)
{
    POS p;
    EXPECT_EQ(p.roomId(), -1);
    EXPECT_EQ(p.map(), nullptr);
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(p.tile(), TILE_OUTSIDE);
    EXPECT_EQ(p.flag(), 0);
    EXPECT_EQ(p.mob(), nullptr);
    EXPECT_EQ(p.room_symbol(), 'X');
    EXPECT_EQ(p.room_color(), 31);
    EXPECT_EQ(p.getRoomDepth(), 0);
    expectAt(p.delta(1, 0), -1, 0, 0, 0);
}

// The walker's step (1, 0), (0, 1) and (1, 1) as room steps, angle by angle.
TEST_F(PosTest, AngleByStep)
{
    struct CASE
    {
        int angle, dx, dy, rx, ry;
    };
    const CASE cases[] = {
        {0, 1, 0, 1, 0},  {0, 0, 1, 0, 1},  {0, 1, 1, 1, 1},  {1, 1, 0, 0, 1},   {1, 0, 1, -1, 0},
        {1, 1, 1, -1, 1}, {2, 1, 0, -1, 0}, {2, 0, 1, 0, -1}, {2, 1, 1, -1, -1}, {3, 1, 0, 0, -1},
        {3, 0, 1, 1, 0},  {3, 1, 1, 1, -1}, {7, 1, 0, 0, -1}, // only the low two bits count
    };
    ROOM *room = fix_room(myLevel.get(), {".....", ".....", ".....", ".....", "....."});
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " step " << c.dx << "," << c.dy);
        int rx = c.dx, ry = c.dy;
        POS::rotateByAngle(c.angle, rx, ry);
        EXPECT_EQ(rx, c.rx);
        EXPECT_EQ(ry, c.ry);
        POS p = room->buildPos(2, 2);
        p.setAngle(c.angle);
        int wx = rx, wy = ry;
        p.rotateToWorld(wx, wy);
        EXPECT_EQ(wx, c.dx);
        EXPECT_EQ(wy, c.dy);
        expectAt(p.delta(c.dx, c.dy), room->getId(), 2 + c.rx, 2 + c.ry, c.angle & 3);
    }
}

TEST_F(PosTest, StraightStepsStopOnOutsideOrAtTheEdge)
{
    ROOM *room = fix_room(myLevel.get(), {"#.. .#"});
    POS start = room->buildPos(0, 0);
    start.setAngle(2);
    EXPECT_TRUE(start.delta(0, 0).valid());
    expectAt(start.delta(0, 0), room->getId(), 0, 0, 2);

    // Walls do not stop a move; the outside square at x = 3 does.
    POS p = room->buildPos(0, 0).delta(5, 0);
    expectAt(p, room->getId(), 3, 0, 0);
    EXPECT_FALSE(p.valid());
    expectAt(p.delta(1, 0), room->getId(), 3, 0, 0);

    POS off = room->buildPos(4, 0).delta(3, 0);
    expectAt(off, -1, 6, 0, 0);
    EXPECT_EQ(off.map(), myLevel.get());
    EXPECT_EQ(off.tile(), TILE_OUTSIDE);
    POS up = start.delta(0, 1); // angle 2: the walker's south is the room's north
    expectAt(up, -1, 0, -1, 2);
}

// Every walker angle across a portal between every pair of sides, facing or not: the landing
// square and frame, one more step in the same screen direction, and the way back.
TEST_F(PosTest, CrossingPortalsInEveryFrame)
{
    for (int dirA = 0; dirA < 4; dirA++) {
        for (int dirB = 0; dirB < 4; dirB++) {
            for (int angle = 0; angle < 4; angle++) {
                SCOPED_TRACE(testing::Message()
                             << "sides " << dirA << "->" << dirB << " walker angle " << angle);
                std::unique_ptr<MAP> level(fix_emptyLevel());
                ROOM *a = fix_room(level.get(), RING_ROOM, 0);
                ROOM *b = fix_room(level.get(), RING_ROOM, 1);
                int ax, ay, bx, by;
                sideOpening(dirA, ax, ay);
                sideOpening(dirB, bx, by);
                ASSERT_TRUE(fix_portal(a, ax, ay, dirA, b, bx, by, dirB));

                // The walker-frame step that leaves a's side dirA.
                int dx, dy;
                rand_getdirection(dirA, dx, dy);
                POS walker = a->buildPos(ax, ay);
                walker.setAngle(angle);
                walker.rotateToWorld(dx, dy);

                int turned = (angle + dirA - dirB + 2) & 3;
                POS landed = walker.delta(dx, dy);
                expectAt(landed, b->getId(), bx, by, turned);

                int inx, iny;
                rand_getdirection(dirB + 2, inx, iny);
                expectAt(walker.delta(2 * dx, 2 * dy), b->getId(), bx + inx, by + iny, turned);
                expectAt(landed.delta(-dx, -dy), a->getId(), ax, ay, angle);
            }
        }
    }
}

TEST_F(PosTest, PortalTurnsAngleThreeToZero)
{
    ROOM *a = fix_room(myLevel.get(), RING_ROOM, 0);
    ROOM *b = fix_room(myLevel.get(), RING_ROOM, 1);
    // East side of a to north side of b: destination angle (1 - 2 + 2) & 3 = 1.
    ASSERT_TRUE(fix_portal(a, 3, 2, 1, b, 2, 1, 2));
    EXPECT_EQ(a->getPortal(4, 2)->myDst.angle(), 1);
    POS walker = a->buildPos(3, 2);
    walker.setAngle(3);
    // Angle 3 turns the room's east into the walker's (0, 1).
    expectAt(walker.delta(0, 1), b->getId(), 2, 1, 0);
}

// A walker on (1, 1) of room a: east of it a portal into room b, whose landing square (1, 2)
// has (1, 3) south of it; the y-first path stays in room a and ends on (2, 2).
TEST_F(PosTest, DiagonalPathChoice)
{
    struct CASE
    {
        const char *name;
        TILE_NAMES bSouth, aEnd;
        bool xFirst;
    };
    const CASE cases[] = {
        {"both open: x first", TILE_FLOOR, TILE_FLOOR, true},
        {"x-first end impassable", TILE_WALL, TILE_FLOOR, false},
        {"x-first end outside", TILE_OUTSIDE, TILE_WALL, false},
        {"y-first end outside", TILE_WALL, TILE_OUTSIDE, true},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MAP> level(fix_emptyLevel());
        ROOM *a = fix_room(level.get(), {"    ", " .  ", " .. ", "    "});
        ROOM *b = fix_room(level.get(), RING_ROOM, 1);
        ASSERT_TRUE(fix_portal(a, 1, 1, 1, b, 1, 2, 3));
        b->setTile(1, 3, c.bSouth);
        a->setTile(2, 2, c.aEnd);
        POS end = a->buildPos(1, 1).delta(1, 1);
        if (c.xFirst)
            expectAt(end, b->getId(), 1, 3, 0);
        else
            expectAt(end, a->getId(), 2, 2, 0);
    }
}

TEST_F(PosTest, DiagonalStepsPassBetweenWallsAndThenGoStraight)
{
    ROOM *room = fix_room(myLevel.get(), {".#...", "#....", ".....", "....."});
    expectAt(room->buildPos(0, 0).delta(1, 1), room->getId(), 1, 1, 0);
    expectAt(room->buildPos(0, 0).delta(3, 1), room->getId(), 3, 1, 0);
}

TEST_F(PosTest, FourWayDirections)
{
    ROOM *room = fix_room(myLevel.get(), {"...", "...", "..."});
    const int expected[4][2] = {{1, 2}, {2, 1}, {1, 0}, {0, 1}};
    for (int dir = 0; dir < 4; dir++)
        expectAt(room->buildPos(1, 1).delta4Direction(dir), room->getId(), expected[dir][0],
                 expected[dir][1], 0);
}

// Row 0: a monster in front of a wall; row 1: a monster standing in a wall square (the
// creature test comes first); row 2: a wall with a monster behind it.
class TraceTest : public PosTest
{
protected:
    void SetUp() override
    {
        myRoom = fix_room(myLevel.get(), {"...m#.", "..#...", "..#m..", "......"});
        myInWall = fix_mob(myRoom, 2, 1, MOB_ONE);
    }
    ROOM *myRoom = nullptr;
    MOB *myInWall = nullptr;
};

TEST_F(TraceTest, TraceBulletFindsTheFirstCreature)
{
    int left = -1;
    EXPECT_EQ(myRoom->buildPos(0, 0).traceBullet(5, 1, 0, &left), myRoom->getMob(3, 0));
    EXPECT_EQ(left, 2);
    EXPECT_EQ(myRoom->buildPos(0, 1).traceBullet(5, 1, 0, &left), myInWall);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(myRoom->buildPos(0, 2).traceBullet(5, 1, 0, &left), nullptr);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(myRoom->buildPos(0, 0).traceBullet(2, 1, 0, &left), nullptr); // out of range
    EXPECT_EQ(myRoom->buildPos(3, 0).traceBullet(0, 0, 0, &left), myRoom->getMob(3, 0));
    EXPECT_EQ(myRoom->buildPos(3, 0).traceBullet(0, 1, 0, nullptr), nullptr);
}

TEST_F(TraceTest, TraceBulletPosStopsAtWallsAndCreatures)
{
    struct CASE
    {
        int sx, sy, dx, range;
        bool beforeWall, atMob;
        int ex, ey;
    };
    const CASE cases[] = {
        {0, 3, 1, 3, false, false, 3, 3}, // range used up on open floor
        {0, 0, 1, 9, false, false, 4, 0}, // past the creature onto the wall square
        {0, 0, 1, 9, true, false, 3, 0},  // the square before the wall
        {1, 0, 1, 9, false, true, 3, 0},  // the creature's square
        {3, 2, -1, 9, true, false, 3, 2}, // wall straight ahead, stopping before: the start
        {3, 2, -1, 9, false, true, 2, 2}, // wall straight ahead: the wall square
        {0, 1, 1, 9, true, true, 2, 1},   // a creature in a wall square ends it there
        {0, 1, 1, 9, true, false, 1, 1},  // ignored creature: before the wall
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.sx << "," << c.sy);
        POS end =
            myRoom->buildPos(c.sx, c.sy).traceBulletPos(c.range, c.dx, 0, c.beforeWall, c.atMob);
        expectAt(end, myRoom->getId(), c.ex, c.ey, 0);
    }
    expectAt(myRoom->buildPos(1, 3).traceBulletPos(4, 0, 0, true, true), myRoom->getId(), 1, 3, 0);
}

TEST_F(PosTest, TracesFollowPortals)
{
    ROOM *a = fix_room(myLevel.get(), RING_ROOM, 0);
    ROOM *b = fix_room(myLevel.get(), RING_ROOM, 1);
    ASSERT_TRUE(fix_portal(a, 3, 2, 1, b, 2, 3, 0));
    MOB *target = fix_mob(b, 2, 1, MOB_ONE);
    // From a's west opening east: two squares in a, then b's south opening and northwards.
    EXPECT_EQ(a->buildPos(1, 2).traceBullet(5, 1, 0, nullptr), target);
    expectAt(a->buildPos(1, 2).traceBulletPos(9, 1, 0, false, false), b->getId(), 2, 0, 3);
}

TEST_F(PosTest, PrepSquareForDestructionWallsInTheOutside)
{
    ROOM *room = fix_room(myLevel.get(), {"#####", "#.. #", "#...#", "#####"});
    EXPECT_FALSE(room->buildPos(0, 1).prepSquareForDestruction());
    EXPECT_TRUE(room->buildPos(2, 2).prepSquareForDestruction());
    EXPECT_EQ(room->getTile(3, 1), TILE_WALL);

    room->setTile(3, 1, TILE_OUTSIDE);
    room->setTile(1, 1, TILE_OUTSIDE);
    room->setFlag(3, 2, MAPFLAG_PORTAL, true);
    // South-east (3, 2) is a portal square: stop there, before the west (1, 1) is walled.
    EXPECT_FALSE(room->buildPos(2, 1).prepSquareForDestruction());
    EXPECT_EQ(room->getTile(3, 1), TILE_WALL);
    EXPECT_EQ(room->getTile(1, 1), TILE_OUTSIDE);
}

TEST_F(PosTest, RoomColourAndSymbol)
{
    ROOM *room = fix_room(myLevel.get(), {".X"}, 3);
    room->mySymbol = 'Q';
    EXPECT_EQ(room->buildPos(0, 0).room_color(), glb_facecolor[3]);
    EXPECT_EQ(room->buildPos(1, 0).room_color(), glb_invfacecolor[3]);
    EXPECT_EQ(room->buildPos(0, 0).room_symbol(), 'Q');
    EXPECT_EQ(room->buildPos(0, 0).getRoomDepth(), 3);
    room->myDepth = 6;
    EXPECT_EQ(room->buildPos(0, 0).room_color(), 31);
}

} // namespace

// The look report goes through the message log; a wide panel keeps each report on one line.
class DescribeTest : public PosTest
{
protected:
    DescribeTest() { msg_registerpanel(&myLog); }
    ~DescribeTest() override { msg_registerpanel(nullptr); }

    std::string log() const
    {
        std::string text;
        for (int i = 0; i <= myLog.myCursorLine; i++)
            text += myLog.myLines[i];
        return text;
    }

    PANEL myLog{400, 10, false};
};

TEST_F(DescribeTest, ItemsAreListedInOneSentence)
{
    ROOM *room = fix_room(myLevel.get(), {"...."});
    ITEM *first = fix_item(room, 1, 0, ITEM_GOLD, 3);
    ITEM *second = ITEM::create(ITEM_CORPSE, 0);
    second->setCorpseMob(MOB_ONE);
    second->move(room->buildPos(1, 0));
    ITEM *third = ITEM::create(ITEM_CORPSE, 0);
    third->setCorpseMob(MOB_TWO);
    third->move(room->buildPos(1, 0));

    room->buildPos(1, 0).describeSquare(true);
    EXPECT_EQ(log().find_first_not_of(' '), std::string::npos);

    room->buildPos(1, 0).describeSquare(false);
    std::string expected = std::string("You see ") + first->getArticleName().buffer() + ", " +
                           second->getName().buffer() + " and " + third->getName().buffer() + ".";
    EXPECT_NE(log().find(expected), std::string::npos) << log();
    EXPECT_NE(log().find("You see "), log().find(expected)) << "the tile comes first";
}
