// The room carver: the cube face, the monster square and the spare grid operations.

#include "world/builder.h"

#include "core/assert.h"
#include "core/rand.h"
#include "defs/config.h"

#include <algorithm>
#include <cstdio>

BUILDER::BUILDER(u8 *data, int width, int height, int stride, int depth)
    : myData(data), myW(width), myH(height), myStride(stride), myDepth(depth)
{
    // A stride below the width would make neighbouring rows share squares.
    ORB_ASSERT(myStride >= myW);
}

u8
BUILDER::get(int x, int y) const
{
    ORB_ASSERT(isValid(x, y));
    return myData[x + y * myStride];
}

void
BUILDER::set(int x, int y, u8 glyph)
{
    ORB_ASSERT(isValid(x, y));
    myData[x + y * myStride] = glyph;
}

void
BUILDER::build(ROOMTYPE_NAMES type)
{
    switch (type) {
    case ROOMTYPE_CUBE:
        buildFace();
        break;
    case ROOMTYPE_DUNGEON:
        buildRogue();
        break;
    case ROOMTYPE_CAVE:
    case ROOMTYPE_DARKCAVE:
        buildCave();
        break;
    case ROOMTYPE_MAZE:
        buildMaze();
        break;
    case ROOMTYPE_DUNGEON2:
        buildBigRoom();
        break;
    default:
        // The negated string is always false, so a type without a carver fails here; the grid is
        // left untouched.
        ORB_ASSERT(!"Unhandled roomtype!");
    }
}

void
BUILDER::buildFace()
{
    clear(0, 0, myW, myH, '#');
    // On a 20-wide grid the floor covers x = 3 to 16. A side of 6 or less gives an empty
    // rectangle, and nothing is written.
    clear(3, 3, myW - 6, myH - 6, '.');
    int a = myH / 2, b = myW / 2;
    // Side by side, west, east, north, south, each its proto-portals and then the blanks
    // beyond: on grids too small to keep the openings apart, later writes win.
    const struct
    {
        int x, y, outX, outY, dx, dy;
    } sides[] = {{2, a, 1, a, 0, 1},
                 {myW - 3, a, myW - 2, a, 0, 1},
                 {b, 2, b, 1, 1, 0},
                 {b, myH - 3, b, myH - 2, 1, 0}};
    // With width 20 the west portals lie at x = 2 and their blanks at x = 1, the east ones at 17
    // and 18; the outermost columns stay wall.
    for (const auto &side : sides) {
        for (int i = -1; i <= 1; i++)
            set(side.x + i * side.dx, side.y + i * side.dy, '+');
        for (int i = -1; i <= 1; i++)
            set(side.outX + i * side.dx, side.outY + i * side.dy, ' ');
    }
    set(b, a, 'X');
    // Comes after the monolith is set: the monster takes a '.' square, so it cannot land on the
    // 'X', nor be overwritten by it.
    dressLevel();
}

bool
BUILDER::dressLevel()
{
    // Without a configuration the normal rules apply and a monster is placed.
    if (glbConfig && glbConfig->relaxedRules())
        return true;
    int x, y;
    if (findRandom('.', x, y))
        set(x, y, 'A');
    return true;
}

bool
BUILDER::findRandom(u8 glyph, int &x, int &y) const
{
    int count = 0;
    for (int yy = 0; yy < myH; yy++) {
        for (int xx = 0; xx < myW; xx++) {
            // Picks uniformly in one pass without storing the matches: the n-th match replaces the
            // choice with chance 1/n. Of three, the first survives with 1/2 times 2/3, or 1/3. The
            // first match is always taken, so x and y are set whenever count is above zero.
            if (get(xx, yy) == glyph && rand_choice(++count) == 0) {
                x = xx;
                y = yy;
            }
        }
    }
    return count > 0;
}

void
BUILDER::clear(int x, int y, int w, int h, u8 glyph)
{
    // Each square passes the bounds assertion in set, so the rectangle must lie within the grid.
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            set(xx, yy, glyph);
}

void
BUILDER::replace(u8 from, u8 to)
{
    for (int y = 0; y < myH; y++)
        for (int x = 0; x < myW; x++)
            if (get(x, y) == from)
                set(x, y, to);
}

RCT
BUILDER::rand_rect(int minw, int minh, int maxw, int maxh) const
{
    ORB_ASSERT(minw < width() - 2);
    ORB_ASSERT(minh < height() - 2);
    RCT r;
    // The cap leaves a one-square border: on a 20-wide grid a width of 25 becomes 18, and both
    // bounds for x are then 1.
    r.w = std::min(rand_range(minw, maxw), width() - 2);
    r.h = std::min(rand_range(minh, maxh), height() - 2);
    r.x = rand_range(1, width() - r.w - 1);
    r.y = rand_range(1, height() - r.h - 1);
    return r;
}

bool
BUILDER::savemap(const char *path) const
{
    FILE *fp = fopen(path, "w");
    if (!fp)
        return false;
    // Goes row by row because the stride may exceed the width; the bytes between rows are not
    // written.
    for (int y = 0; y < myH; y++) {
        fwrite(myData + y * myStride, 1, myW, fp);
        fputc('\n', fp);
    }
    return fclose(fp) == 0;
}
