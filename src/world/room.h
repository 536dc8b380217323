#pragma once
// ROOM: one rectangle of squares with grids of its own (tile, flag bits, 64 distance layers
// shared copy-on-write with the room's copies)
// and the creatures, items and portals that belong to it. Rooms share no squares: the only
// way from one room into another is a PORTAL, a one-way link from an entry square (an outside
// square of this room's grid, just beyond one of its openings) to a landing square in another
// room. Portals come in pairs.
//
// room.cpp holds grids, contents, copies, portal lookup and searches; the level code (map_*.cpp)
// owns portal building and linking, whole-room turns, the distance and view layers and the
// saved-game record.

#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "world/pos.h"

#include <cstdint>
#include <initializer_list>
#include <iosfwd>

class MAP;
class MOB;
class ITEM;
class FRAGMENT;
class DISTLAYERS;

typedef unsigned char u8;

// One way from `mySrc` (the entry square in the owning room, never stood on) to `myDst` (the
// landing square in the other room; its angle is added to the walker's angle on crossing).
class PORTAL
{
public:
    POS mySrc;
    POS myDst;
};

class ROOM
{
public:
    static constexpr int NUM_DISTLAYERS = 64;

    ROOM() = default;
    // Deep copies: the copy's level is null, and its creatures, items and portals still name
    // the source's level until the owner calls setMap. No creature is counted until then.
    ROOM(const ROOM &src);
    ROOM &operator=(const ROOM &src);
    ~ROOM();

    int getId() const { return myId; }
    int width() const { return myW; }
    int height() const { return myH; }
    bool inside(int x, int y) const { return x >= 0 && x < myW && y >= 0 && y < myH; }

    // --- Grids: reads outside the rectangle give 0; writes there are programming errors ---
    // Inline: every step of a walker, a layout or a search reads them.
    TILE_NAMES getTile(int x, int y) const
    {
        return inside(x, y) ? TILE_NAMES(myTiles[x + y * myW]) : TILE_OUTSIDE;
    }
    int getFlag(int x, int y) const { return inside(x, y) ? myFlags[x + y * myW] : 0; }
    void setTile(int x, int y, TILE_NAMES tile);
    void setFlag(int x, int y, int bits, bool on);
    void setAllFlags(int bits, bool on);
    // Tells the level that a tile, a portal or the grids changed (MAP::bumpTopology); the
    // writers of this class call it themselves.
    void bumpTopology();
    // Distances by the level's slot (MAP::buildDistMap), read in the layer it has the slot in.
    int distLayer(int slot) const;
    int getDistance(int slot, int x, int y) const;
    void setDistance(int slot, int x, int y, int value);
    // Layer `slot` of every square becomes -1 (not reached).
    void clearDistMap(int slot);
    // This room's square (x, y), angle 0.
    POS buildPos(int x, int y) const;
    // New grids: tiles and flags 0, every distance -1.
    void resize(int w, int h);

    // --- Creatures and items, in arrival order ---
    // The first creature on the square that is not swallowed.
    MOB *getMob(int x, int y) const;
    void getAllMobs(int x, int y, PTRLIST<MOB *> &list) const;
    // Counts the kind in the level; the creature's own position says where it stands.
    void addMob(int x, int y, MOB *mob);
    void removeMob(MOB *mob);
    // The first item that is not a corpse, else the last corpse; null when nothing lies there.
    ITEM *getItem(int x, int y) const;
    void getAllItems(int x, int y, PTRLIST<ITEM *> &list) const;
    // Places the item (its position already names the square), merging it into a stack
    // lying there when one takes it; the merged item is deleted. Returns the item that now
    // holds it.
    ITEM *addItem(int x, int y, ITEM *item);
    void removeItem(ITEM *item);
    void deleteAllItems();
    // Deletes every creature and item, drops the portals, frees the grids; the size is 0.
    void deleteContents();
    // Binds the room and everything in it to the level, counting its creatures there.
    void setMap(MAP *map);
    MAP *getMap() const { return myMap; }

    // --- Portals ---
    // The portal entered from (x, y), looked up only where MAPFLAG_PORTAL is set.
    const PORTAL *getPortal(int x, int y) const;
    void addPortal(POS src, POS dst);
    void removeAllPortals()
    {
        myPortals.clear();
        bumpTopology();
    }
    // Every portal whose dst names dst's room and square.
    void removePortal(POS dst);
    // Removes the portals leading to rooms of another type; the number left.
    int removeAllForeignPortals();
    void removeAllPortalsTo(ROOMTYPE_NAMES type);
    // Appends the distinct rooms the portals lead to; the list's count.
    int getConnectedRooms(PTRLIST<ROOM *> &list) const;
    // A random opening square on side dir (0 north, 1 east, 2 south, 3 west of the room
    // seen from above: the four-way steps of rand_getdirection).
    POS findProtoPortal(int dir) const;
    POS findUserProtoPortal(int dir) const;
    // The search of both: an opening tile on side dir with the outside beyond it and one of
    // the inside tiles before it, chosen at random; a failure is reported on stderr.
    POS findOpening(int dir, std::initializer_list<TILE_NAMES> openings,
                    std::initializer_list<TILE_NAMES> inside) const;
    // One portal pair: a walker on a stepping towards dirA lands on b, and back.
    static bool buildPortal(POS a, int dirA, POS b, int dirB, bool setTiles);
    // Joins side dirA of a to side dirB of b.
    static bool link(ROOM *a, int dirA, ROOM *b, int dirB);
    // Drops every portal and restores the proto-portal squares that linking changed.
    void revertToProtoPortal();
    // Turns the grids and contents of a square room about its centre.
    void rotateEntireRoom(int quarterTurns);

    // --- Searches ---
    // The nearest passable square in rings around the centre, starting at ring `radius`.
    POS spiralSearch(POS centre, int radius, bool avoidMob) const;
    POS findCentralPos() const;
    // Reservoir picks; `count` (starting at 1) may be shared over several rooms.
    POS getRandomTile(TILE_NAMES tile, POS fallback, int *count) const;
    POS getRandomPos(POS fallback, int *count) const;

    // --- Saved game ---
    void save(std::ostream &os) const;
    static ROOM *load(std::istream &is);

    int myId = -1;
    PTRLIST<MOB *> myMobs;
    PTRLIST<ITEM *> myItems;
    PTRLIST<PORTAL> myPortals;
    int myW = 0;
    int myH = 0;
    // One block: the flags follow the tiles.
    u8 *myTiles = nullptr;
    u8 *myFlags = nullptr;
    // Null while every layer reads -1.
    DISTLAYERS *myDists = nullptr;
    MAP *myMap = nullptr;
    int mySpareMatrix[4] = {0, 0, 0, 0};
    ROOMTYPE_NAMES myType = ROOMTYPE_X;
    int myDepth = 0;
    char mySymbol = 'X';
    const FRAGMENT *myFragment = nullptr;

private:
    // Reservoir pick over the squares that pass the test, with one drawn quarter turn.
    template <typename TEST> POS randomSquare(TEST test, POS fallback, int *count) const;
    void freeGrids();
    // New tile and flag grids of the size, not cleared; every distance layer reads -1.
    void allocGrids(int w, int h);
};
