#pragma once
// FRAGMENT: a room template, a rectangle of legend characters read from a ".map" file in
// "../rooms" (with a border of spaces added) or made blank. buildRoom turns it into a ROOM
// of a level; builder types have their characters carved afresh by BUILDER each time.
// The catalogue of templates per room type is MAP::theFragRooms, filled by MAP::init.

#include "core/buf.h"
#include "core/ptrlist.h"
#include "defs/glbdef.h"

class MAP;
class ROOM;

typedef unsigned char u8;

// Longest template line, without its line end.
constexpr int FRAGMENT_MAXLINE = 499;
// Largest template file read; a square of the longest lines takes a quarter of it.
constexpr size_t FRAGMENT_MAXFILESIZE = 1 << 20;
// Side of the blank fragment of each builder type.
constexpr int FRAGMENT_BLANKSIDE = 13;
// Smallest side of a template of a builder type; it must also be an odd square.
constexpr int FRAGMENT_MINFACESIDE = 9;

class FRAGMENT
{
public:
    // An empty fragment (0 by 0) for load.
    FRAGMENT() = default;
    // Reads a template; a bad file ends the program with its message and status -1.
    explicit FRAGMENT(const char *path);
    // A blank w by h fragment of spaces, with an empty name.
    FRAGMENT(int w, int h);
    ~FRAGMENT();
    FRAGMENT(const FRAGMENT &) = delete;
    FRAGMENT &operator=(const FRAGMENT &) = delete;

    // Reads a template into this fragment: the null string on success, else the message
    // naming the file (the fragment is then left 0 by 0).
    BUF load(const char *path);

    int width() const { return myW; }
    int height() const { return myH; }
    const char *name() const { return myName.buffer(); }
    u8 get(int x, int y) const;
    u8 *characters() { return myData; }

    // Fragment coordinates under an orientation: bit 1 mirrors x, bit 2 mirrors y, then bit
    // 4 swaps x and y.
    void swizzlePos(int &x, int &y, int orient) const;
    // A new room of the level built from this fragment, appended to the level's rooms.
    ROOM *buildRoom(MAP *level, ROOMTYPE_NAMES type, int depth) const;

    int myW = 0;
    int myH = 0;
    u8 *myData = nullptr;
    BUF myName;
};

// Files the templates of `folder` (names sorted) into the per-type lists, then the blank
// fragments of the builder types: the null string on success, else the message of the first
// bad template or of an empty catalogue. MAP::init runs it on "../rooms".
BUF frag_buildCatalogue(PTRLIST<FRAGMENT *> lists[NUM_ROOMTYPES], const char *folder);
