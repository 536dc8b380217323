#pragma once
// POS: the handle to one square of the world. A level is a set of separate rooms joined only
// by portals that may turn the walker, so a position names a room, a square of that room's
// own grid, and the walker's frame (quarter turns relative to the room's axes). Every move
// goes through delta, which follows portals and keeps the frame consistent.
//
// A small value type: copied freely, owns nothing. pos.cpp holds frames, stepping, the
// square's accessors, traces, events, digging and the look report; the distance, view,
// slice-turn, saved-game and user-portal operations live with the level code that owns them.

#include "core/ptrlist.h"
#include "defs/glbdef.h"

#include <iosfwd>

class MAP;
class ROOM;
class MOB;
class ITEM;
struct TILE_DEF;

typedef unsigned char u8;

class POS
{
public:
    POS() = default;
    // The same as the default; the argument is ignored.
    explicit POS(int) {}

    int roomId() const { return myRoomId; }
    MAP *map() const { return myMap; }
    int x() const { return myX; }
    int y() const { return myY; }
    int angle() const { return myAngle; }

    // --- Frames: a walker-frame step into the room frame and back ---
    static void rotateByAngle(int angle, int &dx, int &dy);
    void rotateToLocal(int &dx, int &dy) const { rotateByAngle(myAngle, dx, dy); }
    void rotateToWorld(int &dx, int &dy) const;
    POS rotate(int a) const;
    void setAngle(int a) { myAngle = a & 3; }

    // --- Stepping: the square reached by a walker-frame move, through portals ---
    POS delta(int dx, int dy) const;
    // Four-way: 0 south, 1 east, 2 north, 3 west.
    POS delta4Direction(int dir) const;

    // --- The square; no room (id -1 or a null list entry) gives the neutral answer ---
    ROOM *room() const;
    TILE_NAMES tile() const;
    int flag() const;
    bool valid() const;
    TILE_DEF *defn() const;
    MOB *mob() const;
    ITEM *item() const;
    char room_symbol() const;
    ATTR_NAMES room_color() const;
    ROOMTYPE_NAMES roomType() const;
    int getRoomDepth() const;
    // In colour-blind mode, the wall glyph of the room's face.
    u8 colorblind_symbol(u8 symbol) const;

    // --- Changing the square (the room changes, not the position) ---
    void setTile(TILE_NAMES tile) const;
    void setFlag(int bits, bool on) const;
    void addMob(MOB *mob) const;
    void removeMob(MOB *mob) const;
    // The item may merge into a stack lying here and be deleted: the result is the item
    // that now holds it (the argument itself when nothing absorbed it), null without a room.
    ITEM *addItem(ITEM *item) const;
    void removeItem(ITEM *item) const;
    // Whether the square may be removed; walls in the outside around it first.
    bool prepSquareForDestruction() const;
    bool digSquare() const;

    // --- Collections; each returns the list's count afterwards ---
    int getAllMobs(PTRLIST<MOB *> &list) const;
    // Of those, the swallowed ones other than `except`, in the same order.
    int getSwallowedMobs(PTRLIST<MOB *> &list, const MOB *except) const;
    // Empties the list first.
    int allItems(PTRLIST<ITEM *> &list) const;
    int getAllItems(PTRLIST<ITEM *> &list) const;
    int getAllRoomMobs(PTRLIST<MOB *> &list) const;
    int getAllRoomItems(PTRLIST<ITEM *> &list) const;
    // The creatures of this room and of every room one portal away.
    int getAllConnectedRoomMobs(PTRLIST<MOB *> &list) const;

    // --- Flights and events ---
    MOB *traceBullet(int range, int dx, int dy, int *rangeLeft) const;
    POS traceBulletPos(int range, int dx, int dy, bool stopBeforeWall, bool stopAtMob) const;
    void displayBullet(int range, int dx, int dy, u8 symbol, ATTR_NAMES attr, bool stopAtMob) const;
    void postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr) const;
    void postEvent(EVENTTYPE_NAMES type, u8 symbol, ATTR_NAMES attr, const char *text) const;
    // The look report of the examine screen; nothing when blind.
    void describeSquare(bool blind) const;

    // --- Distance maps: layer `slot` of the square ---
    int getDistance(int slot) const;
    void setDistance(int slot, int dist) const;

    // --- Measures through the level's field-of-view window ---
    int dist(POS other) const;
    void dirTo(POS target, int &dx, int &dy) const;

    // --- Slice turns: the push of the monolith here, a straight walker-frame unit step ---
    void rotateBlocks(int dx, int dy) const;

    // --- Saved game: the four ints of the record (the level is set by the reader) ---
    void save(std::ostream &os) const;
    void load(std::istream &is);

    // The orientation matrix of the position, two rows of two, by value.
    struct MATRIX
    {
        int m[4];
    };
    MATRIX frameMatrix() const;

    int myRoomId = -1;
    MAP *myMap = nullptr;
    int myX = 0;
    int myY = 0;
    int myAngle = 0;
};
