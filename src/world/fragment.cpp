// Room templates: reading a ".map" file, filing the catalogue, and turning a template into a
// room through the legend.

#include "world/fragment.h"

#include "core/assert.h"
#include "core/notice.h"
#include "core/rand.h"
#include "core/readfile.h"
#include "platform/dircontrol.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/builder.h"
#include "world/map.h"
#include "world/room.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Template files become rooms in two stages. frag_buildCatalogue lists a folder and has load read
// each file into a grid of characters, trimmed to its drawing and ringed with spaces; the grids
// wait in staging lists until the whole folder has passed. Later buildRoom walks one grid, turns
// each square through swizzlePos, and takes its tile from frag_tileOf and its contents from
// frag_placeContents. Errors travel as BUF messages, a null string meaning success; the path
// constructor ends the program on one.
FRAGMENT::FRAGMENT(const char *path)
{
    BUF error = load(path);
    if (error.isstring()) {
        notice_say("%s", error.buffer());
        exit(-1);
    }
}

FRAGMENT::FRAGMENT(int w, int h) : myW(w), myH(h), myData(new u8[w * h])
{
    // Spaces stand for the room type's rock tile in frag_tileOf, and load relies on this fill for
    // its border.
    std::fill(myData, myData + w * h, u8(' '));
}

FRAGMENT::~FRAGMENT()
{
    delete[] myData;
}

u8
FRAGMENT::get(int x, int y) const
{
    ORB_ASSERT(x >= 0 && x < myW && y >= 0 && y < myH);
    return myData[x + y * myW];
}

static BUF
frag_error(const char *message, const char *path)
{
    BUF text;
    text.strcpy(message);
    text.strcat(path);
    return text;
}

// The next line without its line end, cut at its first carriage return. False at the end
// of the file; `tooLong` when the line holds more than FRAGMENT_MAXLINE characters.
static bool
frag_readLine(std::istream &is, std::string &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    bool cut = false;
    // get() gives bytes as 0 to 255, so no character is mistaken for EOF. A last line without a
    // newline is still returned by the loop below.
    int c = is.get();
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = is.get()) {
        if (c == '\r')
            cut = true;
        if (cut)
            continue;
        // Tested before the append, so 499 characters pass and the 500th stops the read. That
        // return leaves the stream inside the line, so the caller must not read on.
        if (line.size() == size_t(FRAGMENT_MAXLINE)) {
            tooLong = true;
            return true;
        }
        line += char(c);
    }
    return true;
}

// The non-empty lines of the file, or the message of a file that cannot be read, holds a
// damaged byte (a picture is printable characters and blanks) or a line too long. A missing
// file has no lines.
static BUF
frag_readLines(const char *path, std::vector<std::string> &lines)
{
    READFILE file = readfile_read(path, FRAGMENT_MAXFILESIZE);
    BUF error;
    // Not an error here: load gets no lines and reports an empty fragment.
    if (file.myStatus == READFILE_ABSENT)
        return error;
    size_t bad = readfile_findDamage(file.myBytes);
    if (!file.ok() || bad != std::string::npos) {
        BUF reason = file.ok() ? readfile_damageReason(file.myBytes, bad) : file.reason();
        error.sprintf("Map fragment %s %s", path, reason.buffer());
        return error;
    }
    std::istringstream is(file.myBytes);
    is.seekg(readfile_bomLength(file.myBytes.c_str()));
    std::string line;
    bool tooLong;
    while (frag_readLine(is, line, tooLong)) {
        if (tooLong) {
            error = frag_error("Line too long in fragment ", path);
            break;
        }
        // Empty lines vanish even between two rows of a drawing, which then close up; a blank row
        // has to be written with spaces.
        if (!line.empty())
            lines.push_back(line);
    }
    return error;
}

static bool
frag_isBlank(const std::string &line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return buf_isspace(u8(c)); });
}

// The fragment changes only after the last check has passed, so a failure leaves its earlier grid
// and name as they were.
BUF
FRAGMENT::load(const char *path)
{
    std::vector<std::string> lines;
    BUF error = frag_readLines(path, lines);
    if (error.isstring())
        return error;
    if (lines.empty())
        return frag_error("Empty map fragment ", path);

    int first = -1, last = -1;
    for (int i = 0; i < int(lines.size()); i++) {
        if (frag_isBlank(lines[i]))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return frag_error("Blank map fragment ", path);

    int left = FRAGMENT_MAXLINE, right = 0;
    for (int i = first; i <= last; i++) {
        const std::string &l = lines[i];
        // An all-blank line inside the drawing gives lo = n and hi = -1. It never moves right, and
        // it can lower left only when it is too short to reach right, which the next loop rejects.
        int n = int(l.size()), lo = 0, hi = n - 1;
        while (lo < n && buf_isspace(u8(l[lo])))
            lo++;
        while (hi >= 0 && buf_isspace(u8(l[hi])))
            hi--;
        left = std::min(left, lo);
        right = std::max(right, hi);
    }
    // The copy below reads each row up to column right, so shorter rows need trailing blanks. A
    // row may run further, since all that lies past right is blank.
    for (int i = first; i <= last; i++)
        if (int(lines[i].size()) < right + 1)
            return frag_error("Short line in fragment ", path);

    // The + 3 is the inclusive span plus a space on either side: marks in columns 2 to 5 give 5 -
    // 2 + 3 = 6. After the swaps the temporary holds the old array and frees it on return.
    FRAGMENT blank(right - left + 3, last - first + 3);
    std::swap(myW, blank.myW);
    std::swap(myH, blank.myH);
    std::swap(myData, blank.myData);
    for (int i = first; i <= last; i++)
        std::copy(lines[i].begin() + left, lines[i].begin() + right + 1,
                  myData + 1 + (i - first + 1) * myW);
    myName.strcpy(path);
    return BUF();
}

// The mirrors use the template's own sizes, so they must come before the swap. In a template 5
// wide and 3 high, orient 5 takes (0, 1) to (4, 1) and then to (1, 4), which fits the room 3 wide
// and 5 high that buildRoom makes.
void
FRAGMENT::swizzlePos(int &x, int &y, int orient) const
{
    if (orient & 1)
        x = myW - 1 - x;
    if (orient & 2)
        y = myH - 1 - y;
    if (orient & 4)
        std::swap(x, y);
}

// The tile a legend character stands for in a room of the type; -1 for an unknown one.
static int
frag_tileOf(u8 c, ROOMTYPE_NAMES type)
{
    const ROOMTYPE_DEF &def = glb_roomtypedefs[type];
    switch (c) {
    case '#':
        return def.walltile;
    case '.':
    case '%':
    case 'B':
    // This mark and the two below get plain floor; frag_placeContents adds what lies or stands on
    // it.
    case '$':
    case '(':
    case 'A':
        return def.floortile;
    case ',':
        return def.pathtile;
    case 'x':
        return def.doortile;
    case ' ':
        return def.rocktile;
    case '+':
        return type == ROOMTYPE_VILLAGE ? TILE_MOUNTAIN : TILE_PROTOPORTAL;
    case '"':
        return TILE_FIELD;
    case '&':
        return TILE_FOREST;
    case '*':
        return TILE_FIRE;
    case ';':
        return TILE_SNOW;
    case '<':
        return TILE_UPSTAIRS;
    case '>':
        return TILE_DOWNSTAIRS;
    case '=':
        return TILE_BRIDGE;
    case 'F':
        return TILE_SOLIDWALL;
    case 'K':
        return TILE_KOBOLDSTATUE;
    case 'O':
        return TILE_TABLE;
    case 'P':
        return TILE_VILLAGEMOUNTAIN;
    case 'Q':
        return TILE_SACREDISLE;
    case 'S':
        return TILE_SECRETDOOR;
    case 'V':
        return TILE_ICYMOUNTAIN;
    case 'W':
        return TILE_SNOWYPASS;
    case 'X':
        return TILE_MONOLITH;
    case '^':
        return TILE_PLAINMOUNTAIN;
    case '_':
        return TILE_ALTAR;
    case 'h':
        return TILE_CHAIR;
    case '~':
        return TILE_WATER;
    }
    return -1;
}

// The gold, item or monster that a legend character puts on the square.
static void
frag_placeContents(u8 c, POS square, int depth)
{
    if (c == '$') {
        ITEM *gold = ITEM::create(ITEM_GOLD, depth);
        gold->setStackCount(rand_roll(depth + 15, 1));
        gold->move(square);
    } else if (c == '(') {
        if (ITEM *item = ITEM::createRandomBalanced(depth))
            item->move(square);
    } else if (c == 'A') {
        if (MOB *mob = MOB::createNPC(depth))
            mob->move(square, false);
    }
}

// The contents follow the depth argument, while the carving follows the level's own depth. The
// returned room is also held in the level's list.
ROOM *
FRAGMENT::buildRoom(MAP *level, ROOMTYPE_NAMES type, int depth) const
{
    const ROOMTYPE_DEF &def = glb_roomtypedefs[type];
    int orient = def.randomorient ? rand_choice(7) : 0;
    ROOM *room = new ROOM;
    room->myFragment = this;
    if (orient & 4)
        room->resize(myH, myW);
    else
        room->resize(myW, myH);
    room->setMap(level);
    room->myDepth = depth;
    room->myType = type;
    if (def.usebuilder) {
        // The builder is given the template's own characters, not a copy, so it must run before
        // the loop below reads them.
        BUILDER builder(myData, myW, myH, myW, level->myDepth);
        builder.build(type);
    }
    // Taken before the append, the count is the index the room is about to get.
    room->myId = level->myRooms.entries();
    level->myRooms.append(room);

    for (int y = 0; y < myH; y++) {
        for (int x = 0; x < myW; x++) {
            int tx = x, ty = y;
            swizzlePos(tx, ty, orient);
            u8 c = myData[x + y * myW];
            int tile = frag_tileOf(c, type);
            // An unknown character does not stop the build: it is reported and its square still
            // gets a tile.
            if (tile < 0) {
                fprintf(stderr, "Unknown map char %c\r\n", c);
                tile = TILE_OUTSIDE;
            }
            frag_placeContents(c, room->buildPos(tx, ty), depth);
            room->setTile(tx, ty, TILE_NAMES(tile));
        }
    }
    return room;
}

// A builder type's template must turn about its centre and hold the face's openings.
static bool
frag_isFaceShape(const FRAGMENT *frag)
{
    // The sizes include the border from load: a drawn 7 by 7 face measures 9 and passes, an 8 by 8
    // one measures 10 and fails as even.
    return frag->width() == frag->height() && (frag->width() & 1) &&
           frag->width() >= FRAGMENT_MINFACESIDE;
}

// A grid ends in one list or is deleted, so it has a single owner. A file filed under two types is
// read twice, giving each its own grid.
static BUF
frag_fileOne(PTRLIST<FRAGMENT *> lists[NUM_ROOMTYPES], int type, const char *path)
{
    FRAGMENT *frag = new FRAGMENT;
    BUF error = frag->load(path);
    if (!error.isstring() && glb_roomtypedefs[type].usebuilder && !frag_isFaceShape(frag))
        error = frag_error("Room fragment of a carved type is not an odd square of side 9 "
                           "or more: ",
                           path);
    if (error.isstring())
        delete frag;
    else
        lists[type].append(frag);
    return error;
}

static void
frag_deleteAll(PTRLIST<FRAGMENT *> lists[NUM_ROOMTYPES])
{
    for (int t = 0; t < NUM_ROOMTYPES; t++) {
        for (int i = 0; i < lists[t].entries(); i++)
            delete lists[t](i);
        lists[t].clear();
    }
}

// The ".map" names of the folder, sorted so that every machine files them alike.
static std::vector<std::string>
frag_listTemplates(const char *folder)
{
    std::vector<std::string> names;
    DIRECTORY dir;
    if (dir.opendir(folder) == 0) {
        while (const char *name = dir.readdir()) {
            BUF b;
            b.reference(name);
            if (b.extensionMatch("map"))
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The caller's lists are touched only at the very end; any failure deletes what was staged.
BUF
frag_buildCatalogue(PTRLIST<FRAGMENT *> lists[NUM_ROOMTYPES], const char *folder)
{
    PTRLIST<FRAGMENT *> staged[NUM_ROOMTYPES];
    BUF error;
    for (const std::string &name : frag_listTemplates(folder)) {
        std::string path = std::string(folder) + "/" + name;
        BUF b;
        b.reference(name.c_str());
        for (int t = 0; t < NUM_ROOMTYPES && !error.isstring(); t++)
            if (b.startsWith(glb_roomtypedefs[t].name))
                error = frag_fileOne(staged, t, path.c_str());
        // Whatever its name, a file is also filed under ROOMTYPE_X, beside the types whose names
        // it starts with.
        if (!error.isstring())
            error = frag_fileOne(staged, ROOMTYPE_X, path.c_str());
        if (error.isstring()) {
            frag_deleteAll(staged);
            return error;
        }
    }
    // Blanks skip the shape check, so FRAGMENT_BLANKSIDE must stay odd and no less than
    // FRAGMENT_MINFACESIDE, as 13 is against 9.
    for (int t = 0; t < NUM_ROOMTYPES; t++)
        if (glb_roomtypedefs[t].usebuilder)
            staged[t].append(new FRAGMENT(FRAGMENT_BLANKSIDE, FRAGMENT_BLANKSIDE));
    if (!staged[ROOMTYPE_X].entries()) {
        frag_deleteAll(staged);
        return frag_error("No .map files found in ", folder);
    }
    // Ownership of the grids passes to the caller's lists, after any entries already there.
    for (int t = 0; t < NUM_ROOMTYPES; t++)
        for (int i = 0; i < staged[t].entries(); i++)
            lists[t].append(staged[t](i));
    return BUF();
}
