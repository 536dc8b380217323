// The avatar's field of view: the window of squares around it, libtcod's shadow casting over
// that window, and what the avatar notices in it (creatures, monolith letters, foes that end
// a rest). Also the measures between squares of different rooms that the window allows.
//
// The pass writes only into its own level: it runs on the engine's live level, and a
// published snapshot (which has no window) is never touched.

#include "world/map.h"

#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/mob.h"
#include "world/room.h"

#include <libtcod/fov.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

PTRLIST<int> glbMobsInFOV;

namespace {

constexpr int FOV_HALFWIDTH = 40;
constexpr int FOV_HALFHEIGHT = 25;
constexpr int FOV_WIDTH = 2 * FOV_HALFWIDTH + 1;
constexpr int FOV_HEIGHT = 2 * FOV_HALFHEIGHT + 1;

int
fov_sign(int v)
{
    return (v > 0) - (v < 0);
}

// What the field of view needs of a tile, read once per pass instead of once per cell.
enum FOV_SIGHTBITS : u8
{
    FOV_TRANSPARENT = 1,
    FOV_PASSABLE = 2,
    FOV_SEMITRANSPARENT = 4
};

std::vector<u8>
fov_sightTable()
{
    std::vector<u8> table(GAMEDEF::getNumTile());
    for (int tile = 0; tile < (int)table.size(); tile++) {
        const TILE_DEF *def = GAMEDEF::tiledef(tile);
        table[tile] =
            u8((def->istransparent ? FOV_TRANSPARENT : 0) | (def->ispassable ? FOV_PASSABLE : 0) |
               (def->semitransparent ? FOV_SEMITRANSPARENT : 0));
    }
    return table;
}

// libtcod's map of the window, kept from pass to pass: a pass rewrites every cell.
TCODMap &
fov_scratchMap()
{
    thread_local TCODMap map(FOV_WIDTH, FOV_HEIGHT);
    return map;
}

// Gives libtcod the transparency of the window's squares and lists the cells of a room that
// hold a square first (the window's firsts, which hold every square it shows), marking their
// squares on screen when asked, and their rooms (a bit per id). The squares next to the viewer
// never block when their tile is semi-transparent. Every cell of a room names a room of the
// level whose window it is.
void
fov_fillMap(const MAP *map, const SCRPOS &window, const std::vector<u8> &sight, TCOD_Map &tcod,
            std::vector<int> &marked, std::vector<uint64_t> &rooms, bool mark)
{
    constexpr int AREA = FOV_WIDTH * FOV_HEIGHT;
    ORB_ASSERT(tcod.width == FOV_WIDTH && tcod.height == FOV_HEIGHT);
    auto tcodCell = [&sight](int tile) {
        ORB_ASSERT(tile < (int)sight.size());
        return TCOD_MapCell{bool(sight[tile] & FOV_TRANSPARENT), bool(sight[tile] & FOV_PASSABLE),
                            false};
    };
    // Most cells are of no room or outside (their tile is TILE_OUTSIDE), and every cell
    // that repeats another is outside: all cells first, then the firsts.
    TCOD_MapCell outside = tcodCell(TILE_OUTSIDE);
    if (!outside.transparent && !outside.walkable)
        std::memset(tcod.cells, 0, AREA * sizeof(TCOD_MapCell));
    else
        std::fill(tcod.cells, tcod.cells + AREA, outside);
    const SCRPOS_CELL *cells = window.cells();
    TCOD_MapCell byTile[256];
    ORB_ASSERT(sight.size() <= 256);
    for (int tile = 0; tile < (int)sight.size(); tile++)
        byTile[tile] = tcodCell(tile);
    ROOM *const *levelRooms = map->myRooms.myArray + map->myRooms.myStart;
    int numRooms = map->myRooms.entries();
    // Listed here first: a flag written through a byte pointer could otherwise change the
    // vectors' fields, which each write would read again.
    int listed[AREA], count = 0;
    uint64_t *roomBits = rooms.data();
    // The firsts come in runs of one room: it is looked up once a run.
    int roomId = -1, w = 0;
    u8 *flags = nullptr;
    std::span<const int> firsts = window.firsts();
    const SCRPOS_CELL *firstCells = window.firstCells().data();
    for (size_t i = 0; i < firsts.size(); i++) {
        int cell = firsts[i];
        const SCRPOS_CELL &p = firstCells[i];
        ORB_ASSERT(unsigned(p.myRoomId) < unsigned(numRooms) && p.myTile < sight.size());
        if (p.myRoomId != roomId) {
            const ROOM *room = levelRooms[roomId = p.myRoomId];
            flags = room ? room->myFlags : nullptr;
            w = room ? room->myW : 0;
            if (room)
                roomBits[roomId >> 6] |= 1ull << (roomId & 63);
        }
        if (!flags)
            continue;
        ORB_ASSERT(unsigned(p.myX) < unsigned(w) &&
                   unsigned(p.myY) < unsigned(levelRooms[roomId]->myH));
        tcod.cells[cell] = byTile[p.myTile];
        if (mark)
            flags[p.myX + p.myY * w] |= MAPFLAG_ONSCREEN;
        listed[count++] = cell;
    }
    marked.assign(listed, listed + count);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            int cell = (FOV_HALFWIDTH + dx) + (FOV_HALFHEIGHT + dy) * FOV_WIDTH;
            if ((!dx && !dy) || (sight[cells[cell].myTile] & FOV_SEMITRANSPARENT))
                tcod.cells[cell] = {true, true, false};
        }
    }
}

// The cells of a room in libtcod's view, row-major. Eight cells at a time (24 bytes, their
// fov bytes masked) are skipped when none is in view; the others are taken without
// branching on each (in view or not follows no pattern a predictor could learn).
void
fov_listInView(const MAP *map, const SCRPOS_CELL *cells, const TCOD_Map &tcod,
               std::vector<int> &inView)
{
    static_assert(sizeof(TCOD_MapCell) == 3 && offsetof(TCOD_MapCell, fov) == 2);
    constexpr uint64_t FOV_BYTES[3] = {0x0000ff0000ff0000ull, 0x00ff0000ff0000ffull,
                                       0xff0000ff0000ff00ull};
    constexpr int AREA = FOV_WIDTH * FOV_HEIGHT;
    // A window of no room lists nothing; otherwise room 0 stands in for a cell of no room.
    if (!map->myRooms.entries())
        return;
    ROOM *const *rooms = map->myRooms.myArray + map->myRooms.myStart;
    // A level without empty room entries (every level but an odd edited one) needs no look
    // at the rooms.
    bool anyEmpty =
        std::find(rooms, rooms + map->myRooms.entries(), nullptr) != rooms + map->myRooms.entries();
    const char *bytes = reinterpret_cast<const char *>(tcod.cells);
    int listed[AREA], count = 0;
    for (int group = 0; group < AREA; group += 8) {
        if (group + 8 <= AREA) {
            uint64_t words[3];
            std::memcpy(words, bytes + 3 * group, sizeof(words));
            if (!((words[0] & FOV_BYTES[0]) | (words[1] & FOV_BYTES[1]) |
                  (words[2] & FOV_BYTES[2])))
                continue;
        }
        for (int cell = group; cell < std::min(group + 8, AREA); cell++) {
            int id = cells[cell].myRoomId;
            listed[count] = cell;
            count +=
                tcod.cells[cell].fov & (id >= 0) & (!anyEmpty || rooms[id < 0 ? 0 : id] != nullptr);
        }
    }
    inView.assign(listed, listed + count);
}

// A bit for each square of the room where one of its creatures stands, at the square's index
// modulo 64: the room's list is searched only for a square whose bit is set.
uint64_t
fov_mobSquares(const ROOM *room)
{
    uint64_t bits = 0;
    for (int i = 0; i < room->myMobs.entries(); i++) {
        const POS &p = room->myMobs(i)->myPos;
        bits |= 1ull << ((p.x() + p.y() * room->myW) & 63);
    }
    return bits;
}

// One in-view cell of a square of a room: marks it seen, counts the creature there by kind,
// and reads a monolith found for the first time (its letter goes to the room's home face).
// True when the creature is a foe of the avatar. `mobSquares`: the room's fov_mobSquares.
bool
fov_see(MAP *map, ROOM *room, uint64_t mobSquares, int x, int y, const MOB *avatar)
{
    // The window's squares are inside their rooms (checked as its full pass marked them).
    int at = x + y * room->myW;
    room->myFlags[at] |= MAPFLAG_FOV;
    bool foe = false;
    if (MOB *mob = mobSquares >> (at & 63) & 1 ? room->getMob(x, y) : nullptr) {
        foe = !mob->isFriends(avatar);
        glbMobsInFOV.indexAnywhere(mob->getDefinition()) += 1;
        // A kind seen for the first time, or often enough, may be defined by the player now.
        mob->ensureNamed();
        mob->ensureAI();
        mob->ensureRarity();
    }
    if (room->myTiles[at] == TILE_MONOLITH && !(room->myFlags[at] & MAPFLAG_LETTERREAD)) {
        map->discoverLetter(room->myDepth, room->mySymbol);
        room->myFlags[at] |= MAPFLAG_LETTERREAD;
    }
    return foe;
}

} // namespace

void
MAP::setAllFlags(MAPFLAG_NAMES bits, bool on)
{
    for (int i = 0; i < myRooms.entries(); i++)
        myRooms(i)->setAllFlags(bits, on);
}

void
ROOM::setAllFlags(int bits, bool on)
{
    // Locals: a byte store through myFlags could otherwise alias the size fields.
    u8 *flags = myFlags;
    int area = myW * myH;
    u8 set = on ? (u8)bits : 0, keep = on ? 0xff : (u8)~bits;
    // Eight squares a word, four words at a time: every pass clears the flags of the whole
    // level.
    constexpr uint64_t EACH_BYTE = 0x0101010101010101ull;
    uint64_t set8 = set * EACH_BYTE, keep8 = keep * EACH_BYTE;
    int i = 0;
    for (; i + 32 <= area; i += 32) {
        uint64_t words[4];
        std::memcpy(words, flags + i, sizeof(words));
        for (uint64_t &word : words)
            word = (word & keep8) | set8;
        std::memcpy(flags + i, words, sizeof(words));
    }
    for (; i + 8 <= area; i += 8) {
        uint64_t word;
        std::memcpy(&word, flags + i, 8);
        word = (word & keep8) | set8;
        std::memcpy(flags + i, &word, 8);
    }
    for (; i < area; i++)
        flags[i] = (flags[i] & keep) | set;
    if (bits & MAPFLAG_PORTAL)
        bumpTopology();
}

// What a full pass found: the key it holds for, the window, the cells (by index) whose
// squares it marked on screen, and the cells in view (row-major, as the pass visits them),
// both only cells of a room, and the rooms of those squares (a bit per id).
struct FOV_CACHE
{
    POS myView;
    uint64_t myTopology = 0;
    std::vector<u8> mySight;
    std::shared_ptr<const SCRPOS_CELL[]> myCells;
    std::vector<int> myMarked;
    std::vector<int> myInView;
    std::vector<uint64_t> myMarkedRooms;

    bool holds(const POS &view, uint64_t topology, const std::vector<u8> &sight) const
    {
        return myTopology == topology && myView.roomId() == view.roomId() &&
               myView.x() == view.x() && myView.y() == view.y() && myView.angle() == view.angle() &&
               mySight == sight;
    }
};

namespace {

// A record for the next full pass: the storage of the last one when nothing else holds it,
// its window's cells let go before the window is laid out again in them.
std::shared_ptr<FOV_CACHE>
fov_newRecord(std::shared_ptr<const FOV_CACHE> last)
{
    if (!last || last.use_count() != 1)
        return std::make_shared<FOV_CACHE>();
    auto cache = std::const_pointer_cast<FOV_CACHE>(std::move(last));
    cache->myCells.reset();
    cache->myMarked.clear();
    cache->myInView.clear();
    cache->myMarkedRooms.clear();
    return cache;
}

#ifndef NDEBUG
// The view flags of the whole level are exactly those the record's pass set (none without a
// record).
void
fov_checkMarks(const MAP &map, const FOV_CACHE *cache)
{
    std::vector<std::vector<u8>> expected(map.myRooms.entries());
    for (int id = 0; id < map.myRooms.entries(); id++)
        if (const ROOM *room = map.myRooms(id))
            expected[id].assign(room->width() * room->height(), 0);
    auto expect = [&](const std::vector<int> &list, u8 bit) {
        for (int cell : list) {
            const SCRPOS_CELL &c = cache->myCells[cell];
            expected[c.myRoomId][c.myX + c.myY * map.myRooms(c.myRoomId)->width()] |= bit;
        }
    };
    if (cache) {
        expect(cache->myMarked, MAPFLAG_ONSCREEN);
        expect(cache->myInView, MAPFLAG_FOV);
    }
    for (int id = 0; id < map.myRooms.entries(); id++) {
        const ROOM *room = map.myRooms(id);
        for (int at = 0; room && at < room->width() * room->height(); at++)
            ORB_ASSERT((room->myFlags[at] & (MAPFLAG_FOV | MAPFLAG_ONSCREEN)) == expected[id][at]);
    }
}
#endif

// Clears both view flags wherever they may be set: only a pass sets them, on the rooms its
// record lists (a copy of the level takes the record along); without a record (a level read
// from a file keeps its flags), on the whole level.
void
fov_forget(MAP &map, const FOV_CACHE *last)
{
    constexpr auto VIEW = MAPFLAG_NAMES(MAPFLAG_FOV | MAPFLAG_ONSCREEN);
    if (!last) {
        map.setAllFlags(VIEW, false);
        return;
    }
    // The record's rooms are the level's: only a rebuild, which drops the record, changes them.
    ORB_ASSERT(last->myMarkedRooms.size() <= size_t(map.myRooms.entries() + 63) / 64);
    for (int word = 0; word < (int)last->myMarkedRooms.size(); word++)
        for (uint64_t bits = last->myMarkedRooms[word]; bits; bits &= bits - 1)
            map.myRooms(word * 64 + std::countr_zero(bits))->setAllFlags(VIEW, false);
#ifndef NDEBUG
    fov_checkMarks(map, nullptr);
#endif
}

// The full pass on the laid-out window, into a record of fov_newRecord: libtcod's shadow
// casting over it, marking the squares on screen when asked.
std::shared_ptr<const FOV_CACHE>
fov_compute(const MAP *map, const SCRPOS &window, const POS &view, uint64_t topology,
            std::vector<u8> sight, std::shared_ptr<FOV_CACHE> cache, bool mark)
{
    cache->myView = view;
    cache->myTopology = topology;
    // The window never writes the cells it shares.
    cache->myCells = window.share();
    TCODMap &tcod = fov_scratchMap();
    cache->myMarkedRooms.assign((map->myRooms.entries() + 63) / 64, 0);
    fov_fillMap(map, window, sight, *tcod.data, cache->myMarked, cache->myMarkedRooms, mark);
    cache->mySight = std::move(sight);
    tcod.computeFov(FOV_HALFWIDTH, FOV_HALFHEIGHT, 0, true, FOV_BASIC);
    fov_listInView(map, window.cells(), *tcod.data, cache->myInView);
    return cache;
}

#ifndef NDEBUG
// Checked builds recompute every reused pass: a change that forgot to bump the topology
// generation shows here.
void
fov_checkReuse(const FOV_CACHE &cache, const POS &view)
{
    SCRPOS window(view, FOV_HALFWIDTH, FOV_HALFHEIGHT);
    auto fresh = fov_compute(view.map(), window, view, cache.myTopology, cache.mySight,
                             fov_newRecord(nullptr), false);
    ORB_ASSERT(fresh->myMarked == cache.myMarked);
    ORB_ASSERT(fresh->myInView == cache.myInView);
    for (int cell = 0; cell < FOV_WIDTH * FOV_HEIGHT; cell++) {
        const SCRPOS_CELL &a = fresh->myCells[cell], &b = cache.myCells[cell];
        ORB_ASSERT(a.myRoomId == b.myRoomId && a.myX == b.myX && a.myY == b.myY &&
                   a.myAngle == b.myAngle && a.myTile == b.myTile);
    }
}
#endif

} // namespace

void
MAP::rebuildFOV()
{
    glbMobsInFOV.clear();
    // Both flags describe the last pass only, which a record describes.
    if (!myAvatar) {
        fov_forget(*this, myFOVCache.get());
        myFOVCache.reset();
        return;
    }

    POS view = myAvatar->myMeditatePos;
    if (view.tile() == TILE_OUTSIDE)
        view = myAvatar->getPos();
    std::vector<u8> sight = fov_sightTable();
    // Without a window of its own (a copy, or an emptied level), the storage of the one the
    // level had before, when it has the size.
    bool ownWindow = myFOV != nullptr;
    if (!ownWindow && mySpareFOV && mySpareFOV->myHalfWidth == FOV_HALFWIDTH &&
        mySpareFOV->myHalfHeight == FOV_HALFHEIGHT)
        std::swap(myFOV, mySpareFOV);
    if (myFOVCache && myFOVCache->holds(view, myTopology, sight)) {
        // The flags still hold the record's marks: only a pass writes them, a copy of the
        // level takes them with the record, and what changes the rooms changes the topology.
#ifndef NDEBUG
        fov_checkReuse(*myFOVCache, view);
        fov_checkMarks(*this, myFOVCache.get());
#endif
        // A copy has no window of its own yet: the cache's, on this level.
        if (!ownWindow) {
            if (!myFOV)
                myFOV = new SCRPOS(FOV_HALFWIDTH, FOV_HALFHEIGHT);
            myFOV->adopt(myFOVCache->myCells, this);
        }
    } else {
        fov_forget(*this, myFOVCache.get());
        // The window's storage is kept from pass to pass.
        auto record = fov_newRecord(std::move(myFOVCache));
        if (myFOV && myFOV->myHalfWidth == FOV_HALFWIDTH && myFOV->myHalfHeight == FOV_HALFHEIGHT) {
            myFOV->layout(view);
        } else {
            delete myFOV;
            myFOV = new SCRPOS(view, FOV_HALFWIDTH, FOV_HALFHEIGHT);
        }
        myFOVCache =
            fov_compute(this, *myFOV, view, myTopology, std::move(sight), std::move(record), true);
    }

    const SCRPOS_CELL *cells = myFOV->cells();
    // A square that several cells hold is noticed once per cell.
    bool foeSeen = false;
    // Cells in view come in runs of one room: it is looked up once a run.
    int roomId = -1;
    ROOM *room = nullptr;
    uint64_t mobSquares = 0;
    for (int cell : myFOVCache->myInView) {
        const SCRPOS_CELL &c = cells[cell];
        if (c.myRoomId != roomId) {
            room = myRooms(roomId = c.myRoomId);
            mobSquares = fov_mobSquares(room);
        }
        foeSeen |= fov_see(this, room, mobSquares, c.myX, c.myY, myAvatar);
    }

    if (foeSeen && myAvatar->myResting) {
        myAvatar->myResting = false;
        myAvatar->formatAndReport("Sensing a foe, %S <end> %r rest.");
    }
}

bool
MAP::computeDelta(POS a, POS b, int &dx, int &dy) const
{
    if (!myFOV)
        return false;
    auto onScreen = [](POS p) {
        const ROOM *room = p.room();
        return room && room->inside(p.x(), p.y()) && (p.flag() & MAPFLAG_ONSCREEN);
    };
    if (!onScreen(a) || !onScreen(b))
        return false;
    int ax, ay, bx, by;
    if (!myFOV->find(a, ax, ay) || !myFOV->find(b, bx, by))
        return false;
    dx = bx - ax;
    dy = by - ay;
    // Screen offset -> a's room frame (the angle the window reached a with) -> a's own frame.
    POS::rotateByAngle(myFOV->lookup(ax, ay).angle(), dx, dy);
    a.rotateToWorld(dx, dy);
    return true;
}

// Any measure within a room is below its width plus height; without a room, a value beyond
// every room of the game.
static constexpr int POS_FARAWAY = 1 << 20;

int
POS::dist(POS other) const
{
    if (tile() != TILE_OUTSIDE && other.tile() != TILE_OUTSIDE) {
        if (myRoomId == other.myRoomId)
            return std::max(std::abs(other.myX - myX), std::abs(other.myY - myY));
        int dx, dy;
        if (myMap->computeDelta(*this, other, dx, dy))
            return std::max(std::abs(dx), std::abs(dy));
    }
    const ROOM *r = room();
    return r ? r->width() + r->height() : POS_FARAWAY;
}

void
POS::dirTo(POS target, int &dx, int &dy) const
{
    if (myRoomId == target.myRoomId) {
        dx = fov_sign(target.myX - myX);
        dy = fov_sign(target.myY - myY);
        rotateToWorld(dx, dy);
        return;
    }
    if (myMap && myMap->computeDelta(*this, target, dx, dy)) {
        dx = fov_sign(dx);
        dy = fov_sign(dy);
        return;
    }
    rand_direction(dx, dy);
}
