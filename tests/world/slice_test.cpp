// Slice turns, checked against an independent three-dimensional model of the cube.

#include "world/fixture.h"

#include "sim/item.h"
#include "sim/mob.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {
// The model: faces are outward normals with east and north axes; every room is a sticker
// with its cubie (components -1..1), its face normal and a marker direction that shows its
// orientation. A push turns every sticker of its slice a quarter turn about the slice's
// axis, so that the pushed face's strip moves in the push direction; the side face of an
// outer slice lies in the same layer and turns with it.
struct VEC3
{
    int x = 0, y = 0, z = 0;
    bool operator==(const VEC3 &o) const = default;
};

inline VEC3
operator+(VEC3 a, VEC3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline VEC3
operator*(int k, VEC3 a)
{
    return {k * a.x, k * a.y, k * a.z};
}

inline int
dot(VEC3 a, VEC3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline VEC3
cross(VEC3 a, VEC3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// x east, y up, z towards the viewer; face 4 is the front, face 0 the top (its north away
// from the viewer), faces 3, 4, 2, 5 run round the middle band, face 1 is the bottom.
struct CUBEFRAME
{
    VEC3 normal, east, north;
};

inline constexpr std::array<CUBEFRAME, 6> theCubeFrames = {{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

struct STICKER
{
    int room = -1;
    VEC3 cubie;
    VEC3 normal;
    VEC3 marker;
};

class CUBEMODEL
{
public:
    // Room ids per face and cell; every marker starts at `marker` (row, column offsets of
    // -1..1 from the room's centre, north and east positive).
    CUBEMODEL(const int faceRooms[6][9], int markerNorth, int markerEast)
    {
        for (int f = 0; f < 6; f++) {
            const CUBEFRAME &fr = theCubeFrames[f];
            for (int cell = 0; cell < 9; cell++) {
                STICKER &s = mySticker[f * 9 + cell];
                s.room = faceRooms[f][cell];
                s.normal = fr.normal;
                s.cubie = fr.normal + ((cell % 3 - 1) * fr.east) + ((cell / 3 - 1) * fr.north);
                s.marker = (markerEast * fr.east) + (markerNorth * fr.north);
            }
        }
    }

    // The push (dx east, dy south, in the face's axes) of the room's monolith.
    void push(int room, int dx, int dy)
    {
        const STICKER &pushed = find(room);
        const CUBEFRAME &fr = theCubeFrames[faceOf(pushed.normal)];
        VEC3 dir = (dx * fr.east) + (-dy * fr.north);
        VEC3 axis = cross(pushed.normal, dir);
        int layer = dot(pushed.cubie, axis);
        for (STICKER &s : mySticker) {
            if (dot(s.cubie, axis) != layer)
                continue;
            s.cubie = turn(axis, s.cubie);
            s.normal = turn(axis, s.normal);
            s.marker = turn(axis, s.marker);
        }
    }

    const STICKER &find(int room) const
    {
        for (const STICKER &s : mySticker)
            if (s.room == room)
                return s;
        return mySticker[0];
    }

    static int faceOf(VEC3 normal)
    {
        for (int f = 0; f < 6; f++)
            if (theCubeFrames[f].normal == normal)
                return f;
        return -1;
    }

    static int cellOf(const STICKER &s)
    {
        const CUBEFRAME &fr = theCubeFrames[faceOf(s.normal)];
        return (dot(s.cubie, fr.north) + 1) * 3 + dot(s.cubie, fr.east) + 1;
    }

    // The room at each face and cell of the model.
    void faceTable(int out[6][9]) const
    {
        for (const STICKER &s : mySticker)
            out[faceOf(s.normal)][cellOf(s)] = s.room;
    }

    std::array<STICKER, 54> mySticker;

private:
    // A quarter turn about the unit axis a that carries the normal of a face of the slice
    // onto the push direction: v -> a (a.v) + a x v.
    static VEC3 turn(VEC3 a, VEC3 v) { return (dot(a, v) * a) + cross(a, v); }
};

// Every room carries a marker tile on its north-west floor corner, so that its turns show.
constexpr int MARK = 3;
constexpr TILE_NAMES MARK_TILE = TILE_ALTAR;

void
markRooms(MAP &map)
{
    for (int i = 0; i < map.myRooms.entries(); i++)
        map.myRooms(i)->setTile(MARK, MARK, MARK_TILE);
}

// The marker's direction in space, seen in the level: its offset from the room's centre on
// the face the room now lies on.
VEC3
levelMarker(const MAP &map, int face, int cell)
{
    const ROOM *room = map.faceRoom(face, cell);
    int c = room->width() / 2;
    for (int y = 0; y < room->height(); y++) {
        for (int x = 0; x < room->width(); x++) {
            if (room->getTile(x, y) != MARK_TILE)
                continue;
            const CUBEFRAME &fr = theCubeFrames[face];
            return ((x > c) - (x < c)) * fr.east + ((y < c) - (y > c)) * fr.north;
        }
    }
    return {};
}

// The number of quarter turns of a room's marker from where it started.
int
markerTurns(const ROOM *room)
{
    int n = room->width();
    if (room->getTile(MARK, MARK) == MARK_TILE)
        return 0;
    if (room->getTile(n - 1 - MARK, MARK) == MARK_TILE)
        return 1;
    if (room->getTile(n - 1 - MARK, n - 1 - MARK) == MARK_TILE)
        return 2;
    return 3;
}

void
expectMatchesModel(const MAP &map, const CUBEMODEL &model)
{
    int table[6][9];
    model.faceTable(table);
    for (int f = 0; f < 6; f++) {
        for (int c = 0; c < 9; c++) {
            ASSERT_EQ(map.myFaceRooms[f][c], table[f][c]) << "face " << f << " cell " << c;
            const STICKER &s = model.find(table[f][c]);
            EXPECT_EQ(levelMarker(map, f, c), s.marker) << "face " << f << " cell " << c;
        }
    }
}

// Everything a turn moves, in a comparable form.
struct SNAPSHOT
{
    std::vector<int> faces;
    std::vector<std::vector<int>> grids;
    std::vector<std::array<int, 5>> mobs;
    std::vector<std::array<int, 4>> items;
    std::vector<int> mobCount;
};

void
expectSame(const SNAPSHOT &a, const SNAPSHOT &b)
{
    EXPECT_EQ(a.faces, b.faces);
    ASSERT_EQ(a.grids.size(), b.grids.size());
    for (size_t r = 0; r < a.grids.size(); r++)
        EXPECT_EQ(a.grids[r], b.grids[r]) << "grid of room " << r;
    EXPECT_EQ(a.mobs, b.mobs);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.mobCount, b.mobCount);
}

SNAPSHOT
snapshot(const MAP &map)
{
    SNAPSHOT s;
    s.faces.assign(&map.myFaceRooms[0][0], &map.myFaceRooms[0][0] + 54);
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        std::vector<int> grid;
        for (int y = 0; y < room->height(); y++)
            for (int x = 0; x < room->width(); x++)
                grid.push_back(room->getTile(x, y) * 256 + room->getFlag(x, y));
        s.grids.push_back(grid);
        for (int i = 0; i < room->myMobs.entries(); i++) {
            POS p = room->myMobs(i)->getPos();
            s.mobs.push_back({room->myMobs(i)->getUID(), p.roomId(), p.x(), p.y(), p.angle()});
        }
        for (int i = 0; i < room->myItems.entries(); i++) {
            POS p = room->myItems(i)->getPos();
            s.items.push_back({room->myItems(i)->getUID(), p.roomId(), p.x(), p.y()});
        }
    }
    for (int i = 0; i < map.myMobCount.entries(); i++)
        s.mobCount.push_back(map.myMobCount(i));
    return s;
}

class SliceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fix_init(7);
        myMap = fix_newCube();
        markRooms(*myMap);
    }
    void TearDown() override { delete myMap; }

    MAP *myMap = nullptr;
};

// The three worked examples: the ring of faces, which cells feed which, and the side face.
struct RINGCASE
{
    int face, cell, dx, dy;
    // dst face, dst cells, src face, src cells: after the push dst holds what src held.
    struct MOVE
    {
        int dstFace;
        std::array<int, 3> dst;
        int srcFace;
        std::array<int, 3> src;
    };
    std::array<MOVE, 4> moves;
    int sideFace;                // -1: none
    std::array<int, 9> sideFrom; // new cell c holds old cell sideFrom[c]
    int sideTurns;               // quarter turns of the side face's rooms
};

const RINGCASE theRingCases[] = {
    {0,
     4,
     1,
     0,
     {{{0, {3, 4, 5}, 3, {1, 4, 7}},
       {3, {1, 4, 7}, 1, {5, 4, 3}},
       {1, {5, 4, 3}, 2, {7, 4, 1}},
       {2, {7, 4, 1}, 0, {3, 4, 5}}}},
     -1,
     {},
     0},
    {4,
     1,
     1,
     0,
     {{{4, {0, 1, 2}, 3, {0, 1, 2}},
       {3, {0, 1, 2}, 5, {0, 1, 2}},
       {5, {0, 1, 2}, 2, {0, 1, 2}},
       {2, {0, 1, 2}, 4, {0, 1, 2}}}},
     1,
     {2, 5, 8, 1, 4, 7, 0, 3, 6},
     1},
    {4,
     0,
     0,
     -1,
     {{{4, {0, 3, 6}, 1, {0, 3, 6}},
       {1, {0, 3, 6}, 5, {8, 5, 2}},
       {5, {8, 5, 2}, 0, {0, 3, 6}},
       {0, {0, 3, 6}, 4, {0, 3, 6}}}},
     3,
     {6, 3, 0, 7, 4, 1, 8, 5, 2},
     3},
};

TEST_F(SliceTest, WorkedExamplesMoveTheRingAndTheSideFace)
{
    for (const RINGCASE &tc : theRingCases) {
        SCOPED_TRACE("push on face " + std::to_string(tc.face) + " cell " +
                     std::to_string(tc.cell));
        int before[6][9];
        memcpy(before, myMap->myFaceRooms, sizeof(before));
        std::vector<int> turnsBefore;
        for (int r = 0; r < 54; r++)
            turnsBefore.push_back(markerTurns(myMap->myRooms(r)));
        myMap->turnSlice(before[tc.face][tc.cell], tc.dx, tc.dy);
        for (const auto &m : tc.moves)
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(myMap->myFaceRooms[m.dstFace][m.dst[i]], before[m.srcFace][m.src[i]]);
        if (tc.sideFace >= 0) {
            for (int c = 0; c < 9; c++) {
                int room = before[tc.sideFace][tc.sideFrom[c]];
                EXPECT_EQ(myMap->myFaceRooms[tc.sideFace][c], room);
                EXPECT_EQ(markerTurns(myMap->myRooms(room)),
                          (turnsBefore[room] + tc.sideTurns) & 3);
            }
        }
        // Only the ring and the side face move.
        int moved = 0;
        for (int f = 0; f < 6; f++)
            for (int c = 0; c < 9; c++)
                moved += myMap->myFaceRooms[f][c] != before[f][c];
        EXPECT_EQ(moved, tc.sideFace >= 0 ? 12 + 8 : 12);
    }
}

TEST_F(SliceTest, PushingEastThroughTheTopCentreTurnsEachRingRoomOnce)
{
    int before[6][9];
    memcpy(before, myMap->myFaceRooms, sizeof(before));
    myMap->turnSlice(before[0][4], 1, 0);
    for (const auto &m : theRingCases[0].moves)
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(markerTurns(myMap->myRooms(before[m.srcFace][m.src[i]])), 1);
}

// Each creature's room, and its frame relative to the room's marker: creatures travel with
// their rooms and their sense of direction turns with the room's contents.
std::map<int, std::pair<int, int>>
creatureFrames(const MAP &map)
{
    std::map<int, std::pair<int, int>> frames;
    for (int r = 0; r < map.myRooms.entries(); r++) {
        const ROOM *room = map.myRooms(r);
        for (int i = 0; i < room->myMobs.entries(); i++) {
            const MOB *mob = room->myMobs(i);
            frames[mob->getUID()] = {r, (mob->getPos().angle() - markerTurns(room)) & 3};
        }
    }
    return frames;
}

TEST_F(SliceTest, RandomBumpsAgreeWithTheModel)
{
    for (long seed : {1, 2, 3}) {
        fix_init(seed);
        delete myMap;
        myMap = fix_newCube();
        markRooms(*myMap);
        CUBEMODEL model(myMap->myFaceRooms, 1, -1);
        expectMatchesModel(*myMap, model);
        // Give the creatures varied frames.
        for (int r = 0; r < 54; r++)
            for (int i = 0; i < myMap->myRooms(r)->myMobs.entries(); i++)
                myMap->myRooms(r)->myMobs(i)->myPos.setAngle(r + i);
        auto frames = creatureFrames(*myMap);
        ASSERT_GT(frames.size(), 10u);
        for (int step = 0; step < 60; step++) {
            int room = rand_choice(54);
            static const int pushes[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            const int *push = pushes[rand_choice(4)];
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            myMap->turnSlice(room, push[0], push[1]);
            model.push(room, push[0], push[1]);
            expectMatchesModel(*myMap, model);
            fix_expectCubePortals(*myMap);
            EXPECT_EQ(creatureFrames(*myMap), frames);
            if (HasFatalFailure())
                return;
        }
    }
}

// The same push on the same face and cell, that is on the same slice.
TEST_F(SliceTest, FourIdenticalPushesRestoreEverything)
{
    for (auto [face, cell] : {std::pair{0, 0}, {1, 4}, {3, 5}, {5, 7}}) {
        for (auto [dx, dy] : {std::pair{1, 0}, {0, -1}}) {
            SCOPED_TRACE("face " + std::to_string(face) + " cell " + std::to_string(cell));
            SNAPSHOT before = snapshot(*myMap);
            for (int i = 0; i < 4; i++)
                myMap->turnSlice(myMap->myFaceRooms[face][cell], dx, dy);
            expectSame(snapshot(*myMap), before);
        }
    }
}

TEST_F(SliceTest, APushAndItsOppositeRestoreEverything)
{
    for (auto [face, cell] : {std::pair{0, 4}, {2, 2}, {4, 6}, {5, 8}}) {
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            SCOPED_TRACE("face " + std::to_string(face) + " cell " + std::to_string(cell));
            SNAPSHOT before = snapshot(*myMap);
            myMap->turnSlice(myMap->myFaceRooms[face][cell], dx, dy);
            EXPECT_NE(snapshot(*myMap).faces, before.faces);
            myMap->turnSlice(myMap->myFaceRooms[face][cell], -dx, -dy);
            expectSame(snapshot(*myMap), before);
        }
    }
}

TEST_F(SliceTest, CreaturesAndItemsAreConserved)
{
    fix_item(myMap->faceRoom(0, 4), 4, 4, ITEM_GOLD, 5);
    fix_item(myMap->faceRoom(2, 0), 8, 8, ITEM_GOLD, 7);
    SNAPSHOT before = snapshot(*myMap);
    int mobs = myMap->getNumMobs();
    for (int step = 0; step < 30; step++)
        myMap->turnSlice(rand_choice(54), rand_choice(2) ? 1 : -1, 0);
    SNAPSHOT after = snapshot(*myMap);
    EXPECT_EQ(myMap->getNumMobs(), mobs);
    EXPECT_EQ(after.mobs.size(), before.mobs.size());
    EXPECT_EQ(after.items.size(), before.items.size());
    EXPECT_EQ(after.mobCount, before.mobCount);
    // Every creature and item still names the room that holds it, and stands inside it.
    for (int r = 0; r < 54; r++) {
        const ROOM *room = myMap->myRooms(r);
        for (int i = 0; i < room->myMobs.entries(); i++) {
            POS p = room->myMobs(i)->getPos();
            EXPECT_EQ(p.roomId(), r);
            EXPECT_EQ(p.map(), myMap);
            EXPECT_TRUE(p.valid());
        }
        for (int i = 0; i < room->myItems.entries(); i++)
            EXPECT_EQ(room->myItems(i)->getPos().roomId(), r);
    }
    EXPECT_EQ(myMap->findAvatar(), myMap->myAvatar);
}

TEST_F(SliceTest, EveryTurnEmptiesTheDistanceMapKeys)
{
    POS goal = myMap->myAvatar->getPos();
    int slot = myMap->buildDistMap(goal);
    EXPECT_TRUE(myMap->myDistKey[slot].valid());
    myMap->turnSlice(goal.roomId(), 0, 1);
    for (int s = 0; s < MAP::NUM_DISTMAPS; s++) {
        EXPECT_EQ(myMap->myDistKey[s].roomId(), -1);
        EXPECT_EQ(myMap->myDistUse[s], 0);
    }
    // A new request fills a fresh map from the avatar's new square.
    goal = myMap->myAvatar->getPos();
    slot = myMap->buildDistMap(goal);
    EXPECT_EQ(goal.getDistance(slot), 0);
}

TEST_F(SliceTest, AfterATurnPortalsStayInsideFaces)
{
    myMap->turnSlice(myMap->myFaceRooms[4][1], 1, 0);
    fix_expectCubePortals(*myMap);
}

TEST(RoomTurnTest, CreaturesTurnTheirFramesAndItemsLieFlat)
{
    fix_init(3);
    MAP *map = fix_emptyLevel();
    ROOM *room = fix_room(map, {"...", "...", "..."});
    MOB *mob = fix_mob(room, 2, 0, MOB_ONE);
    POS p = mob->getPos();
    p.setAngle(1);
    mob->myPos = p;
    ITEM *item = fix_item(room, 0, 1, ITEM_GOLD);
    room->setTile(0, 0, TILE_WATER);
    room->setFlag(0, 0, MAPFLAG_TRAP, true);
    room->setDistance(5, 0, 0, 42);
    room->rotateEntireRoom(1);
    EXPECT_EQ(mob->getPos().x(), 2);
    EXPECT_EQ(mob->getPos().y(), 2);
    EXPECT_EQ(mob->getPos().angle(), 2);
    EXPECT_EQ(item->getPos().x(), 1);
    EXPECT_EQ(item->getPos().y(), 0);
    EXPECT_EQ(item->getPos().angle(), 0);
    // The grids turn with the contents: (0, 0) goes to (2, 0).
    EXPECT_EQ(room->getTile(2, 0), TILE_WATER);
    EXPECT_EQ(room->getTile(0, 0), TILE_FLOOR);
    EXPECT_TRUE(room->getFlag(2, 0) & MAPFLAG_TRAP);
    EXPECT_EQ(room->getDistance(5, 2, 0), 42);
    room->rotateEntireRoom(-1);
    EXPECT_EQ(room->getTile(0, 0), TILE_WATER);
    EXPECT_EQ(mob->getPos().angle(), 1);
    delete map;
}

TEST(RoomTurnDeathTest, OnlyOddSquareRoomsTurn)
{
    fix_init(3);
    MAP *map = fix_emptyLevel();
    ROOM *room = fix_room(map, {"....", "....", "....", "...."});
    EXPECT_DEATH(room->rotateEntireRoom(1), "width\\(\\) & 1");
    ROOM *wide = fix_room(map, {".....", ".....", "....."});
    EXPECT_DEATH(wide->rotateEntireRoom(1), "width\\(\\) == height\\(\\)");
    delete map;
}

TEST_F(SliceTest, RevertingRestoresTheOpenings)
{
    ROOM *room = myMap->faceRoom(0, 4);
    ASSERT_EQ(room->myPortals.entries(), 12);
    room->revertToProtoPortal();
    EXPECT_EQ(room->myPortals.entries(), 0);
    int proto = 0;
    for (int y = 0; y < room->height(); y++) {
        for (int x = 0; x < room->width(); x++) {
            EXPECT_FALSE(room->getFlag(x, y) & MAPFLAG_PORTAL);
            EXPECT_NE(room->getTile(x, y), TILE_PORTALWALL);
            proto += room->getTile(x, y) == TILE_PROTOPORTAL;
        }
    }
    EXPECT_EQ(proto, 12);
    // The ring of outside squares beyond the openings is back.
    EXPECT_EQ(room->getTile(1, 6), TILE_OUTSIDE);
    EXPECT_EQ(room->getTile(2, 6), TILE_PROTOPORTAL);
}

// The bump's step is in the walker's frame: with angle 1 a step east is a push south in the
// room's axes. The turn is followed by a field-of-view pass.
TEST_F(SliceTest, APushFromTheWalkersFrameTurnsTheRoomsSlice)
{
    MAP expected(*myMap);
    POS monolith = myMap->faceRoom(4, 2)->buildPos(6, 6);
    monolith.setAngle(1);
    monolith.rotateBlocks(1, 0);
    expected.turnSlice(monolith.roomId(), 0, 1);
    EXPECT_EQ(memcmp(myMap->myFaceRooms, expected.myFaceRooms, sizeof(expected.myFaceRooms)), 0);
    EXPECT_NE(myMap->myFOV, nullptr);
    EXPECT_TRUE(myMap->myAvatar->getPos().flag() & MAPFLAG_FOV);
    // Without a room nothing turns.
    int before[6][9];
    memcpy(before, myMap->myFaceRooms, sizeof(before));
    POS().rotateBlocks(0, 1);
    EXPECT_EQ(memcmp(myMap->myFaceRooms, before, sizeof(before)), 0);
}

TEST(SliceDeathTest, APushIsOneStraightStep)
{
    fix_init(3);
    MAP *map = fix_newCube();
    POS p = map->faceRoom(0, 0)->buildPos(6, 6);
    EXPECT_DEATH(p.rotateBlocks(0, 0), "dx \\|\\| dy");
    EXPECT_DEATH(p.rotateBlocks(1, -1), "!\\(dx && dy\\)");
    delete map;
}

TEST(SliceDeathTest, ARoomOutsideTheFaceTableIsAProgrammingError)
{
    fix_init(3);
    MAP *map = fix_newCube();
    fix_room(map, {"...", "...", "..."});
    EXPECT_DEATH(map->turnSlice(54, 1, 0), "found");
    delete map;
}
} // namespace
