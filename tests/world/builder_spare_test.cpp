// The spare carvers: one hall, the maze, the cave and the rogue rooms.

#include "world/builder.h"

#include "core/rand.h"
#include "defs/config.h"
#include "world/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One string for each grid row from the top, so a square is read as picture[y][x], with y first.
typedef std::vector<std::string> PICTURE;

// Carves rooms into a plain byte grid and checks the glyphs. The debug flag is global, so the
// destructor turns it off again for other tests.
class BuilderSpareTest : public ::testing::Test
{
protected:
    BuilderSpareTest()
    {
        fix_init();
        glbConfig->myDebug = true; // no monster square unless a test asks for it
    }
    ~BuilderSpareTest() override { glbConfig->myDebug = false; }

    static PICTURE carve(ROOMTYPE_NAMES type, int w = 13, int h = 13)
    {
        // No check accepts '?' as a carved glyph, so a square that the builder never wrote stands
        // out.
        std::vector<u8> grid(w * h, '?');
        BUILDER builder(grid.data(), w, h, w, 1);
        builder.build(type);
        PICTURE rows;
        // Cuts the flat grid into rows of w squares; with w = 13, row 2 is made of squares 26 to
        // 38.
        for (int y = 0; y < h; y++)
            rows.emplace_back(grid.begin() + y * w, grid.begin() + (y + 1) * w);
        return rows;
    }

    static int count(const PICTURE &rows, char glyph)
    {
        int n = 0;
        for (const std::string &row : rows)
            for (char c : row)
                n += c == glyph;
        return n;
    }
};

TEST_F(BuilderSpareTest, BigRoomIsTheFaceWithoutOpeningsOrMonolith)
{
    PICTURE face = carve(ROOMTYPE_CUBE);
    for (std::string &row : face) {
        for (char &c : row) {
            // Closes the openings and blanks of the face with wall and turns the monolith into
            // floor, which should give exactly the big room.
            if (c == '+' || c == ' ')
                c = '#';
            else if (c == 'X')
                c = '.';
        }
    }
    EXPECT_EQ(carve(ROOMTYPE_DUNGEON2), face);
    // Fixes the floor at 49 squares, so the two pictures cannot agree by both being empty.
    EXPECT_EQ(count(face, '.'), 49);
}

TEST_F(BuilderSpareTest, MazeOpensEveryWallBetweenItsNineCells)
{
    for (int seed = 1; seed <= 40; seed++) {
        // The seed fixes the random draws, so a failure can be repeated from the seed in its
        // message.
        rand_setseed(seed);
        PICTURE maze = carve(ROOMTYPE_MAZE);
        // A door counts as open just as floor does. The arguments are x, y although the picture is
        // indexed y first.
        auto open = [&](int x, int y) { return maze[y][x] == '.' || maze[y][x] == 'x'; };
        // Each cell is two squares wide, with a wall one square thick between neighbours: the
        // cells cover columns 2-3, 5-6 and 8-9, and the walls stand at 4 and 7. Rows follow the
        // same pattern.
        for (int m = 0; m < 3; m++) {
            for (int c = 0; c < 3; c++) {
                for (int dy = 0; dy < 2; dy++)
                    for (int dx = 0; dx < 2; dx++)
                        EXPECT_EQ(maze[3 * m + 2 + dy][3 * c + 2 + dx], '.');
                // The wall to the east, then the one to the south.
                if (c < 2) {
                    // One open square of the two is enough. For cell 0,0 they are (4,2) and (4,3);
                    // the last column has no eastern neighbour and is skipped.
                    EXPECT_TRUE(open(3 * c + 4, 3 * m + 2) || open(3 * c + 4, 3 * m + 3))
                        << "seed " << seed << " cell " << c << "," << m;
                }
                if (m < 2) {
                    EXPECT_TRUE(open(3 * c + 2, 3 * m + 4) || open(3 * c + 3, 3 * m + 4))
                        << "seed " << seed << " cell " << c << "," << m;
                }
            }
        }
        // 36 cell squares; each of the 12 walls adds a door or two floors.
        int opened = count(maze, '.') + count(maze, 'x') - 36;
        // There are 6 walls to the east and 6 to the south. One door in each gives 12 squares, two
        // floors in each give 24.
        EXPECT_GE(opened, 12);
        EXPECT_LE(opened, 24);
        EXPECT_EQ(maze[0], std::string(13, '#'));
        EXPECT_EQ(maze[12], std::string(13, '#'));
    }
}

TEST_F(BuilderSpareTest, CaveDigsAtLeastFortySquaresInsideARockBorder)
{
    for (int seed = 1; seed <= 60; seed++) {
        rand_setseed(seed);
        PICTURE cave = carve(ROOMTYPE_CAVE);
        EXPECT_GE(count(cave, '.'), 40) << "seed " << seed;
        // Floor and rock must add up to all 13 * 13 = 169 squares, so no other glyph may remain.
        EXPECT_EQ(count(cave, '.') + count(cave, '#'), 169);
        EXPECT_EQ(cave[0], std::string(13, '#'));
        EXPECT_EQ(cave[12], std::string(13, '#'));
        for (const std::string &row : cave)
            EXPECT_TRUE(row.front() == '#' && row.back() == '#');
        // The middle of the grid, 13 / 2 = 6, is floor for every seed.
        EXPECT_EQ(cave[6][6], '.');
    }
}

TEST_F(BuilderSpareTest, CaveOnATinyGridStopsInsteadOfFailing)
{
    // No inner window to dig from: the centre stays the only floor.
    PICTURE cave = carve(ROOMTYPE_DARKCAVE, 5, 5);
    // 1 floor and 24 rock squares make up the whole 5 by 5 grid.
    EXPECT_EQ(count(cave, '.'), 1);
    EXPECT_EQ(count(cave, '#'), 24);
}

TEST_F(BuilderSpareTest, RogueOnTheBlankFragmentFallsBackToTheBigRoom)
{
    rand_setseed(3);
    // Both calls use the default 13 by 13 grid; the test on a 70 by 40 grid covers the case where
    // rogue rooms are drawn.
    EXPECT_EQ(carve(ROOMTYPE_DUNGEON), carve(ROOMTYPE_DUNGEON2));
}

// Every walkable square reaches every other one by orthogonal steps.
bool
allConnected(const PICTURE &rows)
{
    // Floor, corridor, door and the monster square can be walked on; any other glyph blocks.
    auto walkable = [&](int x, int y) {
        char c = rows[y][x];
        return c == '.' || c == ',' || c == 'x' || c == 'A';
    };
    int h = int(rows.size()), w = int(rows[0].size());
    std::vector<int> pending;
    std::vector<bool> seen(w * h, false);
    // The scan below counts the walkable squares and also starts the flood: total++ == 0 holds
    // only for the first one found.
    int total = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (walkable(x, y) && total++ == 0) {
                pending.push_back(x + y * w);
                seen[x + y * w] = true;
            }
    int reached = 0;
    while (!pending.empty()) {
        int at = pending.back();
        pending.pop_back();
        reached++;
        const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (const auto &s : steps) {
            // Undoes x + y * w: with w = 70, square 75 is x 5, y 1.
            int x = at % w + s[0], y = at / w + s[1];
            // The bounds are tested before walkable(), which would otherwise index outside the
            // picture.
            if (x >= 0 && y >= 0 && x < w && y < h && walkable(x, y) && !seen[x + y * w]) {
                // Marked when pushed, not when popped, so a square next to several others is
                // queued and counted once.
                seen[x + y * w] = true;
                pending.push_back(x + y * w);
            }
        }
    }
    // A picture with nothing to walk on fails instead of counting as connected.
    return total > 0 && reached == total;
}

TEST_F(BuilderSpareTest, RogueRoomsOnALargeGridAreJoinedByCorridors)
{
    // Lets the builder place its monster square, which the count of 'A' below expects exactly
    // once.
    glbConfig->myDebug = false;
    for (int seed = 1; seed <= 10; seed++) {
        rand_setseed(seed);
        PICTURE level = carve(ROOMTYPE_DUNGEON, 70, 40);
        EXPECT_GT(count(level, ','), 0) << "seed " << seed;
        EXPECT_EQ(count(level, 'A'), 1);
        EXPECT_TRUE(allConnected(level)) << "seed " << seed;
    }
}

TEST_F(BuilderSpareTest, CorridorFromAnOpenedDoorFails)
{
    // Door A drawn as an opening: the flood never enters it, and only the two doors change.
    for (int seed = 1; seed <= 200; seed++) {
        rand_setseed(seed);
        std::vector<u8> grid(30 * 12, ' ');
        BUILDER b(grid.data(), 30, 12, 30, 1);
        // Two solid 6 by 6 blocks of wall on a blank grid, at columns 1 to 6 and 20 to 25.
        // connectRooms() gets the same rectangles.
        b.clear(1, 1, 6, 6, '#');
        b.clear(20, 2, 6, 6, '#');
        std::vector<u8> before = grid;
        bool joined = b.connectRooms({1, 1, 6, 6}, {20, 2, 6, 6});
        int changed = 0, doorA = -1;
        for (size_t i = 0; i < grid.size(); i++) {
            // Looks only at squares that were wall, so doors are counted here and corridor squares
            // on blank ground are not.
            if (grid[i] != before[i] && before[i] == '#') {
                changed++;
                // i % 30 is the column, and only the first block lies left of column 10.
                if (i % 30 < 10)
                    doorA = int(i);
            }
        }
        // Whether the door is drawn as '.' depends on the seed, so the loop tries seeds until one
        // does and checks that one alone.
        if (doorA >= 0 && grid[doorA] == '.') {
            EXPECT_FALSE(joined);
            EXPECT_EQ(changed, 2);
            EXPECT_EQ(std::count(grid.begin(), grid.end(), ','), 0);
            return;
        }
    }
    // Without this the test would pass even if the case never came up.
    FAIL() << "no seed drew an opened door";
}

} // namespace
