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
#include <cstdlib>
#include <memory>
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

// The window's cell at column i, row j of the libtcod map (offset i - 40, j - 25).
const POS &
fov_cell(const SCRPOS &window, int i, int j)
{
    return window.myCells[i + j * FOV_WIDTH];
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
    // One lock for the table instead of one per record (the lock is recursive).
    AUTOLOCK hold(glbGamedefLock);
    std::vector<u8> table(GAMEDEF::getNumTile());
    for (int tile = 0; tile < (int)table.size(); tile++) {
        const TILE_DEF *def = GAMEDEF::tiledef(tile);
        table[tile] =
            u8((def->istransparent ? FOV_TRANSPARENT : 0) | (def->ispassable ? FOV_PASSABLE : 0) |
               (def->semitransparent ? FOV_SEMITRANSPARENT : 0));
    }
    return table;
}

// Gives libtcod the transparency of the window's squares and lists the cells of a room,
// row-major. The squares next to the viewer never block when their tile is semi-transparent.
void
fov_fillMap(const SCRPOS &window, const std::vector<u8> &sight, TCODMap &tcod,
            std::vector<int> &onScreen)
{
    for (int j = 0; j < FOV_HEIGHT; j++) {
        for (int i = 0; i < FOV_WIDTH; i++) {
            int dx = i - FOV_HALFWIDTH, dy = j - FOV_HALFHEIGHT;
            const POS &p = fov_cell(window, i, j);
            TILE_NAMES tile = TILE_OUTSIDE;
            if (const ROOM *room = p.room()) {
                onScreen.push_back(i + j * FOV_WIDTH);
                tile = room->getTile(p.x(), p.y());
            }
            ORB_ASSERT(tile < (int)sight.size());
            u8 s = sight[tile];
            bool near = std::abs(dx) <= 1 && std::abs(dy) <= 1;
            bool open = (!dx && !dy) || (near && (s & FOV_SEMITRANSPARENT));
            bool transparent = open || (s & FOV_TRANSPARENT), walkable = open || (s & FOV_PASSABLE);
            // A new libtcod map is all opaque and blocked: only the rest needs setting.
            if (transparent || walkable)
                tcod.setProperties(i, j, transparent, walkable);
        }
    }
}

// One in-view cell of a square of a room: marks it seen, counts the creature there by kind,
// and reads a monolith found for the first time (its letter goes to the room's home face).
// True when the creature is a foe of the avatar.
bool
fov_see(MAP *map, ROOM *room, int x, int y, const MOB *avatar)
{
    room->setFlag(x, y, MAPFLAG_FOV, true);
    bool foe = false;
    if (MOB *mob = room->getMob(x, y)) {
        foe = !mob->isFriends(avatar);
        glbMobsInFOV.indexAnywhere(mob->getDefinition()) += 1;
        // A kind seen for the first time, or often enough, may be defined by the player now.
        mob->ensureNamed();
        mob->ensureAI();
        mob->ensureRarity();
    }
    if (room->getTile(x, y) == TILE_MONOLITH && !(room->getFlag(x, y) & MAPFLAG_LETTERREAD)) {
        map->discoverLetter(room->myDepth, room->mySymbol);
        room->setFlag(x, y, MAPFLAG_LETTERREAD, true);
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
    for (int i = 0; i < area; i++)
        flags[i] = (flags[i] & keep) | set;
    if (bits & MAPFLAG_PORTAL)
        bumpTopology();
}

// What a full pass found: the key it holds for, the window, and the cells (by index,
// row-major as the pass visits them) on the window and in view, both only cells of a room.
struct FOV_CACHE
{
    POS myView;
    uint64_t myTopology = 0;
    std::vector<u8> mySight;
    std::vector<POS> myCells;
    std::vector<int> myOnScreen;
    std::vector<int> myInView;

    bool holds(const POS &view, uint64_t topology, const std::vector<u8> &sight) const
    {
        return myTopology == topology && myView.roomId() == view.roomId() &&
               myView.x() == view.x() && myView.y() == view.y() && myView.angle() == view.angle() &&
               mySight == sight;
    }
};

namespace {

// The full pass on the laid-out window: libtcod's shadow casting over it.
std::shared_ptr<const FOV_CACHE>
fov_compute(const SCRPOS &window, const POS &view, uint64_t topology, std::vector<u8> sight)
{
    auto cache = std::make_shared<FOV_CACHE>();
    cache->myView = view;
    cache->myTopology = topology;
    cache->myCells.assign(window.myCells, window.myCells + FOV_WIDTH * FOV_HEIGHT);
    cache->myOnScreen.reserve(FOV_WIDTH * FOV_HEIGHT);
    TCODMap tcod(FOV_WIDTH, FOV_HEIGHT);
    fov_fillMap(window, sight, tcod, cache->myOnScreen);
    cache->mySight = std::move(sight);
    tcod.computeFov(FOV_HALFWIDTH, FOV_HALFHEIGHT, 0, true, FOV_BASIC);
    for (int cell : cache->myOnScreen)
        if (tcod.isInFov(cell % FOV_WIDTH, cell / FOV_WIDTH))
            cache->myInView.push_back(cell);
    return cache;
}

#ifndef NDEBUG
// Checked builds recompute every reused pass: a change that forgot to bump the topology
// generation shows here.
void
fov_checkReuse(const FOV_CACHE &cache, const POS &view)
{
    SCRPOS window(view, FOV_HALFWIDTH, FOV_HALFHEIGHT);
    auto fresh = fov_compute(window, view, cache.myTopology, cache.mySight);
    ORB_ASSERT(fresh->myOnScreen == cache.myOnScreen);
    ORB_ASSERT(fresh->myInView == cache.myInView);
    for (int cell = 0; cell < FOV_WIDTH * FOV_HEIGHT; cell++) {
        const POS &a = fresh->myCells[cell], &b = cache.myCells[cell];
        ORB_ASSERT(a.roomId() == b.roomId() && a.x() == b.x() && a.y() == b.y() &&
                   a.angle() == b.angle());
    }
}
#endif

} // namespace

void
MAP::rebuildFOV()
{
    // Both flags describe the last pass only.
    setAllFlags(MAPFLAG_NAMES(MAPFLAG_FOV | MAPFLAG_ONSCREEN), false);
    glbMobsInFOV.clear();
    if (!myAvatar)
        return;

    POS view = myAvatar->myMeditatePos;
    if (view.tile() == TILE_OUTSIDE)
        view = myAvatar->getPos();
    std::vector<u8> sight = fov_sightTable();
    if (myFOVCache && myFOVCache->holds(view, myTopology, sight)) {
#ifndef NDEBUG
        fov_checkReuse(*myFOVCache, view);
#endif
        // A copy has no window of its own yet: the cache's, moved to this level.
        if (!myFOV)
            myFOV = new SCRPOS(myFOVCache->myCells.data(), FOV_HALFWIDTH, FOV_HALFHEIGHT, this);
    } else {
        // The window's storage is kept from pass to pass.
        if (myFOV && myFOV->myHalfWidth == FOV_HALFWIDTH && myFOV->myHalfHeight == FOV_HALFHEIGHT) {
            myFOV->layout(view);
        } else {
            delete myFOV;
            myFOV = new SCRPOS(view, FOV_HALFWIDTH, FOV_HALFHEIGHT);
        }
        myFOVCache = fov_compute(*myFOV, view, myTopology, std::move(sight));
    }

    const POS *cells = myFOV->myCells;
    for (int cell : myFOVCache->myOnScreen)
        cells[cell].room()->setFlag(cells[cell].x(), cells[cell].y(), MAPFLAG_ONSCREEN, true);
    // A square that several cells hold is noticed once per cell.
    bool foeSeen = false;
    for (int cell : myFOVCache->myInView)
        foeSeen |= fov_see(this, cells[cell].room(), cells[cell].x(), cells[cell].y(), myAvatar);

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
