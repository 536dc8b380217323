// The saved game: one level with everything on it, the cube's state, the clock and the item
// identification tables, as raw 4-byte ints and single bytes in the machine's byte order.
//
// Writing goes through the atomic file replace, so a failed save keeps the old file.
// Reading takes the whole file into memory and has savegame_check vet all of it first;
// only a file that passes changes the clock, the identification tables and the id counter
// and becomes a level. A file that fails is kept beside the saved game as "<name>.bad".

#include "world/map.h"

#include "core/atomicfile.h"
#include "core/notice.h"
#include "core/readfile.h"
#include "core/speed.h"
#include "sim/item.h"
#include "sim/item_fields.h"
#include "sim/mob.h"
#include "world/room.h"
#include "world/savereader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

void
POS::save(std::ostream &os) const
{
    for (int value : {myX, myY, myAngle, myRoomId})
        rec_writeInt(os, value);
}

// The angle is kept as stored so that the record's readers can refuse a bad one.
void
POS::load(std::istream &is)
{
    int x, y, angle, roomId;
    *this = POS();
    if (!rec_readInt(is, x) || !rec_readInt(is, y) || !rec_readInt(is, angle) ||
        !rec_readInt(is, roomId))
        return;
    myX = x;
    myY = y;
    myAngle = angle;
    myRoomId = roomId;
}

void
ROOM::save(std::ostream &os) const
{
    rec_writeInt(os, myId);
    rec_writeByte(os, (u8)mySymbol);
    for (int value : {myDepth, (int)myType, myW, myH, myItems.entries()})
        rec_writeInt(os, value);
    for (int i = 0; i < myItems.entries(); i++)
        myItems(i)->save(os);
    rec_writeInt(os, myMobs.entries());
    for (int i = 0; i < myMobs.entries(); i++)
        myMobs(i)->save(os);
    rec_writeInt(os, myPortals.entries());
    for (int i = 0; i < myPortals.entries(); i++) {
        myPortals(i).mySrc.save(os);
        myPortals(i).myDst.save(os);
    }
    os.write(reinterpret_cast<const char *>(myTiles), (std::streamsize)myW * myH);
    os.write(reinterpret_cast<const char *>(myFlags), (std::streamsize)myW * myH);
    for (int value : mySpareMatrix)
        rec_writeInt(os, value);
}

// Items and creatures are appended as stored: nothing merges, nothing is counted until the
// level attaches the room.
static bool
room_loadContents(std::istream &is, ROOM *room)
{
    int count;
    if (!rec_readInt(is, count))
        return false;
    for (int i = 0; i < count; i++) {
        ITEM *item = ITEM::load(is);
        if (!item)
            return false;
        room->myItems.append(item);
    }
    if (!rec_readInt(is, count))
        return false;
    for (int i = 0; i < count; i++) {
        MOB *mob = MOB::load(is);
        if (!mob)
            return false;
        room->myMobs.append(mob);
    }
    if (!rec_readInt(is, count))
        return false;
    for (int i = 0; i < count && is; i++) {
        POS src, dst;
        src.load(is);
        dst.load(is);
        room->addPortal(src, dst);
    }
    std::streamsize area = (std::streamsize)room->myW * room->myH;
    is.read(reinterpret_cast<char *>(room->myTiles), area);
    is.read(reinterpret_cast<char *>(room->myFlags), area);
    for (int &value : room->mySpareMatrix)
        rec_readInt(is, value);
    return !is.fail();
}

// The room record of a file that savegame_check has passed; null for a short record.
ROOM *
ROOM::load(std::istream &is)
{
    int id, depth, type, w, h;
    unsigned char symbol;
    if (!rec_readInt(is, id) || !rec_readByte(is, symbol) || !rec_readInt(is, depth) ||
        !rec_readInt(is, type) || !rec_readInt(is, w) || !rec_readInt(is, h))
        return nullptr;
    if (w < 0 || w > SAVEGAME_MAXSIDE || h < 0 || h > SAVEGAME_MAXSIDE || type < 0 ||
        type >= NUM_ROOMTYPES)
        return nullptr;
    ROOM *room = new ROOM;
    room->myId = id;
    room->mySymbol = (char)symbol;
    room->myDepth = depth;
    room->myType = ROOMTYPE_NAMES(type);
    room->resize(w, h);
    if (!room_loadContents(is, room)) {
        delete room;
        return nullptr;
    }
    return room;
}

static void
map_writeLevel(const MAP &map, std::ostream &os)
{
    rec_writeInt(os, spd_gettime());
    rec_writeInt(os, map.myDepth);
    ITEM::saveGlobal(os);
    for (int i = 0; i < 2; i++) {
        map.myUserPortal[i].save(os);
        rec_writeInt(os, map.myUserPortalDir[i]);
    }
    rec_writeInt(os, map.myRooms.entries());
    for (int i = 0; i < map.myRooms.entries(); i++)
        map.myRooms(i)->save(os);
    for (bool solved : map.mySolved)
        rec_writeByte(os, solved ? 1 : 0);
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        os.write(map.myWords[face], MAP::WORD_LEN + 1);
        os.write(map.myKnownLetters[face], MAP::WORD_LEN + 1);
        for (int cell = 0; cell < MAP::FACE_CELLS; cell++)
            rec_writeInt(os, map.myFaceRooms[face][cell]);
    }
}

bool
MAP::save(const char *path) const
{
    std::ostringstream os;
    map_writeLevel(*this, os);
    return atomicfile_ensureFolderOf(path) && atomicfile_write(path, os.str());
}

// The reading order of the file, on bytes that savegame_check has passed: every read is
// known to succeed.
static void
map_readLevel(MAP &map, std::istream &is)
{
    int clock, numRooms;
    rec_readInt(is, clock);
    spd_settime(clock);
    rec_readInt(is, map.myDepth);
    bool ids = ITEM::loadGlobal(is);
    ORB_ASSERT(ids);
    for (int i = 0; i < 2; i++) {
        map.myUserPortal[i].load(is);
        map.myUserPortal[i].myMap = &map;
        rec_readInt(is, map.myUserPortalDir[i]);
    }
    rec_readInt(is, numRooms);
    for (int i = 0; i < numRooms; i++) {
        ROOM *room = ROOM::load(is);
        ORB_ASSERT(room);
        map.myRooms.append(room);
        room->setMap(&map);
    }
    for (bool &solved : map.mySolved) {
        unsigned char byte = 0;
        rec_readByte(is, byte);
        solved = byte != 0;
    }
    for (int face = 0; face < MAP::NUM_FACES; face++) {
        is.read(map.myWords[face], MAP::WORD_LEN + 1);
        is.read(map.myKnownLetters[face], MAP::WORD_LEN + 1);
        for (int cell = 0; cell < MAP::FACE_CELLS; cell++)
            rec_readInt(is, map.myFaceRooms[face][cell]);
    }
    ORB_ASSERT(!is.fail());
    map.myAvatar = map.findAvatar();
}

MAP::MAP(std::istream &is)
{
    std::string bytes;
    savegame_slurp(is, bytes);
    if (savegame_check(bytes)) {
        // The level stays empty; the caller sees the stream failed.
        is.setstate(std::ios::failbit);
        return;
    }
    std::istringstream checked(bytes);
    map_readLevel(*this, checked);
    // A loaded level is a new level to the view, which forgets what it remembered.
    myId = allocId();
}

// Keeps a damaged saved game for inspection, out of the way of the next start.
static void
map_quarantine(const char *path, const char *why)
{
    std::string bad;
    if (atomicfile_setAside(path, bad))
        notice_say("orbelline: the saved game \"%s\" is damaged (%s); kept as \"%s\", "
                   "starting a new game",
                   path, why, bad.c_str());
    else
        notice_say("orbelline: the saved game \"%s\" is damaged (%s) and cannot be moved "
                   "aside (%s); starting a new game",
                   path, why, strerror(errno));
}

MAP *
MAP::load(const char *path)
{
    READFILE file = readfile_read(path, SAVEGAME_MAXBYTES);
    if (file.myStatus == READFILE_UNREADABLE)
        notice_say("orbelline: the saved game \"%s\" %s; starting a new game", path,
                   file.reason().buffer());
    if (file.myStatus == READFILE_ABSENT || file.myStatus == READFILE_UNREADABLE)
        return nullptr;
    std::string &bytes = file.myBytes;
    if (const char *why = file.ok() ? savegame_check(bytes) : "its size") {
        map_quarantine(path, why);
        return nullptr;
    }
    std::istringstream is(bytes);
    MAP *map = new MAP(is);
    ORB_ASSERT(!is.fail());
    // A saved game is resumed once.
    if (std::remove(path) != 0)
        notice_say("orbelline: cannot remove the saved game \"%s\": %s", path, strerror(errno));
    return map;
}
