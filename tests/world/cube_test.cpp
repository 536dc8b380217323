// The portals inside a face: linking, pairing runs of openings, and the invariants of a
// freshly built cube.

#include "world/fixture.h"

#include "sim/mob.h"
#include "world/room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(CubeTest, EveryFaceHasSeventyTwoPortalsInsideIt)
{
    for (long seed : {1, 2, 3, 4}) {
        fix_init(seed);
        MAP *map = fix_newCube();
        fix_expectCubePortals(*map);
        delete map;
    }
}

// Walking from the centre of one room through its north opening reaches the room above.
TEST(CubeTest, WalkingNorthReachesTheRoomAbove)
{
    fix_init(9);
    MAP *map = fix_newCube();
    ROOM *south = map->faceRoom(2, 1);
    POS p = south->buildPos(6, 4);
    for (int i = 0; i < 5 && p.room() == south; i++)
        p = p.delta(0, -1);
    EXPECT_EQ(p.room(), map->faceRoom(2, 4));
    EXPECT_EQ(p.y(), south->height() - 3);
    EXPECT_EQ(p.angle(), 0);
    delete map;
}

// Two rooms side by side whose facing openings are runs of n and m proto-portal squares.
struct RUNCASE
{
    const char *what;
    std::vector<const char *> west, east;
    int pairs;
};

TEST(LinkTest, RunsPairSquareBySquare)
{
    const RUNCASE cases[] = {
        {"equal runs of three",
         {"###", "..+", "..+", "..+", "###"},
         {"###", "+..", "+..", "+..", "###"},
         3},
        {"a run of three inside a run of five",
         {"###", "..+", "..+", "..+", "..+", "..+", "###"},
         {"###", "#..", "+..", "+..", "+..", "#..", "###"},
         3},
        {"a single square", {"###", "..+", "###"}, {"###", "+..", "###"}, 1},
    };
    for (const RUNCASE &tc : cases) {
        SCOPED_TRACE(tc.what);
        for (long seed = 1; seed <= 6; seed++) {
            fix_init(seed);
            MAP *map = fix_emptyLevel();
            // A column of outside squares beyond each opening.
            std::vector<std::string> w, e;
            for (const char *row : tc.west)
                w.push_back(std::string(row) + " ");
            for (const char *row : tc.east)
                e.push_back(" " + std::string(row));
            ROOM *a = fix_room(map, w);
            ROOM *b = fix_room(map, e);
            ASSERT_TRUE(ROOM::link(a, 1, b, 3));
            EXPECT_EQ(a->myPortals.entries(), tc.pairs);
            EXPECT_EQ(b->myPortals.entries(), tc.pairs);
            // The shorter run is used up; the longer keeps its spare squares.
            int leftA = 0, leftB = 0;
            for (int y = 0; y < a->height(); y++)
                leftA += a->getTile(2, y) == TILE_PROTOPORTAL;
            for (int y = 0; y < b->height(); y++)
                leftB += b->getTile(1, y) == TILE_PROTOPORTAL;
            EXPECT_EQ(std::min(leftA, leftB), 0);
            for (int i = 0; i < a->myPortals.entries(); i++) {
                const PORTAL &p = a->myPortals(i);
                EXPECT_EQ(p.mySrc.x(), 3);
                EXPECT_EQ(a->getTile(3, p.mySrc.y()), TILE_PORTALWALL);
                EXPECT_EQ(p.myDst.room(), b);
                EXPECT_EQ(p.myDst.x(), 1);
                EXPECT_EQ(b->getTile(1, p.myDst.y()), TILE_FLOOR);
                EXPECT_EQ(p.myDst.angle(), 0);
            }
            fix_expectPortalInvariants(*map);
            delete map;
        }
    }
}

TEST(LinkTest, ASideWithoutOpeningsIsReportedAndLeftUnjoined)
{
    fix_init(2);
    MAP *map = fix_emptyLevel();
    ROOM *a = fix_room(map, {"###", "...", "###"});
    ROOM *b = fix_room(map, {"###", " +.", "###"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ROOM::link(a, 1, b, 3));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Failed to locate on map Damn so that is what my fragment was used for!!!"),
              std::string::npos);
    EXPECT_EQ(a->myPortals.entries(), 0);
    EXPECT_EQ(b->myPortals.entries(), 0);
    EXPECT_EQ(b->getTile(1, 1), TILE_PROTOPORTAL);
    EXPECT_EQ(b->getFlag(1, 1), 0);
    delete map;
}

TEST(LinkTest, PortalsBetweenTurnedSidesTurnTheWalker)
{
    fix_init(4);
    MAP *map = fix_emptyLevel();
    // a's east opening joined to b's north opening: a walker going east arrives heading
    // south in b's frame.
    ROOM *a = fix_room(map, {"###", "..+ ", "###"});
    ROOM *b = fix_room(map, {"# #", "#+#", "#.#", "#.#"});
    ASSERT_TRUE(ROOM::link(a, 1, b, 2));
    POS start = a->buildPos(2, 1);
    POS there = start.delta(1, 0);
    EXPECT_EQ(there.room(), b);
    EXPECT_EQ(there.x(), 1);
    EXPECT_EQ(there.y(), 1);
    // Walking on east in the walker's frame goes south in b.
    POS further = there.delta(1, 0);
    EXPECT_EQ(further.room(), b);
    EXPECT_EQ(further.y(), 2);
    fix_expectPortalInvariants(*map);
    delete map;
}

TEST(ColorBlindTest, WallsShowTheirHomeFace)
{
    fix_init(1);
    MAP *map = fix_emptyLevel();
    struct
    {
        int depth;
        u8 glyph, shown;
    } cases[] = {{0, '#', '#'}, {1, '#', '%'},  {3, '#', '*'}, {5, '#', '+'},
                 {7, '#', '+'}, {-2, '#', '#'}, {3, '.', '.'}};
    for (auto tc : cases) {
        ROOM *room = fix_room(map, {"#"}, tc.depth);
        EXPECT_EQ(room->buildPos(0, 0).colorblind_symbol(tc.glyph), tc.shown) << tc.depth;
    }
    EXPECT_EQ(POS().colorblind_symbol('#'), '#');
    delete map;
}
} // namespace
