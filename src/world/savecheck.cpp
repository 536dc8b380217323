// The checks of a saved game before anything is built from it: every count against the
// bytes that remain, every index against its list, every position against the rooms, and
// the record layout down to the last byte. The limits here are at least as strict as those
// of the creature and item loaders, so that a file that passes loads without a refusal.

#include "world/savereader.h"

#include "core/buf.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "world/map.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace {

constexpr int SAVE_NUMROOMS = MAP::NUM_FACES * MAP::FACE_CELLS;
// Depths are reached one stair at a time; a larger one is damage.
constexpr int SAVE_MAXDEPTH = 9999;
constexpr int SAVE_MINSIDE = 9;
// Ids are handed out one at a time; the counter must stay far from overflowing.
constexpr int SAVE_MAXUID = 1 << 30;
// As many carried items as the creature loader takes.
constexpr int SAVE_MAXPACK = 4096;
// Hit points, food, counters, timers and stack sizes change by small steps in play; beyond
// this a value is damage, and the steps would overflow it.
constexpr int SAVE_MAXCOUNT = 1 << 24;
// The clock, one tick at a time.
constexpr int SAVE_MAXCLOCK = 1 << 30;
constexpr int SAVE_POSBYTES = 16;
constexpr int SAVE_NUMFLAGBITS = 5;

// What a position in the file must name.
enum SAVE_POSROLE
{
    SAVE_AUX, // any square of any room, else it becomes the invalid position
    SAVE_OWN, // a square of the room whose record holds it
    SAVE_SRC, // a portal's entry square: a square of its own room
    SAVE_DST, // a portal's landing square: a square of any room, not outside
};

struct SAVE_POSREF
{
    size_t offset;
    int owner;
    SAVE_POSROLE role;
};

struct SAVE_ROOMDIMS
{
    int side;
    size_t tiles;
};

class SAVECHECK
{
public:
    explicit SAVECHECK(std::string &bytes) : myBytes(bytes), myCur(bytes.data(), bytes.size()) {}

    const char *run();

private:
    bool readIn(int &value, int lo, int hi)
    {
        return myCur.readInt(value) && value >= lo && value <= hi;
    }
    bool skipInts(int n) { return myCur.skip(4 * (size_t)n); }
    // n counters, each within SAVE_MAXCOUNT of 0.
    bool counters(int n)
    {
        int value;
        for (int i = 0; i < n; i++)
            if (!readIn(value, -SAVE_MAXCOUNT, SAVE_MAXCOUNT))
                return false;
        return true;
    }
    bool pos(int owner, SAVE_POSROLE role);
    const char *header();
    const char *room(int index);
    const char *roomContents(int index, int side);
    const char *item(int owner);
    const char *mob(int owner);
    const char *faces();
    const char *positions();
    bool resolve(const SAVE_POSREF &ref);

    std::string &myBytes;
    SAVEREADER myCur;
    std::vector<SAVE_POSREF> myRefs;
    std::vector<SAVE_ROOMDIMS> myRooms;
    int myAvatars = 0;
};

bool
SAVECHECK::pos(int owner, SAVE_POSROLE role)
{
    size_t at = myCur.offset();
    if (!myCur.skip(SAVE_POSBYTES))
        return false;
    myRefs.push_back({at, owner, role});
    return true;
}

const char *
SAVECHECK::header()
{
    int clock, depth, numIds;
    if (!readIn(clock, 0, SAVE_MAXCLOCK))
        return "the clock";
    if (!readIn(depth, 1, SAVE_MAXDEPTH))
        return "the depth";
    size_t idStart = myCur.offset();
    if (!myCur.readInt(numIds) || !myCur.fits(numIds, 8) || !skipInts(2 * numIds))
        return "the identification record";
    // The item module vets its own record; the staged table is thrown away.
    std::istringstream ids(myBytes.substr(idStart, myCur.offset() - idStart));
    ITEM_IDTABLE table;
    if (!ITEM::readGlobal(ids, table))
        return "the identification record";
    for (int i = 0; i < 2; i++) {
        int dir;
        if (!pos(-1, SAVE_AUX) || !readIn(dir, 0, 3))
            return "a user portal";
    }
    int numRooms;
    if (!readIn(numRooms, SAVE_NUMROOMS, SAVE_NUMROOMS))
        return "the room count";
    return nullptr;
}

const char *
SAVECHECK::item(int owner)
{
    int kind, count, uid, corpse, element;
    if (!readIn(kind, 0, GAMEDEF::getNumItem() - 1))
        return "an item kind";
    // Count, timer, id, a spare int, the broken and worn bytes.
    if (!pos(owner, owner < 0 ? SAVE_AUX : SAVE_OWN) || !readIn(count, 0, SAVE_MAXCOUNT) ||
        !counters(1) || !readIn(uid, -1, SAVE_MAXUID) || !skipInts(1) || !myCur.skip(2))
        return "an item record";
    if (!readIn(corpse, 0, GAMEDEF::getNumMob() - 1) ||
        !readIn(element, 0, GAMEDEF::getNumElement() - 1))
        return "an item's corpse kind or element";
    return nullptr;
}

const char *
SAVECHECK::mob(int owner)
{
    int kind, nameLen;
    if (!readIn(kind, 0, GAMEDEF::getNumMob() - 1))
        return "a creature kind";
    if (kind == MOB_AVATAR)
        myAvatars++;
    if (!readIn(nameLen, 0, BUF_MAXRECORD) || !myCur.skip(nameLen))
        return "a creature's name";
    if (!pos(owner, SAVE_OWN))
        return "a creature's square";
    for (int i = 0; i < 3; i++)
        if (!pos(owner, SAVE_AUX))
            return "a creature record";
    // Resting, then level, hit points, mana, food; the AI heading is an angle 0..7; flee
    // count, ticks since hurt, countdown, deaths; id; search radius, two spare ints, range
    // recharge; run angle; run steps; swallowed and angry.
    int aiDir, uid, runAngle;
    if (!myCur.skip(1) || !counters(4) || !readIn(aiDir, 0, 7) || !counters(4) ||
        !readIn(uid, -1, SAVE_MAXUID) || !counters(4) || !readIn(runAngle, 0, 7) ||
        !counters(1) || !skipInts(2))
        return "a creature record";
    // Four flags and ten pairs of heard yells.
    if (!myCur.skip(4 + 2 * MOB_NUMYELLS))
        return "a creature record";
    int packSize;
    if (!readIn(packSize, 0, SAVE_MAXPACK) || !myCur.fits(packSize, ITEM_RECORDSIZE))
        return "a creature's pack";
    for (int i = 0; i < packSize; i++)
        if (const char *why = item(-1))
            return why;
    return nullptr;
}

const char *
SAVECHECK::room(int index)
{
    int id, depth, type, side, height;
    u8 symbol;
    if (!readIn(id, index, index))
        return "a room id";
    if (!myCur.readByte(symbol) ||
        !((symbol >= 'a' && symbol <= 'z') || (symbol >= 'A' && symbol <= 'Z')))
        return "a room letter";
    if (!readIn(depth, 0, MAP::NUM_FACES - 1))
        return "a room depth";
    if (!readIn(type, 0, NUM_ROOMTYPES - 1))
        return "a room type";
    if (!readIn(side, SAVE_MINSIDE, SAVEGAME_MAXSIDE) || !(side & 1) || !readIn(height, side, side))
        return "a room size";
    return roomContents(index, side);
}

const char *
SAVECHECK::roomContents(int index, int side)
{
    int numItems, numMobs, numPortals;
    if (!myCur.readInt(numItems) || !myCur.fits(numItems, ITEM_RECORDSIZE))
        return "a room's item count";
    for (int i = 0; i < numItems; i++)
        if (const char *why = item(index))
            return why;
    if (!myCur.readInt(numMobs) || !myCur.fits(numMobs, MOB_RECORDFIXED))
        return "a room's creature count";
    for (int i = 0; i < numMobs; i++)
        if (const char *why = mob(index))
            return why;
    if (!myCur.readInt(numPortals) || !myCur.fits(numPortals, 2 * SAVE_POSBYTES))
        return "a room's portal count";
    for (int i = 0; i < numPortals; i++)
        if (!pos(index, SAVE_SRC) || !pos(index, SAVE_DST))
            return "a portal";

    size_t area = (size_t)side * side;
    size_t tiles = myCur.offset();
    if (!myCur.skip(2 * area) || !skipInts(4))
        return "a room's squares";
    const u8 *grid = reinterpret_cast<const u8 *>(myCur.at(tiles));
    int numTiles = GAMEDEF::getNumTile();
    for (size_t i = 0; i < area; i++)
        if (grid[i] >= numTiles || grid[area + i] >> SAVE_NUMFLAGBITS)
            return "a room's squares";
    myRooms.push_back({side, tiles});
    return nullptr;
}

const char *
SAVECHECK::faces()
{
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        u8 solved;
        if (!myCur.readByte(solved) || solved > 1)
            return "the solved faces";
    }
    bool used[SAVE_NUMROOMS] = {};
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        const size_t len = MAP::WORD_LEN + 1;
        const char *word = myCur.at(myCur.offset());
        if (!myCur.skip(len) || word[MAP::WORD_LEN])
            return "a face word";
        for (int i = 0; i < MAP::WORD_LEN; i++)
            if (word[i] < 'a' || word[i] > 'z')
                return "a face word";
        const char *known = myCur.at(myCur.offset());
        if (!myCur.skip(len) || !memchr(known, 0, len))
            return "a face's known letters";
        for (int cell = 0; cell < MAP::FACE_CELLS; cell++) {
            int id;
            if (!readIn(id, 0, SAVE_NUMROOMS - 1) || used[id])
                return "the face table";
            used[id] = true;
        }
    }
    return nullptr;
}

// The record's four ints, in place in the file.
struct SAVE_POSRECORD
{
    int x, y, angle, room;
};

bool
SAVECHECK::resolve(const SAVE_POSREF &ref)
{
    SAVE_POSRECORD p;
    memcpy(&p, myBytes.data() + ref.offset, sizeof(p));
    bool square = p.angle >= 0 && p.angle <= 3 && p.room >= 0 && p.room < SAVE_NUMROOMS &&
                  p.x >= 0 && p.x < myRooms[p.room].side && p.y >= 0 && p.y < myRooms[p.room].side;
    switch (ref.role) {
    case SAVE_AUX:
        if (!square && !(p.room == -1 && p.angle >= 0 && p.angle <= 3)) {
            SAVE_POSRECORD invalid = {0, 0, 0, -1};
            memcpy(myBytes.data() + ref.offset, &invalid, sizeof(invalid));
        }
        return true;
    case SAVE_OWN:
    case SAVE_SRC:
        return square && p.room == ref.owner;
    case SAVE_DST: {
        if (!square)
            return false;
        const SAVE_ROOMDIMS &dims = myRooms[p.room];
        return myBytes[dims.tiles + (size_t)p.y * dims.side + p.x] != 0;
    }
    }
    return false;
}

const char *
SAVECHECK::positions()
{
    for (const SAVE_POSREF &ref : myRefs)
        if (!resolve(ref))
            return ref.role == SAVE_OWN ? "a square of a creature or item" : "a portal square";
    return nullptr;
}

const char *
SAVECHECK::run()
{
    if (myBytes.size() > SAVEGAME_MAXBYTES)
        return "its size";
    if (const char *why = header())
        return why;
    for (int i = 0; i < SAVE_NUMROOMS; i++)
        if (const char *why = room(i))
            return why;
    if (const char *why = faces())
        return why;
    if (myCur.remaining())
        return "bytes after the end";
    if (myAvatars != 1)
        return "the avatar";
    return positions();
}

} // namespace

const char *
savegame_check(std::string &bytes)
{
    SAVECHECK check(bytes);
    return check.run();
}
