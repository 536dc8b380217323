#pragma once
// MAP: one dungeon level, built as a puzzle cube of six faces of 3 by 3 rooms. The level owns
// its rooms and everything in them. The engine thread changes its live level and publishes
// copies for the UI thread; the reference count (atomic) lets either thread drop the last one.
//
// Cube geometry: a face's cells are row * 3 + column, row 0 the south row, column 0 the west
// column. The face net puts face 0 on top, faces 3, 4, 2, 5 in the middle band (face 0 above
// face 4) and face 1 at the bottom. Sides of a face in the neighbour tables: 0 north, 1 east,
// 2 south, 3 west.
//
// The bodies live by job: map.cpp (life cycle, copies, reference counts), map_cube.cpp
// (building the cube, the letter panel), map_portal.cpp (portals inside a face),
// map_puzzle.cpp and map_solve.cpp (solving faces, letters), map_stairs.cpp (the stairs),
// map_find.cpp (finders), map_slice.cpp and map_room.cpp (slice turns, whole-room turns),
// map_view.cpp (the turn as the player meets it), map_distance.cpp (distance maps),
// map_init.cpp (template catalogue), map_fov.cpp (field of view), map_npc.cpp (creature
// turns), map_save.cpp (saved game).

#include "core/ptrlist.h"
#include "defs/glbdef.h"
#include "world/distindex.h"
#include "world/distkept.h"
#include "world/pos.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>

class ROOM;
class MOB;
class ITEM;
class SCRPOS;
class DISPLAY;
class FRAGMENT;
struct FOV_CACHE;
class WALKMEMO;

// One cell of a layout, compact (the level is the table's): a square of a room, or of no
// room (id -1), and the walker's frame there. Plain data, so that storage a layout writes
// whole is not filled first.
struct SCRPOS_CELL
{
    int16_t myRoomId;
    int16_t myX;
    int16_t myY;
    u8 myAngle;
    // The square's tile when the table was laid out, TILE_OUTSIDE without a room: for the
    // pass that laid it out, which reads it instead of the room.
    u8 myTile;

    // The cell of the invalid position.
    static constexpr SCRPOS_CELL nowhere() { return {-1, 0, 0, 0, TILE_OUTSIDE}; }
};

// The layout of the squares around a centre square, as a walker there sees them: the cell of
// screen offset (dx, dy) holds the square reached by screen steps from the centre, following
// portals; cells that no path reaches hold invalid positions. The level keeps one around the
// avatar as its field-of-view window. The cells may be shared, read-only, with other tables
// and the level's record of its last pass; a table writes them only when it alone holds them.
class SCRPOS
{
public:
    SCRPOS(POS centre, int w, int h);
    // A table of invalid positions, to be laid out or to adopt shared cells.
    SCRPOS(int w, int h);
    SCRPOS(const SCRPOS &) = delete;
    SCRPOS &operator=(const SCRPOS &) = delete;
    ~SCRPOS();

    // Lays the table out again around a new centre, as a new window of the same size would.
    // A table laid out again keeps the walks near portals for its next layouts, while its
    // level (or a copy of it) stays at the same topology generation.
    void layout(POS centre);
    // An invalid position outside the table.
    POS lookup(int dx, int dy) const;
    // The offset of the cell nearest the centre that holds p's square.
    bool find(POS p, int &dx, int &dy) const;
    // A position of the table's level (or of none, in a table of no level).
    void set(int dx, int dy, POS p);

    // The cells, row-major, for another holder; this table never writes them again.
    std::shared_ptr<const SCRPOS_CELL[]> share() const { return myCells; }
    // Reads the cells of a table of the same size, as positions of the level. The storage
    // of its own stays for its next layout.
    void adopt(std::shared_ptr<const SCRPOS_CELL[]> cells, MAP *map);
    const SCRPOS_CELL *cells() const { return myCells.get(); }
    // Since the last layout, the cells that hold a square of a room other than the cell they
    // derive from (every other cell repeats the cell it derives from, or holds no square):
    // between them they hold every square of a room that the table holds. Empty after adopt
    // or set.
    std::span<const int> firsts() const { return {myFirsts.get(), size_t(myNumFirsts)}; }
    // The cells of the firsts, in their order: read in sequence, where the firsts' indexes
    // would reach all over the table.
    std::span<const SCRPOS_CELL> firstCells() const
    {
        return {myFirstCells.get(), size_t(myNumFirsts)};
    }
    MAP *map() const { return myMap; }

    int myHalfWidth = 0;
    int myHalfHeight = 0;

private:
    int area() const { return (2 * myHalfWidth + 1) * (2 * myHalfHeight + 1); }
    // Makes the table read its own storage, fresh when another holder shares it, and returns
    // it to write; `keep` copies the cells read so far into it.
    SCRPOS_CELL *writeCells(bool keep);
    POS toPos(const SCRPOS_CELL &cell) const;
    // The cell a unit step (sx, sy) from an open cell reaches, walked as delta walks it
    // where a portal may decide.
    void walkStep(const SCRPOS_CELL &source, int sx, int sy, SCRPOS_CELL &target) const;
    static SCRPOS_CELL toCell(const POS &p);
    // POS::delta from a cell, with passability read from myPassable (defined beside
    // POS::delta, whose walk it shares).
    POS step(const POS &from, int dx, int dy) const;
    bool passable(int tile) const;
    // "ispassable" of the first myNumPassable tiles, read under one lock per layout: the
    // diagonal steps of a layout would otherwise take the definitions lock once each.
    void readPassability();
    static constexpr int MAX_PASSABLE = 256;
    // The cells read, and the storage the table writes (the same after a layout).
    std::shared_ptr<const SCRPOS_CELL[]> myCells;
    std::shared_ptr<SCRPOS_CELL[]> myOwn;
    std::unique_ptr<int[]> myFirsts;
    std::unique_ptr<SCRPOS_CELL[]> myFirstCells;
    int myNumFirsts = 0;
    // Scratch of a layout: a bit per cell for the centre row and two more rows, set where
    // the cell is open (a step from it is taken).
    std::unique_ptr<uint64_t[]> myOpenRows;
    int myOpenWords = 0;
    std::unique_ptr<WALKMEMO> myWalks;
    bool myLaidOut = false;
    MAP *myMap = nullptr;
    bool myPassable[MAX_PASSABLE] = {};
    int myNumPassable = 0;
};

// A postponed creature step of one world turn, in the mover's own frame.
struct MOBDELAY
{
    MOB *mob = nullptr;
    int dx = 0;
    int dy = 0;
};

class MAP
{
public:
    static constexpr int NUM_FACES = 6;
    static constexpr int FACE_CELLS = 9;
    static constexpr int NUM_DISTMAPS = 64;
    static constexpr int WORD_LEN = 9;

    // Life cycle.
    MAP(int depth, MOB *avatar, DISPLAY *display);
    MAP(const MAP &src);
    MAP &operator=(const MAP &src);
    ~MAP();
    void incRef();
    // Destroys the level when the count drops from 1 or less; any thread may do it. A level
    // marked myReusable is kept instead, as the one spare level, when there is none yet.
    void decRef();
    // The spare level (count 0, sharing nothing with other levels), or null; any thread.
    static MAP *takeSpare();
    // Builds the cube into an empty level. `deeper` is not used.
    void rebuild(int depth, MOB *avatar, DISPLAY *display, bool deeper);
    void deleteContents();

    // Builds the template catalogue; once, at start-up, before any level exists. False, after
    // a message, when there is no usable template: the program cannot run.
    static bool init();

    // Puzzle.
    // Disarms the face when the word, in any case, is an anagram of its word and a word of
    // the list.
    bool attemptSolution(int face, const char *word);
    void discoverLetter(int face, char letter);
    // The stairs: counts the visit of the depth, may ask the level question, then
    // changeDepth and refreshView.
    void moveAvatarToDepth(int depth);
    // Rebuilds this level in place as a new cube at the depth around its avatar.
    void changeDepth(int depth);
    // The first three steps of attemptSolution: checks the word and marks the face solved.
    bool acceptSolution(int face, const char *word);
    // The first living creature, other than the avatar, of a monster kind bound to the face.
    MOB *findBoundVictim(int face) const;

    // Finders: rooms in list order, each room's creatures or items in list order.
    MOB *findAvatar() const;
    MOB *findMob(int uid) const;
    MOB *findMobByType(MOB_NAMES kind) const;
    int getAllMobs(PTRLIST<MOB *> &list) const;
    int getAllMobsOfType(PTRLIST<MOB *> &list, MOB_NAMES kind) const;
    int getAllItems(PTRLIST<ITEM *> &list) const;
    int getNumMobs() const;
    POS getRandomTile(TILE_NAMES tile) const;
    POS spiralSearch(POS centre, int radius, bool avoidMob) const;
    int getTime() const;
    int getPhase() const;
    void cacheItemPos();

    // Display.
    // Appends the unfolded cube of room letters: nine lines, each ending with '\n'.
    void buildCube(PTRLIST<u8> &glyphs, PTRLIST<ATTR_NAMES> &attrs) const;
    static ATTR_NAMES depthColor(int face, bool highlight);

    // Slice turns: turns the slice through the room; (dx, dy) is a straight unit push in the
    // room's own axes. rotateBlocks is turnSlice followed by refreshView.
    void rotateBlocks(int roomId, int dx, int dy);
    // Moves and turns the rooms of the slice, empties the distance-map cache (the rooms carry
    // their layers away from the keys' squares) and re-links every face.
    void turnSlice(int roomId, int dx, int dy);
    // Re-links the twelve portal pairs of every face.
    void linkAllFaces();

    // Distance maps: 64 cached slots, layer s of every room.
    // The look-ups are inline: an orc asks for every friendly creature of the level.
    int buildDistMap(const POS &goal)
    {
        int slot = lookupDistMap(goal);
        return slot >= 0 ? slot : fillDistMap(goal);
    }
    int lookupDistMap(const POS &goal)
    {
        int slot = goal.roomId() >= 0 ? myDistIndex.find(myDistKey, goal) : searchDistKeys(goal);
        if (slot >= 0)
            myDistUse[slot] += 1;
        return slot;
    }
    // A new slot for the goal, which no key matches, filled (or given the layer of a map
    // kept for the goal on the same topology).
    int fillDistMap(const POS &goal);
    // The first slot whose key matches a goal that is no square of a room (not indexed).
    int searchDistKeys(const POS &goal) const;
    // A slot for the goal, a valid square that no key matches; cleared, unless it takes the
    // layer of a map kept for the goal on the same topology.
    int allocDistMap(POS goal);
    void clearDistMap(int slot);
    // The rooms' layer holding the slot's map.
    int distLayer(int slot) const { return myDistKept.layer(slot); }
    // Empties every slot: keys invalid, use counts 0.
    void clearAllDistKeys();
    // Empties one slot's key (its use count and layer stay).
    void dropDistKey(int slot);

    // Field of view.
    void rebuildFOV();
    // After a slice turn or a change of depth: rebuildFOV, and the map view forgets its
    // memory (its forced-clear flag).
    void refreshView();
    bool computeDelta(POS a, POS b, int &dx, int &dy) const;
    void setAllFlags(MAPFLAG_NAMES bits, bool on);
    // Every change of what a walker's steps or the view depend on (a tile, a portal, a room
    // of the list, a slice turn, a depth) calls this; the field of view is reused while the
    // generation and the view square stay.
    void bumpTopology() { myTopology++; }

    // Creature turns.
    void doMoveNPC();
    bool requestDelayedMove(MOB *mob, int dx, int dy);
    void addDeadMob(MOB *mob);
    void reapMobs();
    void doHeartbeat();

    // Saved game.
    bool save() const;
    static MAP *load();
    // The same on the file at path: save reports a failure, load renames a damaged file.
    bool save(const char *path) const;
    static MAP *load(const char *path);
    explicit MAP(std::istream &is);
    // The next unique level id.
    static int allocId();

    // User portals and spare level operations.
    void buildUserPortal(POS p, int slot, int dir, int turn);
    void buildReflexivePortal(POS p, int dir);
    void buildSquare(ROOMTYPE_NAMES type, ROOM *entry, int entryDir, ROOM *&exitRoom, int &exitDir,
                     int w, int h);
    POS findRoomOfType(ROOMTYPE_NAMES type);

    // The room of a cell of a face.
    ROOM *faceRoom(int face, int cell) const;
    // The face and cell holding the room; false when no cell holds it.
    bool findFaceCell(int roomId, int &face, int &cell) const;

    std::atomic<int> myRefCnt{0};
    // Set by the engine on the levels it publishes, whose storage its next copies reuse;
    // not copied.
    bool myReusable = false;
    int myId = 0;
    int myDepth = 0;
    POS myDistKey[NUM_DISTMAPS];
    double myDistUse[NUM_DISTMAPS] = {};
    // The slots by their keys' squares; not copied (a copy's index is rebuilt).
    DISTINDEX myDistIndex;
    // The slots' layers and the maps kept in the others.
    DISTKEPT myDistKept;
    // Every key was usable at topology myDistKeysUsableAt (and none emptied since): a
    // recycled slot is the least used one without a look at the keys' squares. Not copied.
    bool myDistKeysUsable = false;
    uint64_t myDistKeysUsableAt = 0;
    POS myUserPortal[2];
    int myUserPortalDir[2] = {0, 0};
    PTRLIST<ROOM *> myRooms;
    int myFaceRooms[NUM_FACES][FACE_CELLS] = {};
    // Each face's word, nine letters and a zero, held by value so that copies and loaded
    // levels own their words.
    char myWords[NUM_FACES][WORD_LEN + 1] = {};
    // Per face, the letters found so far in finding order, zero-terminated.
    char myKnownLetters[NUM_FACES][WORD_LEN + 1] = {};
    bool mySolved[NUM_FACES] = {};
    PTRLIST<MOB *> myDeadMobs;
    MOB *myAvatar = nullptr;
    // Owned; null until the first field-of-view pass, and in every copy.
    SCRPOS *myFOV = nullptr;
    // The topology generation, and what the last full field-of-view pass found (the window,
    // the cells on it and in view): shared, never changed, and carried by copies.
    uint64_t myTopology = 0;
    std::shared_ptr<const FOV_CACHE> myFOVCache;
    DISPLAY *myDisplay = nullptr;
    bool myAllowDelay = false;
    PTRLIST<MOBDELAY> myDelayedMoves;
    PTRLIST<int> myMobCount;

    // Room templates per room type, filled by init and never freed.
    static PTRLIST<FRAGMENT *> theFragRooms[NUM_ROOMTYPES];

private:
    // The field-of-view window this level had before it was overwritten or emptied: its
    // storage serves the next full pass. Owned; not copied.
    SCRPOS *mySpareFOV = nullptr;
    // deleteContents but for the rooms, which stay as they are.
    void deleteAllButRooms();
    // Makes this unreferenced level the spare one; false when there is one already.
    bool keepAsSpare();
    void buildFace(int face);
    void linkFace(int face);
    void turnFace(int face, int q);
    void placeAvatar(MOB *avatar);
    // The level question of a depth visited more than ten times, when the question
    // cool-down allows it; the answer is stored in the depth's level record.
    void askLevelType(int depth);
};

// Progress of the level-building status box; -1 hides it. The engine thread writes it, the
// UI thread reads it.
extern std::atomic<int> glbItemCache;
// Creatures in the avatar's view per MOB_NAMES kind, rewritten by every rebuildFOV.
extern PTRLIST<int> glbMobsInFOV;

// Face colours for faces 0..5; 31 outside.
extern const ATTR_NAMES glb_facecolor[MAP::NUM_FACES];
extern const ATTR_NAMES glb_invfacecolor[MAP::NUM_FACES];
