// Positions: frames, stepping through portals, and the accessors of the square.

#include "world/pos.h"

#include "core/assert.h"
#include "core/rand.h"
#include "defs/gamedef.h"
#include "sim/item.h"
#include "sim/mob.h"
#include "sim/msg.h"
#include "ui/display.h"
#include "world/map.h"
#include "world/room.h"

#include <cstring>

static int
pos_sign(int v)
{
    return (v > 0) - (v < 0);
}

void
POS::rotateByAngle(int angle, int &dx, int &dy)
{
    int ox = dx, oy = dy;
    switch (angle & 3) {
    case 1:
        dx = -oy;
        dy = ox;
        break;
    case 2:
        dx = -ox;
        dy = -oy;
        break;
    case 3:
        dx = oy;
        dy = -ox;
        break;
    }
}

void
POS::rotateToWorld(int &dx, int &dy) const
{
    rotateByAngle(-myAngle, dx, dy);
}

POS
POS::rotate(int a) const
{
    POS p = *this;
    p.setAngle(myAngle + a);
    return p;
}

// One diagonal unit step (sx, sy in the walker's frame) that stays on plain squares of the
// room: when both squares beside the path are inside the room, not the outside and not
// portal entries, and the square across is inside and no portal entry, both two-step paths
// of delta end on the square across, so neither needs walking. False otherwise.
static bool
pos_plainDiagonal(const ROOM *r, const POS &from, int sx, int sy, POS &across)
{
    int ax = sx, ay = 0, bx = 0, by = sy;
    from.rotateToLocal(ax, ay);
    from.rotateToLocal(bx, by);
    auto plain = [r](int x, int y) {
        return r->inside(x, y) && !(r->getFlag(x, y) & MAPFLAG_PORTAL);
    };
    int x = from.x(), y = from.y();
    if (!plain(x + ax, y + ay) || !plain(x + bx, y + by) || !plain(x + ax + bx, y + ay + by))
        return false;
    if (r->getTile(x + ax, y + ay) == TILE_OUTSIDE || r->getTile(x + bx, y + by) == TILE_OUTSIDE)
        return false;
    across = from;
    across.myX = x + ax + bx;
    across.myY = y + ay + by;
    return true;
}

// The walk of delta, with the passability test that picks a diagonal's path as a parameter:
// delta asks the definitions, a window layout the table it read once (SCRPOS::step).
template <typename PASSABLE>
static POS
pos_walk(const POS &from, int dx, int dy, const PASSABLE &passable)
{
    if (!dx && !dy)
        return from;
    // The room is looked up once for the whole step (from.tile() is its square's tile).
    const ROOM *r = from.room();
    if (!r || r->getTile(from.x(), from.y()) == TILE_OUTSIDE)
        return from;

    if (dx && dy) {
        // Both two-step paths follow portals; they differ only when a portal lies on one.
        // B (y first) is taken when A (x first) ends outside, A when B ends outside, else A
        // when A's end is passable: so B, which has no side effects, is walked only when
        // A's end is outside or impassable.
        int sx = pos_sign(dx), sy = pos_sign(dy);
        POS end;
        if (!pos_plainDiagonal(r, from, sx, sy, end)) {
            end = pos_walk(pos_walk(from, sx, 0, passable), 0, sy, passable);
            TILE_NAMES endTile = end.tile();
            if (endTile == TILE_OUTSIDE || !passable(endTile)) {
                POS yFirst = pos_walk(pos_walk(from, 0, sy, passable), sx, 0, passable);
                if (endTile == TILE_OUTSIDE || yFirst.tile() != TILE_OUTSIDE)
                    end = yFirst;
            }
        }
        return pos_walk(end, dx - sx, dy - sy, passable);
    }

    int rx = dx, ry = dy;
    from.rotateToLocal(rx, ry);
    int sx = pos_sign(rx), sy = pos_sign(ry);
    int mx = rx - sx, my = ry - sy;
    from.rotateToWorld(mx, my);

    POS next = from;
    next.myX += sx;
    next.myY += sy;
    // Most squares are no portal entry: the flag answers before the portals are searched.
    bool entry = r->getFlag(next.myX, next.myY) & MAPFLAG_PORTAL;
    if (const PORTAL *portal = entry ? r->getPortal(next.myX, next.myY) : nullptr) {
        POS dst = portal->myDst;
        // Named after the position's own field, so that a failure reads as it always has.
        const MAP *myMap = from.map();
        ORB_ASSERT(dst.map() == myMap);
        dst.setAngle(dst.angle() + from.angle());
        return pos_walk(dst, mx, my, passable);
    }
    // A spent move ends on the new square: walking on would only read its tile.
    if (r->inside(next.myX, next.myY))
        return (mx || my) ? pos_walk(next, mx, my, passable) : next;
    next.myRoomId = -1;
    return next;
}

POS
POS::delta(int dx, int dy) const
{
    return pos_walk(*this, dx, dy,
                    [](TILE_NAMES tile) { return GAMEDEF::tiledef(tile)->ispassable; });
}

POS
SCRPOS::step(const POS &from, int dx, int dy) const
{
    return pos_walk(from, dx, dy, [this](TILE_NAMES tile) { return passable(tile); });
}

POS
POS::delta4Direction(int dir) const
{
    int dx, dy;
    rand_getdirection(dir & 3, dx, dy);
    return delta(dx, dy);
}

ROOM *
POS::room() const
{
    if (myRoomId < 0)
        return nullptr;
    ORB_ASSERT(myMap);
    return myMap->myRooms(myRoomId);
}

TILE_NAMES
POS::tile() const
{
    const ROOM *r = room();
    return r ? r->getTile(myX, myY) : TILE_OUTSIDE;
}

int
POS::flag() const
{
    const ROOM *r = room();
    return r ? r->getFlag(myX, myY) : 0;
}

bool
POS::valid() const
{
    return tile() != TILE_OUTSIDE;
}

TILE_DEF *
POS::defn() const
{
    return GAMEDEF::tiledef(tile());
}

MOB *
POS::mob() const
{
    const ROOM *r = room();
    return r ? r->getMob(myX, myY) : nullptr;
}

ITEM *
POS::item() const
{
    const ROOM *r = room();
    return r ? r->getItem(myX, myY) : nullptr;
}

char
POS::room_symbol() const
{
    const ROOM *r = room();
    return r ? r->mySymbol : 'X';
}

ATTR_NAMES
POS::room_color() const
{
    const ROOM *r = room();
    if (!r || r->myDepth < 0 || r->myDepth >= MAP::NUM_FACES)
        return ATTR_NAMES(31);
    if (tile() == TILE_MONOLITH)
        return glb_invfacecolor[r->myDepth];
    return glb_facecolor[r->myDepth];
}

ROOMTYPE_NAMES
POS::roomType() const
{
    const ROOM *r = room();
    return r ? r->myType : ROOMTYPE_X;
}

int
POS::getRoomDepth() const
{
    const ROOM *r = room();
    if (r)
        return r->myDepth;
    return myMap ? myMap->myDepth : 0;
}

void
POS::setTile(TILE_NAMES tile) const
{
    if (ROOM *r = room())
        r->setTile(myX, myY, tile);
}

void
POS::setFlag(int bits, bool on) const
{
    if (ROOM *r = room())
        r->setFlag(myX, myY, bits, on);
}

void
POS::addMob(MOB *mob) const
{
    if (ROOM *r = room())
        r->addMob(myX, myY, mob);
}

void
POS::removeMob(MOB *mob) const
{
    if (ROOM *r = room())
        r->removeMob(mob);
}

ITEM *
POS::addItem(ITEM *item) const
{
    ROOM *r = room();
    return r ? r->addItem(myX, myY, item) : nullptr;
}

void
POS::removeItem(ITEM *item) const
{
    if (ROOM *r = room())
        r->removeItem(item);
}

int
POS::getAllMobs(PTRLIST<MOB *> &list) const
{
    if (const ROOM *r = room())
        r->getAllMobs(myX, myY, list);
    return list.entries();
}

int
POS::allItems(PTRLIST<ITEM *> &list) const
{
    list.clear();
    return getAllItems(list);
}

int
POS::getAllItems(PTRLIST<ITEM *> &list) const
{
    if (const ROOM *r = room())
        r->getAllItems(myX, myY, list);
    return list.entries();
}

int
POS::getSwallowedMobs(PTRLIST<MOB *> &list, const MOB *except) const
{
    // The room's list is read in place: most squares hold no swallowed creature, and then
    // nothing is allocated.
    if (const ROOM *r = room()) {
        for (int i = 0; i < r->myMobs.entries(); i++) {
            MOB *mob = r->myMobs(i);
            if (mob != except && mob->isSwallowed() && mob->myPos.x() == myX &&
                mob->myPos.y() == myY)
                list.append(mob);
        }
    }
    return list.entries();
}

int
POS::getAllRoomMobs(PTRLIST<MOB *> &list) const
{
    if (const ROOM *r = room())
        for (int i = 0; i < r->myMobs.entries(); i++)
            list.append(r->myMobs(i));
    return list.entries();
}

int
POS::getAllRoomItems(PTRLIST<ITEM *> &list) const
{
    if (const ROOM *r = room())
        for (int i = 0; i < r->myItems.entries(); i++)
            list.append(r->myItems(i));
    return list.entries();
}

MOB *
POS::traceBullet(int range, int dx, int dy, int *rangeLeft) const
{
    if (rangeLeft)
        *rangeLeft = 0;
    if (!dx && !dy)
        return mob();
    POS p = *this;
    while (range > 0) {
        range--;
        p = p.delta(dx, dy);
        if (MOB *m = p.mob()) {
            if (rangeLeft)
                *rangeLeft = range;
            return m;
        }
        if (!p.defn()->ispassable)
            return nullptr;
    }
    return nullptr;
}

POS
POS::traceBulletPos(int range, int dx, int dy, bool stopBeforeWall, bool stopAtMob) const
{
    POS p = *this;
    if (!dx && !dy)
        return p;
    while (range > 0) {
        POS next = p.delta(dx, dy);
        if (stopAtMob && next.mob())
            return next;
        if (!next.defn()->ispassable)
            return stopBeforeWall ? p : next;
        p = next;
        range--;
    }
    return p;
}

void
POS::displayBullet(int range, int dx, int dy, u8 symbol, ATTR_NAMES attr, bool stopAtMob) const
{
    if (!dx && !dy)
        return;
    POS p = delta(dx, dy);
    while (range > 0 && p.valid() && p.defn()->ispassable && !(stopAtMob && p.mob())) {
        p.postEvent(EVENTTYPE_NAMES(EVENTTYPE_FORE | EVENTTYPE_SYMBOL), symbol, attr);
        range--;
        p = p.delta(dx, dy);
    }
}

void
POS::postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr) const
{
    postEvent(type, symbol, attr, nullptr);
}

void
POS::postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr, const char *text) const
{
    DISPLAY *display = myMap ? myMap->myDisplay : nullptr;
    if (!display)
        return;
    EVENT event;
    event.mySymbol = symbol;
    event.myAttr = attr;
    event.myPos = *this;
    event.myUID = -1;
    event.myTime = -1;
    event.myType = type;
    // The view frees the text with free().
    event.myText = text ? strdup(text) : nullptr;
    // The view belongs to the front end, which this library does not link: its queue is
    // reached directly (it carries its own lock).
    display->myIncoming.append(event);
}

bool
POS::prepSquareForDestruction() const
{
    const ROOM *r = room();
    if (!r || tile() == TILE_OUTSIDE)
        return false;
    if (myX == 0 || myY == 0 || myX == r->width() - 1 || myY == r->height() - 1)
        return false;
    for (int angle = 0; angle < 8; angle++) {
        int dx, dy;
        rand_angletodir(angle, dx, dy);
        POS n = *this;
        n.myX += dx;
        n.myY += dy;
        if (n.tile() == TILE_OUTSIDE)
            n.setTile(TILE_WALL);
        if (n.flag() & MAPFLAG_PORTAL)
            return false;
    }
    return !(flag() & MAPFLAG_PORTAL);
}

bool
POS::digSquare() const
{
    if (!defn()->isdiggable || !prepSquareForDestruction())
        return false;
    setTile(tile() == TILE_WALL ? TILE_BROKENWALL : TILE_FLOOR);
    return true;
}

void
POS::describeSquare(bool blind) const
{
    if (blind)
        return;
    msg_format("You see %O.", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, defn()->legend);
    if (MOB *m = mob())
        msg_format("You see %O.", nullptr, nullptr, nullptr, nullptr, m, nullptr, nullptr);
    PTRLIST<ITEM *> items;
    int n = allItems(items);
    if (!n)
        return;
    BUF text;
    text.strcpy("You see ");
    for (int i = 0; i < n; i++) {
        if (i)
            text.strcat(i == n - 1 ? " and " : ", ");
        text.strcat(i ? items(i)->getName().buffer() : items(i)->getArticleName().buffer());
    }
    text.strcat(".");
    msg_report(text.buffer());
}
