// The room carver: the cube face picture, its monster square, and the grid operations.

#include "world/builder.h"

#include "core/rand.h"
#include "defs/config.h"
#include "support/tmptree.h"
#include "world/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The floor spans columns and rows 3 to 9, a 7 by 7 block with X at (6, 6); the monster test below
// relies on that offset of 3.
const std::vector<std::string> FACE13 = {
    "#############", "#####   #####", "#####+++#####", "###.......###", "###.......###",
    "# +.......+ #", "# +...X...+ #", "# +.......+ #", "###.......###", "###.......###",
    "#####+++#####", "#####   #####", "#############",
};

class BuilderTest : public ::testing::Test
{
protected:
    BuilderTest() { fix_init(); }
    // The config is global, so debug mode is switched off here, or the tests that turn it on would
    // suppress the monster in later ones.
    ~BuilderTest() override { glbConfig->myDebug = false; }

    // Carves a cube room into a fresh grid and cuts the bytes into one string per row, so a
    // mismatch prints as a picture. Stride equals width here, which is why row y starts at y * w.
    static std::vector<std::string> carve(int w, int h)
    {
        // Any square the carver fails to write stays '?' and breaks the comparison.
        std::vector<u8> grid(w * h, '?');
        BUILDER builder(grid.data(), w, h, w, 1);
        builder.build(ROOMTYPE_CUBE);
        std::vector<std::string> rows;
        for (int y = 0; y < h; y++)
            rows.emplace_back(grid.begin() + y * w, grid.begin() + (y + 1) * w);
        return rows;
    }
};

TEST_F(BuilderTest, GoldenFaceWithoutMonster)
{
    // With debug on no 'A' is placed, so the result can be compared with a fixed picture.
    glbConfig->myDebug = true;
    EXPECT_EQ(carve(13, 13), FACE13);
}

TEST_F(BuilderTest, ExactlyOneMonsterSquareOnTheFloor)
{
    int seen = 0;
    for (int seed = 1; seed <= 60; seed++) {
        rand_setseed(seed);
        std::vector<std::string> rows = carve(13, 13);
        int monsters = 0;
        for (int y = 0; y < 13; y++) {
            for (int x = 0; x < 13; x++) {
                if (rows[y][x] != 'A')
                    continue;
                monsters++;
                EXPECT_EQ(FACE13[y][x], '.') << x << "," << y;
                // Put the floor back, so that the whole grid can be compared with the monsterless
                // picture afterwards.
                rows[y][x] = '.';
                // Floor squares number 0 to 48, folded by 31 to keep the shift within an int: (9,
                // 9) gives 6 + 42 = 48, bit 17. Two squares may share a bit, which can only
                // understate the variety.
                seen |= 1 << ((x - 3) + (y - 3) * 7) % 31;
            }
        }
        EXPECT_EQ(monsters, 1) << "seed " << seed;
        EXPECT_EQ(rows, FACE13) << "seed " << seed;
    }
    // Clearing the lowest set bit leaves something only if two or more bits were set.
    EXPECT_NE(seen & (seen - 1), 0); // not always the same square
}

TEST_F(BuilderTest, NineByNine)
{
    glbConfig->myDebug = true;
    // The floor shrinks from seven squares across to three, while each opening stays three wide.
    const std::vector<std::string> face9 = {
        "#########", "###   ###", "###+++###", "# +...+ #", "# +.X.+ #",
        "# +...+ #", "###+++###", "###   ###", "#########",
    };
    EXPECT_EQ(carve(9, 9), face9);
}

// Where the openings of a small grid overlap, the sides are written in turn (west, east,
// north, south), each its proto-portals and then the blanks beyond.
TEST_F(BuilderTest, SmallFacesWriteTheOpeningsSideBySide)
{
    glbConfig->myDebug = true;
    // X sits at (w / 2, h / 2), rounded down: (3, 3) for 7 by 6, (2, 4) for 5 by 8.
    const struct
    {
        int w, h;
        std::vector<std::string> rows;
    } cases[] = {
        {3, 3, {"+++", " X ", "+++"}},
        {5, 5, {"#####", "#   #", "#+X+#", "#   #", "#####"}},
        {7, 6, {"#######", "##   ##", "# +++ #", "# +X+ #", "#     #", "#######"}},
        {5, 8, {"#####", "#   #", "#+++#", "# + #", "# X #", "#+++#", "#   #", "#####"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(carve(c.w, c.h), c.rows) << c.w << " x " << c.h;
}

TEST_F(BuilderTest, StrideSeparatesRows)
{
    glbConfig->myDebug = true;
    std::vector<u8> grid(9 * 12, '?');
    // Nine columns in a stride of twelve leave three spare bytes per row, which must keep their
    // '?'.
    BUILDER builder(grid.data(), 9, 9, 12, 1);
    builder.buildFace();
    for (int y = 0; y < 9; y++)
        EXPECT_EQ(std::string(grid.begin() + y * 12 + 9, grid.begin() + y * 12 + 12), "???");
    EXPECT_EQ(builder.get(4, 4), 'X');
}

TEST_F(BuilderTest, GridOperations)
{
    std::vector<u8> grid(6 * 4, '.');
    BUILDER builder(grid.data(), 6, 4, 6, 1);
    // Values outside the grid, so a failed search that wrote to x would show.
    int x = -5, y = -5;
    EXPECT_FALSE(builder.findRandom('#', x, y));
    EXPECT_EQ(x, -5);
    // Fills columns 1 to 3 of rows 1 and 2; the replace that follows then changes only the squares
    // around them.
    builder.clear(1, 1, 3, 2, '#');
    builder.replace('.', ',');
    EXPECT_EQ(std::string(grid.begin() + 6, grid.begin() + 12), ",###,,");
    EXPECT_TRUE(builder.findRandom('#', x, y));
    EXPECT_EQ(builder.get(x, y), '#');

    for (int seed = 1; seed < 30; seed++) {
        rand_setseed(seed);
        // The 9s exceed the 6 by 4 grid, yet the rectangle must stay off the outermost ring: right
        // edge at most 6 - 1, bottom at most 4 - 1.
        RCT r = builder.rand_rect(1, 1, 9, 9);
        EXPECT_GE(r.x, 1);
        EXPECT_GE(r.y, 1);
        EXPECT_LE(r.x + r.w, 5);
        EXPECT_LE(r.y + r.h, 3);
    }

    TMPTREE tree;
    ASSERT_TRUE(builder.savemap("../grid.txt"));
    EXPECT_EQ(tree.read("grid.txt"), ",,,,,,\n,###,,\n,###,,\n,,,,,,\n");
}

TEST(BuilderDeathTest, ProgrammingErrors)
{
    std::vector<u8> grid(9 * 9, ' ');
    EXPECT_DEATH(BUILDER(grid.data(), 9, 9, 8, 0), "myStride >= myW");
    BUILDER builder(grid.data(), 9, 9, 9, 0);
    EXPECT_DEATH(builder.build(ROOMTYPE_VILLAGE), "Unhandled roomtype!");
    // Column 9 of row 0 would land on index 9, the start of row 1 and still inside the buffer, so
    // only the coordinate check can catch it.
    EXPECT_DEATH(builder.set(9, 0, '#'), "isValid\\(x, y\\)");
}

} // namespace
