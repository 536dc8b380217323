// User portals (the blue and orange pair a creature could fire at walls) and the level and
// room operations that serve no main path: portal removal, a free-standing grid of rooms,
// finding a room of a type and the orientation matrix of a position.

#include "world/map.h"

#include "core/assert.h"
#include "core/rand.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "world/fragment.h"
#include "world/room.h"

#include <array>

namespace {

// Used for both the drawn bullet and the trace, so the shot ends on screen where it is judged to
// hit.
constexpr int PORTAL_RANGE = 60;

bool
isPortalWall(TILE_NAMES tile)
{
    return tile == TILE_WALL || tile == TILE_PROTOPORTAL;
}

// The tile a square shows again once its user portal has moved away.
void
restoreWall(POS p)
{
    // A village square goes back to mountain, the tile findUserProtoPortal names in its search.
    // Elsewhere the square becomes plain wall, whichever wall tile it was before.
    p.setTile(p.roomType() == ROOMTYPE_VILLAGE ? TILE_VILLAGEMOUNTAIN : TILE_WALL);
}

void
clearPortalFlag(POS p)
{
    if (p.room())
        p.setFlag(MAPFLAG_PORTAL, false);
}

// A destination without a room counts as ROOMTYPE_X, so removeAllForeignPortals drops such a
// portal in a room of any other type.
ROOMTYPE_NAMES
destinationType(const PORTAL &portal)
{
    ROOM *dst = portal.myDst.room();
    return dst ? dst->myType : ROOMTYPE_X;
}

struct PORTAL_OFFSET
{
    int x;
    int y;
};

// The squares around the hit wall that a shot along (dx, dy) tries, in order, as offsets in
// the hit square's frame.
std::array<PORTAL_OFFSET, 5>
portalCandidates(int dx, int dy)
{
    // A shot along (1, 0) tries the hit square, its neighbours (0, 1) and (0, -1), then (-1, 1)
    // and (-1, -1), one step back towards the shooter.
    if (!dy)
        return {{{0, 0}, {0, 1}, {0, -1}, {-dx, 1}, {-dx, -1}}};
    if (!dx)
        return {{{0, 0}, {1, 0}, {-1, 0}, {1, -dy}, {-1, -dy}}};
    // A diagonal shot tries the two neighbours on the near side first, then the two on the far
    // side.
    return {{{0, 0}, {-dx, 0}, {0, -dy}, {0, dy}, {dx, 0}}};
}

} // namespace

// --- Removing portals -------------------------------------------------------------------

// Deletes the portals the test picks, in place, clearing the portal flags at both ends.
template <typename PICK>
static void
room_removePortals(PTRLIST<PORTAL> &portals, PICK pick)
{
    // The index moves on only past a portal that is kept; after a removal the same index is tested
    // again.
    for (int i = 0; i < portals.entries();) {
        if (!pick(portals(i))) {
            i++;
            continue;
        }
        // Both ends are read before the removal, after which the index no longer names this
        // portal.
        clearPortalFlag(portals(i).mySrc);
        clearPortalFlag(portals(i).myDst);
        portals.removeAt(i);
    }
}

// Matches by room and square and ignores the angle. Only this room's list changes, so a two-way
// pair needs a call from each side.
void
ROOM::removePortal(POS dst)
{
    bumpTopology();
    room_removePortals(myPortals, [&](const PORTAL &p) {
        return p.myDst.roomId() == dst.roomId() && p.myDst.x() == dst.x() && p.myDst.y() == dst.y();
    });
}

// Returns how many portals remain, not how many were removed.
int
ROOM::removeAllForeignPortals()
{
    bumpTopology();
    room_removePortals(myPortals, [&](const PORTAL &p) { return destinationType(p) != myType; });
    return myPortals.entries();
}

void
ROOM::removeAllPortalsTo(ROOMTYPE_NAMES type)
{
    bumpTopology();
    room_removePortals(myPortals, [&](const PORTAL &p) { return destinationType(p) == type; });
}

// --- User portals -----------------------------------------------------------------------

POS
ROOM::findUserProtoPortal(int dir) const
{
    return findOpening(dir, {TILE_VILLAGEMOUNTAIN}, {TILE_FLOOR, TILE_GRASS, TILE_FOREST});
}

// Unpairs the two user portals: each room drops its portals that lead to the other square.
static void
map_unpairUserPortals(MAP &map)
{
    // Both slots must still hold squares with rooms, so callers unpair before they vacate either
    // one.
    map.myUserPortal[1].room()->removePortal(map.myUserPortal[0]);
    map.myUserPortal[0].room()->removePortal(map.myUserPortal[1]);
}

// Empties a slot whose square is moving: the old square becomes plain wall again, without
// the portal mark (a stale mark would refuse every later portal or dig there).
static void
map_vacateUserPortal(MAP &map, int slot)
{
    restoreWall(map.myUserPortal[slot]);
    clearPortalFlag(map.myUserPortal[slot]);
    map.myUserPortal[slot] = POS();
}

static void
map_pairUserPortals(MAP &map)
{
    ROOM::buildPortal(map.myUserPortal[0], map.myUserPortalDir[0], map.myUserPortal[1],
                      map.myUserPortalDir[1], false);
}

// Moves one slot to p and pairs the two once both are set. A square outside leaves both slots as
// they were.
void
MAP::buildUserPortal(POS p, int slot, int dir, int turn)
{
    ORB_ASSERT(slot == 0 || slot == 1);
    if (p.tile() == TILE_OUTSIDE)
        return;
    // This may pair the old square of slot 0 with the new orange one; the block below undoes that
    // before slot 0 moves.
    if (slot == 0)
        buildReflexivePortal(p, dir + turn);
    if (myUserPortal[slot].valid()) {
        if (myUserPortal[0].tile() != TILE_OUTSIDE && myUserPortal[1].valid())
            map_unpairUserPortals(*this);
        // The slot is what names the old square, so that square is restored before the slot is
        // overwritten.
        map_vacateUserPortal(*this, slot);
    }
    p.setTile(slot == 0 ? TILE_BLUEPORTAL : TILE_ORANGEPORTAL);
    // A lone portal is marked too, while there is still no partner to pair it with.
    p.setFlag(MAPFLAG_PORTAL, true);
    myUserPortal[slot] = p;
    myUserPortalDir[slot] = dir;
    if (myUserPortal[0].tile() != TILE_OUTSIDE && myUserPortal[1].tile() != TILE_OUTSIDE)
        map_pairUserPortals(*this);
}

void
MAP::buildReflexivePortal(POS p, int dir)
{
    if (!myRooms.entries())
        return;
    // Half a turn from the shot's heading, wrapped to 0..3: angle 0 with dir 5 gives 7 & 3 = 3.
    int r = (p.angle() + dir + 2) & 3;
    POS q = myRooms(0)->findUserProtoPortal(r);
    if (q.tile() == TILE_OUTSIDE)
        return;
    if (myUserPortal[1].tile() != TILE_OUTSIDE) {
        if (myUserPortal[0].valid())
            map_unpairUserPortals(*this);
        map_vacateUserPortal(*this, 1);
    }
    q.setTile(TILE_ORANGEPORTAL);
    q.setFlag(MAPFLAG_PORTAL, true);
    myUserPortal[1] = q;
    myUserPortalDir[1] = r;
    // When called for a blue shot, slot 0 still holds its previous square here, or nothing on the
    // first shot.
    if (myUserPortal[0].tile() != TILE_OUTSIDE && myUserPortal[1].valid())
        map_pairUserPortals(*this);
}

bool
MOB::buildPortalAtLocation(POS p, int slot) const
{
    // The angle is kept for the reflexive portal, then zeroed so that the directions below do not
    // depend on how the shot arrived.
    int turn = p.angle();
    p.setAngle(0);
    if (!p.prepSquareForDestruction())
        return false;
    int floorDir = -1;
    // Needs exactly one floor neighbour and three walls: a second floor square falls through to
    // the wall test and fails.
    for (int d = 0; d < 4; d++) {
        TILE_NAMES tile = p.delta4Direction(d).tile();
        if (tile == TILE_FLOOR && floorDir < 0)
            floorDir = d;
        else if (!isPortalWall(tile))
            return false;
    }
    if (floorDir < 0)
        return false;
    // e points from the floor into the wall. With the floor at 0, e is 2 and q lies two squares
    // in; q and its neighbours on sides 1 and 3 must be wall or outside.
    int e = (floorDir + 2) & 3;
    POS q = p.delta4Direction(e).delta4Direction(e);
    for (POS behind :
         {q, q.delta4Direction((floorDir + 1) & 3), q.delta4Direction((floorDir + 3) & 3)}) {
        if (behind.tile() != TILE_OUTSIDE && !isPortalWall(behind.tile()))
            return false;
    }
    p.map()->buildUserPortal(p, slot, e, turn);
    return true;
}

// True only when a portal was built; a shot that fizzles also returns false.
bool
MOB::actionPortalFire(int dx, int dy, int slot)
{
    stopRunning();
    if (!dx && !dy) {
        msg_format("%S <decide> not to aim at %O.", this, this);
        return false;
    }
    if (mySwallowed) {
        msg_format("%S do not have enough room inside here.", this);
        return false;
    }
    myTicksSinceHurt = 0;
    ATTR_NAMES colour = ATTR_NAMES(slot == 0 ? 47 : 36);
    myPos.displayBullet(PORTAL_RANGE, dx, dy, '*', colour, false);
    POS hit = myPos.traceBulletPos(PORTAL_RANGE, dx, dy, false, false);
    if (!isPortalWall(hit.tile())) {
        msg_format("The portal dissipates at %O.", nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, hit.defn()->legend);
        return false;
    }
    if (!glb_roomtypedefs[hit.roomType()].portalwalls) {
        formatAndReport("The walls of this area seem unable to hold portals.");
        return false;
    }
    // The first candidate that holds ends the search, so a shot places at most one portal of its
    // slot.
    for (const PORTAL_OFFSET &o : portalCandidates(dx, dy)) {
        if (buildPortalAtLocation(hit.delta(o.x, o.y), slot))
            return true;
    }
    msg_report("The wall proved too unstable to hold a portal.");
    return false;
}

// --- Spare level operations -------------------------------------------------------------

void
MAP::buildSquare(ROOMTYPE_NAMES type, ROOM *entry, int entryDir, ROOM *&exitRoom, int &exitDir,
                 int w, int h)
{
    ORB_ASSERT(w >= 1 && h >= 1);
    const PTRLIST<FRAGMENT *> &frags = theFragRooms[type];
    PTRLIST<ROOM *> grid;
    for (int i = 0; i < w * h; i++)
        grid.append(frags(rand_choice(frags.entries()))->buildRoom(this, type, myDepth));
    // Rooms are stored row by row: with w = 3, row 1, column 2 is entry 5.
    auto at = [&](int row, int col) { return grid(col + row * w); };
    for (int row = 0; row + 1 < h; row++)
        for (int col = 0; col < w; col++)
            ROOM::link(at(row, col), 2, at(row + 1, col), 0);
    for (int row = 0; row < h; row++)
        for (int col = 0; col + 1 < w; col++)
            ROOM::link(at(row, col), 1, at(row, col + 1), 3);
    ROOM::link(entry, entryDir, at(rand_choice(h), 0), 3);

    // One number picks among w - 1 top exits, w - 1 bottom exits and h right-hand ones. With w = 3
    // and h = 2, 0..1 are top columns 1..2, 2..3 the same at the bottom, and 4..5 the right side
    // of rows 0..1. Column 0 has no top or bottom exit, and with w = 1 only right-hand exits
    // remain.
    int d = rand_choice(h + 2 * w - 2);
    if (d < w - 1) {
        exitRoom = at(0, d + 1);
        exitDir = 0;
        return;
    }
    int i = d - w + 1;
    if (i < w - 1) {
        exitRoom = at(h - 1, i + 1);
        exitDir = 2;
        return;
    }
    exitRoom = at(i - w + 1, w - 1);
    exitDir = 1;
}

POS
MAP::findRoomOfType(ROOMTYPE_NAMES type)
{
    POS found;
    int count = 0;
    for (int i = 0; i < myRooms.entries(); i++) {
        const ROOM *room = myRooms(i);
        // The k-th matching room replaces the earlier choice with chance 1/k, which gives each
        // match an equal chance in one pass. The count rises only for matches, because the tests
        // before it cut the condition short.
        if (!room || room->myType != type || rand_choice(++count) != 0)
            continue;
        found = room->spiralSearch(room->buildPos(room->width() / 2, room->height() / 2), 0, false);
    }
    return found;
}

// Turns the room's matrix by the position's angle: a quarter turn swaps the rows and negates one,
// a half turn negates both. {1, 0, 0, 1} at angle 1 gives {0, 1, -1, 0}. Without a room the result
// is all zeros.
POS::MATRIX
POS::frameMatrix() const
{
    MATRIX j = {{0, 0, 0, 0}};
    const ROOM *r = room();
    if (!r)
        return j;
    const int *m = r->mySpareMatrix;
    switch (myAngle & 3) {
    case 1:
        j = {{m[2], m[3], -m[0], -m[1]}};
        break;
    case 2:
        j = {{-m[0], -m[1], -m[2], -m[3]}};
        break;
    case 3:
        j = {{-m[2], -m[3], m[0], m[1]}};
        break;
    default:
        j = {{m[0], m[1], m[2], m[3]}};
        break;
    }
    return j;
}
