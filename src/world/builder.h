#pragma once
// BUILDER: carves a room's picture into a caller's grid of legend characters (a fragment's),
// which buildRoom then turns into tiles, gold, items and monsters. A short-lived value made
// around one grid for one build call. Glyphs written: '#' wall, '.' floor, ' ' blank,
// ',' path, 'x' door, '+' proto-portal, 'X' monolith, 'A' a monster on floor.

#include "defs/glbdef.h"

typedef unsigned char u8;

// A rectangle by its top-left square and size.
struct RCT
{
    int x;
    int y;
    int w;
    int h;
};

class BUILDER
{
public:
    // Square (x, y) is data[x + y * stride]; the grid is not owned.
    BUILDER(u8 *data, int width, int height, int stride, int depth);

    int width() const { return myW; }
    int height() const { return myH; }
    bool isValid(int x, int y) const { return x >= 0 && x < myW && y >= 0 && y < myH; }
    u8 get(int x, int y) const;
    void set(int x, int y, u8 glyph);

    // Carves the whole grid for a builder room type.
    void build(ROOMTYPE_NAMES type);
    // The cube face: a floor of (W - 6) by (H - 6), an opening of three proto-portals centred
    // on each side, the monolith in the centre.
    void buildFace();
    // Turns one floor square, chosen uniformly, into the monster square (not with the relaxed
    // rules setting). Always true.
    bool dressLevel();
    // Spare carvers (builder_spare.cpp): types 7, 6, 4 and 5, 3; a corridor between two wall
    // rectangles, false when it cannot be dug.
    void buildBigRoom();
    void buildMaze();
    void buildCave();
    void buildRogue();
    bool connectRooms(const RCT &a, const RCT &b);

    // A uniform random square holding the glyph; false (x, y untouched) when there is none.
    bool findRandom(u8 glyph, int &x, int &y) const;
    void clear(int x, int y, int w, int h, u8 glyph);
    void replace(u8 from, u8 to);
    RCT rand_rect(int minw, int minh, int maxw, int maxh) const;
    // Writes the grid as text, one line per row; false when the file cannot be written.
    bool savemap(const char *path) const;

    u8 *myData;
    int myW;
    int myH;
    int myStride;
    int myDepth;
};
